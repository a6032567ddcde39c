#!/usr/bin/env python3
"""Draws the DirectSound library's block icons with the generic library's tile drawer: 32 x 32 PNG
files named by resource id. Run it in this folder to draw them again after a change."""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SPEC = importlib.util.spec_from_file_location(
    'tiles', os.path.join(HERE, '..', '..', 'ZtrGeneric', 'icons', 'make_icons.py'))
tiles = importlib.util.module_from_spec(SPEC)
SPEC.loader.exec_module(tiles)

FAMILIES = {'capture': (40, 53, 147), 'play': (173, 20, 87)}

ICONS = {22025: ('capture', 'DSI'), 28006: ('capture', 'DS0'), 22024: ('play', 'DSO')}


def main():
    for icon_id, (family, label) in sorted(ICONS.items()):
        with open(os.path.join(HERE, f'{icon_id}.png'), 'wb') as out:
            out.write(tiles.png(tiles.draw(FAMILIES[family], label)))


if __name__ == '__main__':
    main()
