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
    # the click display
    28018: ('describe', 'CLK'),
    # the displays and the picture files
    22005: ('describe', 'DSP'), 22065: ('describe', 'DSP'), 22066: ('describe', 'HID'),
    28021: ('convert', 'PIC'), 28022: ('convert', '>PI'),
    # the library's own icon (its about box)
    28005: ('library', 'IX'),
    # movie readers by playback state (idle, playing, paused, stopped), the AVI writer, bitmaps
    22067: ('movie', 'AVI'), 22068: ('movie', 'PLY'), 22070: ('movie', 'PAU'),
    22071: ('movie', 'STP'), 22007: ('movie', 'MM'), 28015: ('movie', 'MM>'),
    28016: ('movie', 'MM|'), 28014: ('movie', 'MM#'), 22009: ('movie', '>AV'),
    22117: ('movie', 'BMP'),
}
FAMILIES['movie'] = (0, 105, 92)

# The playback dialog's buttons: dark glyphs, ('bar', left, right) or ('right'/'left', tip, base)
# triangles over rows 8 to 23.
GLYPHS = {
    22074: [('bar', 7, 10), ('left', 11, 24)],  # far back
    22076: [('bar', 7, 10), ('left', 12, 24)],  # step back
    22072: [('right', 24, 9)],  # play
    22069: [('bar', 9, 13), ('bar', 18, 22)],  # pause
    22073: [('bar', 8, 23)],  # stop
    22077: [('right', 20, 7), ('bar', 21, 24)],  # step forward
    22075: [('right', 15, 4), ('right', 27, 16)],  # far forward
}
