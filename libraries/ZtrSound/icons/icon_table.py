"""The sound library's block icons, and the transport buttons of its file readers' dialogs.
Drawn into the build tree by scripts/draw_icons.py."""

FAMILIES = {'generator': (0, 105, 92), 'reader': (40, 53, 147), 'writer': (173, 20, 87)}
FAMILIES['process'] = (94, 53, 177)  # operations, buffering, channels and conversions
FAMILIES['analysis'] = (230, 81, 0)  # frame features and the samples extractor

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
    # binary operations, one per operation
    22015: ('process', 'NOP'), 22016: ('process', 'A+B'), 22017: ('process', 'MUL'),
    28025: ('process', 'SUB'), 28026: ('process', 'ISB'), 28037: ('process', 'DIV'),
    28038: ('process', 'IDV'), 28049: ('process', 'GT'), 28050: ('process', 'GE'),
    28051: ('process', 'LT'), 28052: ('process', 'LE'), 28053: ('process', 'EQ'),
    28054: ('process', 'NE'),
    # unary operations, one per operation
    22006: ('process', 'NOP'), 22018: ('process', '+V'), 22019: ('process', 'XV'),
    22020: ('process', 'RNG'), 28030: ('process', 'RL'), 28031: ('process', 'SBV'),
    28032: ('process', 'ISV'), 28034: ('process', 'INF'), 28033: ('process', 'SUP'),
    28035: ('process', 'ABS'), 28036: ('process', 'DVV'), 28039: ('process', 'IDV'),
    28043: ('process', 'GTV'), 28044: ('process', 'GEV'), 28045: ('process', 'LTV'),
    28046: ('process', 'LEV'), 28047: ('process', 'EQV'), 28048: ('process', 'NEV'),
    28069: ('process', 'REV'),
    # buffering, channels and conversions
    28017: ('process', 'BXN'), 28024: ('process', 'DLY'), 22021: ('process', 'SYN'),
    28061: ('process', 'MIX'), 22008: ('process', 'CMP'), 22010: ('process', 'EXT'),
    28011: ('process', 'S>M'), 28012: ('process', 'M>S'), 28000: ('process', 'DSC'),
    # fixed-buffer wave input and output
    28059: ('reader', 'INF'), 28060: ('writer', 'OUF'),
    # frame features, one per feature, and the samples extractor
    28008: ('analysis', 'RMS'), 28010: ('analysis', 'X0'), 28040: ('analysis', 'MAX'),
    28041: ('analysis', 'MIN'), 28042: ('analysis', 'ABS'), 28062: ('analysis', 'SMP'),
    # audio file reader, and the old wave file reader, one per transport state
    28063: ('reader', 'MP3'), 28068: ('reader', 'MP3'), 28065: ('reader', 'MP3'),
    28066: ('reader', 'MP3'),
    28018: ('reader', 'WV0'), 28023: ('reader', 'STP'), 28020: ('reader', 'PAU'),
    28021: ('reader', 'PLY'), 28019: ('reader', 'FF'), 28022: ('reader', 'REW'),
}

# The transport buttons of the file readers' dialogs: dark glyphs on a clear ground, each a list of
# shapes, ('bar', left, right) or ('right'/'left', tip, base) triangles over rows 8 to 23.
GLYPHS = {
    22074: [('bar', 7, 10), ('left', 11, 24)],  # go to the beginning
    22076: [('left', 4, 15), ('left', 16, 27)],  # rewind
    22072: [('right', 24, 9)],  # play
    22069: [('bar', 9, 13), ('bar', 18, 22)],  # pause
    22073: [('bar', 8, 23)],  # stop
    22077: [('right', 15, 4), ('right', 27, 16)],  # fast forward
    22075: [('right', 20, 7), ('bar', 21, 24)],  # go to the end
}
