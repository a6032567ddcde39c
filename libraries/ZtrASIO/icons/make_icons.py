#!/usr/bin/env python3
"""Draws the ASIO library's block icons with the generic library's tile drawer: 32 x 32 PNG files
named by resource id. Run it in this folder to draw them again after a change."""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SPEC = importlib.util.spec_from_file_location(
    'tiles', os.path.join(HERE, '..', '..', 'ZtrGeneric', 'icons', 'make_icons.py'))
tiles = importlib.util.module_from_spec(SPEC)
SPEC.loader.exec_module(tiles)

ICONS = {22002: ((40, 53, 147), 'AIN'), 22001: ((173, 20, 87), 'AOUT')}


def main():
    for icon_id, (colour, label) in sorted(ICONS.items()):
        with open(os.path.join(HERE, f'{icon_id}.png'), 'wb') as out:
            out.write(tiles.png(tiles.draw(colour, label)))


if __name__ == '__main__':
    main()
