#!/usr/bin/env python3
"""Draws the audio tool library's block icons with the generic library's tile drawer: 32 x 32 PNG
files named by resource id, a coloured tile per block family with a short label. Run it in this
folder to draw them again after a change."""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SPEC = importlib.util.spec_from_file_location(
    'tiles', os.path.join(HERE, '..', '..', 'ZtrGeneric', 'icons', 'make_icons.py'))
tiles = importlib.util.module_from_spec(SPEC)
SPEC.loader.exec_module(tiles)

FAMILIES = {'buffer': (69, 90, 100), 'level': (130, 119, 23), 'filter': (106, 27, 154),
            'export': (93, 64, 55)}

ICONS = {
    22011: ('buffer', 'BIG'), 22008: ('buffer', 'DLY'),
    22006: ('level', 'LOG'), 22009: ('level', 'NRM'), 22004: ('level', 'X2'),
    22005: ('level', 'OP'), 22003: ('filter', 'LP'),
    # sample export: to a text file, a timed log, a scalar
    22007: ('export', 'TXT'), 22010: ('export', 'PSY'), 22002: ('export', 'SCL'),
}


def main():
    for icon_id, (family, label) in sorted(ICONS.items()):
        with open(os.path.join(HERE, f'{icon_id}.png'), 'wb') as out:
            out.write(tiles.png(tiles.draw(FAMILIES[family], label)))


if __name__ == '__main__':
    main()
