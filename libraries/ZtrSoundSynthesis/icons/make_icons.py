#!/usr/bin/env python3
"""Draws the sound synthesis library's block icons with the generic library's tile drawer: 32 x 32 PNG
files named by resource id, a coloured tile per block family with a short label. Run it in this
folder to draw them again after a change."""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SPEC = importlib.util.spec_from_file_location(
    'tiles', os.path.join(HERE, '..', '..', 'ZtrGeneric', 'icons', 'make_icons.py'))
tiles = importlib.util.module_from_spec(SPEC)
SPEC.loader.exec_module(tiles)

FAMILIES = {'convert': (69, 90, 100), 'amplitude': (198, 40, 40), 'frequency': (21, 101, 192)}

ICONS = {
    22002: ('convert', 'A2D'),
    # the envelopes, one icon per ADSR type
    22014: ('amplitude', 'ENV'), 22003: ('frequency', 'ENV'),
    22015: ('amplitude', 'ENV+'), 22004: ('frequency', 'ENV+'),
}


def main():
    for icon_id, (family, label) in sorted(ICONS.items()):
        with open(os.path.join(HERE, f'{icon_id}.png'), 'wb') as out:
            out.write(tiles.png(tiles.draw(FAMILIES[family], label)))


if __name__ == '__main__':
    main()
