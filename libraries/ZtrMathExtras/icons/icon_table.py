"""The extra math library's block icons, with the operators the math faces show.
Drawn into the build tree by scripts/draw_icons.py."""

FONT = {  # the operators the math faces show
    '-': [0, 0, 7, 0, 0], '*': [0, 5, 2, 5, 0], '/': [1, 1, 2, 4, 4], '<': [1, 2, 4, 2, 1],
    '!': [2, 2, 2, 0, 2], '[': [6, 4, 4, 4, 6], ']': [3, 1, 1, 1, 3], '&': [2, 5, 2, 5, 3],
    '|': [2, 2, 2, 2, 2], '^': [2, 5, 0, 0, 0], '~': [0, 3, 6, 0, 0], '%': [5, 1, 2, 4, 5], '#': [5, 7, 5, 7, 5],
}

FAMILIES = {
    'arith': (2, 119, 189), 'logic': (106, 27, 154), 'bits': (191, 54, 12),
    'shape': (0, 121, 107), 'stats': (85, 139, 47), 'source': (69, 90, 100),
}

ICONS = {
    # matrix BinaryOp: Add, Sub, Molt, Elements Molt, Elements Div, Inv Sub, Elements Inv Div
    28114: ('arith', 'A+B'), 28118: ('arith', 'A-B'), 22039: ('arith', 'AB'),
    28115: ('arith', 'A*B'), 22020: ('arith', 'A/B'), 28117: ('arith', 'B-A'),
    28116: ('arith', 'B/A'),
    # matrix UnaryOp
    28051: ('arith', 'X+V'), 28052: ('arith', 'X-V'), 28053: ('arith', 'X*V'),
    28054: ('arith', 'X/V'), 28056: ('arith', 'V-X'), 28055: ('arith', 'V/X'),
    28057: ('arith', 'MAX'), 28058: ('arith', 'MIN'), 28059: ('arith', 'X%V'),
    28060: ('arith', 'V%X'),
    # BinaryOpLogical
    28022: ('logic', '=='), 28023: ('logic', '!='), 28024: ('logic', '>'),
    28025: ('logic', '>='), 28027: ('logic', '<'), 28026: ('logic', '<='),
    # UnaryOpLogical
    28045: ('logic', 'X=V'), 28049: ('logic', 'X!V'), 28043: ('logic', 'X>V'),
    28044: ('logic', '>=V'), 28046: ('logic', 'X<V'), 28048: ('logic', '<=V'),
    28050: ('logic', 'NOP'),
    # BinaryOpBitwise
    28015: ('bits', 'NOP'), 28016: ('bits', '&'), 28017: ('bits', '|'), 28018: ('bits', '^'),
    28019: ('bits', '~&'), 28021: ('bits', '~|'), 28020: ('bits', '~'),
    # UnaryOpBitwise
    28029: ('bits', 'NOP'), 28028: ('bits', '&V'), 28031: ('bits', '|V'), 28033: ('bits', '^V'),
    28034: ('bits', '~X'), 28030: ('bits', '~&V'), 28032: ('bits', '~|V'), 28035: ('bits', '#1'),
    28036: ('bits', '#0'), 28037: ('bits', 'GET'), 28038: ('bits', 'SET'), 28039: ('bits', 'CLR'),
    28040: ('bits', '<<'), 28041: ('bits', '>>'), 28042: ('bits', 'SWP'),
    # scalar BinaryOpBitwise
    28063: ('bits', 'NOP'), 28061: ('bits', '&'), 28066: ('bits', '|'), 28067: ('bits', '^'),
    28062: ('bits', '~&'), 28064: ('bits', '~|'), 28065: ('bits', '~'),
    # scalar UnaryOpBitwise
    28076: ('bits', 'NOP'), 28074: ('bits', '&V'), 28079: ('bits', '|V'), 28080: ('bits', '^V'),
    28078: ('bits', '~X'), 28075: ('bits', '~&V'), 28077: ('bits', '~|V'), 28081: ('bits', '#1'),
    28082: ('bits', '#0'), 28083: ('bits', 'GET'), 28084: ('bits', 'SET'), 28085: ('bits', 'CLR'),
    28086: ('bits', '<<'), 28087: ('bits', '>>'), 28088: ('bits', 'SWP'),
    # scalar BinaryOpLogical
    28068: ('logic', '=='), 28069: ('logic', '!='), 28070: ('logic', '>'),
    28071: ('logic', '>='), 28072: ('logic', '<'), 28073: ('logic', '<='),
    # scalar UnaryOpLogical
    28091: ('logic', 'X=V'), 28094: ('logic', 'X!V'), 28089: ('logic', 'X>V'),
    28090: ('logic', '>=V'), 28092: ('logic', 'X<V'), 28093: ('logic', '<=V'),
    28095: ('logic', 'NOP'),
    # shapes
    22002: ('shape', 'T'), 22011: ('shape', 'A/B'), 22012: ('shape', 'AB'),
    22018: ('shape', 'EXT'), 28000: ('shape', 'DSC'),
    # statistics, saturation, invalid handling
    22042: ('stats', 'MAX'), 22044: ('stats', 'MIN'), 22048: ('stats', 'SUM'),
    22043: ('stats', 'AVG'), 22049: ('stats', 'VAR'), 22047: ('stats', 'STD'),
    22045: ('stats', 'RMS'),
    28012: ('stats', '['), 28014: ('stats', ']'), 28011: ('stats', '[]'), 28013: ('stats', '--'),
    22014: ('stats', 'INV'), 28106: ('stats', 'VAL'), 28108: ('stats', 'BLI'),
    28107: ('stats', 'BLV'), 28105: ('stats', '!V'),
    # scalar filters, running statistics, extremes, rescaling
    22017: ('stats', 'A'), 22019: ('stats', 'M/M'), 22035: ('stats', 'SUM'),
    22036: ('stats', 'AVG'), 22038: ('stats', 'STD'), 22041: ('stats', 'VAR'),
    22037: ('stats', 'RMS'), 22040: ('stats', 'DC'), 28121: ('stats', 'LIN'),
    28120: ('stats', 'INV'),
    # scalar Saturate
    28007: ('stats', '['), 28008: ('stats', ']'), 28009: ('stats', '[]'), 28010: ('stats', '--'),
    # ThreshCondition
    22077: ('logic', 'T='), 22078: ('logic', 'T>'), 22079: ('logic', 'T>='),
    22081: ('logic', 'T<'), 22080: ('logic', 'T<='), 28006: ('logic', 'T!='),
    # sources
    28096: ('source', 'K'), 22008: ('source', 'GEN'),
    # sequences
    22021: ('source', 'S>M'), 22023: ('source', 'M>S'),
    # log files
    22013: ('source', 'LOG'), 22000: ('source', 'MLG'),
    # text files
    22010: ('source', 'FIL'), 22009: ('source', 'VEC'),
    # scalar Generator: Constant, Ramp, Sawtooth, Triangular, Square, Sine, Uniform Random
    28098: ('source', 'K'), 28101: ('source', '/'), 28102: ('source', '/|'),
    28103: ('source', '/<'), 28104: ('source', '[]'), 28100: ('source', 'SIN'),
    28099: ('source', 'RND'),
    # RandomGenerator, one per distribution
    22024: ('source', 'BET'), 22025: ('source', 'BEX'), 22026: ('source', 'CAU'),
    22028: ('source', 'EXP'), 22029: ('source', 'GAU'), 22030: ('source', 'LIN'),
    22031: ('source', 'POI'), 22032: ('source', 'TRI'), 22033: ('source', 'UNI'),
    22034: ('source', 'WEI'),
    # scalar Constant and Description
    22007: ('source', 'C'), 28097: ('stats', 'DSC'),
    # vectors: composers, decomposers, splitter, distance, append
    22004: ('shape', 'V2'), 28109: ('shape', 'V3'), 22003: ('shape', 'V4'),
    28111: ('shape', 'D2'), 28112: ('shape', 'D3'), 28113: ('shape', 'D4'),
    28110: ('shape', 'SPL'), 22016: ('shape', 'DST'), 22005: ('shape', 'V+V'),
}
