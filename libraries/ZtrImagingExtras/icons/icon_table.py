"""The imaging-extras library's block icons: a tile a block family, labelled with the operation.
Drawn into the build tree by scripts/draw_icons.py."""

FONT = {
    '-': [0, 0, 7, 0, 0], '*': [5, 2, 7, 2, 5], '/': [1, 1, 2, 4, 4], '<': [1, 2, 4, 2, 1],
    '|': [2, 2, 2, 2, 2], '^': [2, 5, 0, 0, 0], '#': [5, 7, 5, 7, 5], '?': [6, 1, 2, 0, 2],
}

FAMILIES = {'arith': (46, 125, 50), 'convert': (230, 81, 0), 'subimage': (109, 76, 65),
            'describe': (55, 71, 79), 'generate': (21, 101, 192), 'frequency': (173, 20, 87),
            'library': (38, 50, 56)}

ICONS = {
    # BinaryOp, by operation: Add, Subtract, Invers subtract, Mean (28039 also UnaryOp's Mean)
    28041: ('arith', 'A+B'), 28040: ('arith', 'A-B'), 28038: ('arith', 'B-A'),
    28039: ('arith', 'AVG'),
    # UnaryOp, by operation
    28047: ('arith', 'A'), 28042: ('arith', '+K'), 28048: ('arith', '-K'), 28044: ('arith', 'K-'),
    28046: ('arith', '*K'), 28043: ('arith', '/K'), 28023: ('arith', '|A|'),
    28045: ('arith', 'A^2'),
    # format conversion and description
    22008: ('convert', 'CNV'), 22002: ('convert', 'M>I'), 28011: ('convert', 'I>M'),
    28000: ('describe', '?'),
    # sub-images, split (by mode) and merge
    22106: ('subimage', 'EXT'), 22013: ('subimage', 'L|R'), 22014: ('subimage', 'B-T'),
    22128: ('subimage', 'MRG'),
    # rotate, remap, transpose
    28012: ('subimage', 'ROT'), 22001: ('subimage', 'MAP'), 28013: ('subimage', 'TR'),
    # filled frames (by mode), HSV to RGB, grey-level list
    22130: ('generate', 'BW'), 22129: ('generate', 'COL'), 22015: ('convert', 'HSV'),
    22019: ('convert', 'LST'),
    # polar spectra
    22004: ('frequency', 'PFT'), 22003: ('frequency', 'PIF'),
    # sums of images
    28019: ('arith', 'SUM'), 22012: ('arith', 'SD'), 28020: ('arith', 'WS'),
    22011: ('arith', 'WSD'),
    # the library's own icon (its about box)
    28005: ('library', 'IX'),
}
