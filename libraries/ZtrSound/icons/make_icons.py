#!/usr/bin/env python3
"""Draws the sound library's block icons with the generic library's tile drawer: 32 x 32 PNG
files named by resource id, a coloured tile per block family with a short label. Run it in this
folder to draw them again after a change."""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SPEC = importlib.util.spec_from_file_location(
    'tiles', os.path.join(HERE, '..', '..', 'ZtrGeneric', 'icons', 'make_icons.py'))
tiles = importlib.util.module_from_spec(SPEC)
SPEC.loader.exec_module(tiles)

FAMILIES = {'generator': (0, 105, 92), 'reader': (40, 53, 147), 'writer': (173, 20, 87)}

ICONS = {
    # generators, one per waveform, and the superseded ones
    28006: ('generator', '0'), 22012: ('generator', 'SIN'), 28028: ('generator', 'SQ'),
    28029: ('generator', 'K'), 28056: ('generator', 'RND'), 28057: ('generator', 'SQ0'),
    28015: ('generator', '0'), 28016: ('generator', 'SIN'), 28058: ('generator', 'GEN'),
    # wave file reader, one per transport state
    22001: ('reader', 'WAV'), 22004: ('reader', 'STP'), 22003: ('reader', 'PAU'),
    22002: ('reader', 'PLY'), 22022: ('reader', 'FF'), 22023: ('reader', 'REW'),
    # wave file writer and wave output
    22013: ('writer', 'WR'), 22005: ('writer', 'OUT'),
    # clock and buffer size
    28055: ('writer', 'CLK'), 28027: ('generator', 'ADP'),
    # wave input
    22011: ('reader', 'IN'), 28014: ('reader', 'INC'), 28013: ('reader', 'IN0'),
    # audio file reader, and the old wave file reader, one per transport state
    28063: ('reader', 'MP3'), 28068: ('reader', 'MP3'), 28065: ('reader', 'MP3'),
    28066: ('reader', 'MP3'),
    28018: ('reader', 'WV0'), 28023: ('reader', 'STP'), 28020: ('reader', 'PAU'),
    28021: ('reader', 'PLY'), 28019: ('reader', 'FF'), 28022: ('reader', 'REW'),
}


def main():
    for icon_id, (family, label) in sorted(ICONS.items()):
        with open(os.path.join(HERE, f'{icon_id}.png'), 'wb') as out:
            out.write(tiles.png(tiles.draw(FAMILIES[family], label)))


if __name__ == '__main__':
    main()
