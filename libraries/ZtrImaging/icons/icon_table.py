"""The imaging library's block icons: a tile a block family, labelled with the operation.
Drawn into the build tree by scripts/draw_icons.py."""

FONT = {
    '-': [0, 0, 7, 0, 0], '*': [5, 2, 7, 2, 5], '/': [1, 1, 2, 4, 4], '<': [1, 2, 4, 2, 1],
    '|': [2, 2, 2, 2, 2], '~': [0, 3, 6, 0, 0], '^': [2, 5, 0, 0, 0], 'Z': [7, 1, 2, 4, 7],
    'J': [1, 1, 1, 5, 2], '!': [2, 2, 2, 0, 2], '?': [6, 1, 2, 0, 2], '&': [2, 5, 2, 5, 3],
}

FAMILIES = {'arith': (46, 125, 50), 'logic': (0, 105, 92), 'user': (81, 45, 168),
            'filter': (21, 101, 192), 'morph': (69, 90, 100), 'convert': (230, 81, 0),
            'geometry': (109, 76, 65), 'frequency': (173, 20, 87), 'display': (55, 71, 79),
            'library': (38, 50, 56)}

ICONS = {
    # MonadicArithmeticOp, in operation order
    22002: ('arith', 'K'), 22001: ('arith', 'K+'), 22005: ('arith', 'K*'),
    22004: ('arith', 'K*S'), 22003: ('arith', 'SQ'), 22007: ('arith', 'K-'),
    22006: ('arith', '-K'),
    # DyadicArithmeticOp, in operation order
    22021: ('arith', 'AB'), 22019: ('arith', '+'), 22020: ('arith', '-'), 22015: ('arith', '-I'),
    22124: ('arith', '|-|'), 22016: ('arith', '*'), 22017: ('arith', '*S'),
    # DyadicLogicalOp, in operation order
    22022: ('logic', 'AB'), 22023: ('logic', 'AND'), 22024: ('logic', 'OR'),
    22025: ('logic', 'XOR'),
    # MonadicLogicalOp, in operation order
    22026: ('logic', 'K'), 22027: ('logic', '<<'), 22028: ('logic', '>>'),
    22029: ('logic', 'NOT'), 22030: ('logic', 'K&'), 22031: ('logic', 'K|'),
    22032: ('logic', 'K^'),
    # DyadicComparison, in operation order
    22060: ('logic', '>'), 22061: ('logic', '<'), 22062: ('logic', '='),
    # the user functions (22110 is also the morphological operation's first face)
    22110: ('user', 'F'), 22111: ('user', 'SQR'), 22113: ('user', 'FAB'),
    22112: ('user', 'ATN'),
    # filters
    22009: ('filter', 'MED'), 22010: ('filter', 'CMD'), 22011: ('filter', 'MIN'),
    22012: ('filter', 'MAX'), 22033: ('filter', 'FIX'), 22047: ('filter', 'PV'),
    22048: ('filter', 'PH'), 22049: ('filter', 'SV'), 22050: ('filter', 'SH'),
    22051: ('filter', 'L3'), 22052: ('filter', 'L5'), 22053: ('filter', 'G3'),
    22054: ('filter', 'G5'), 22055: ('filter', 'H3'), 22056: ('filter', 'H5'),
    22057: ('filter', 'SHP'), 22034: ('filter', 'BLR'), 22089: ('filter', 'BL5'),
    # morphology
    22035: ('morph', 'ERO'), 22121: ('morph', 'DIL'), 22122: ('morph', 'OPN'),
    22123: ('morph', 'CLS'),
    # colour, channels, thresholds, bits and depth
    22036: ('convert', 'GRY'), 22037: ('convert', 'THR'), 22120: ('convert', 'TB'),
    22038: ('convert', 'B>G'), 22041: ('convert', 'CH0'), 22042: ('convert', 'CH1'),
    22043: ('convert', 'CH2'), 22058: ('convert', 'RGB'), 22059: ('convert', 'CM'),
    22063: ('convert', 'BIT'), 22098: ('convert', 'DEP'), 22131: ('convert', 'G>C'),
    22134: ('convert', 'BKG'),
    # geometry
    22090: ('geometry', 'M'), 22091: ('geometry', 'MH'), 22092: ('geometry', 'MV'),
    22093: ('geometry', 'MHV'), 22094: ('geometry', 'RSZ'), 22095: ('geometry', 'ZM'),
    22096: ('geometry', 'DEC'), 22107: ('geometry', 'DEI'), 22108: ('geometry', 'INT'),
    22125: ('geometry', 'MRG'), 22119: ('geometry', 'MGV'), 22133: ('geometry', 'MMR'),
    # frequency domain
    22118: ('frequency', 'FFT'), 22102: ('frequency', 'CFT'), 22103: ('frequency', 'P*'),
    22104: ('frequency', 'RE'), 22105: ('frequency', 'IM'),
    # the region display
    22065: ('display', 'PT'), 22066: ('display', 'RCT'),
    # the library's own icon (its about box)
    28005: ('library', 'IPL'),
}
