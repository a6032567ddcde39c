"""The math library's block icons, with the glyphs of arithmetic.
Drawn into the build tree by scripts/draw_icons.py."""

FONT = {
    '-': [0, 0, 7, 0, 0], '*': [5, 2, 7, 2, 5], '/': [1, 1, 2, 4, 4], '^': [2, 5, 0, 0, 0],
    '%': [5, 1, 2, 4, 5], '|': [2, 2, 2, 2, 2], '!': [2, 2, 2, 0, 2], '?': [6, 1, 2, 0, 2],
    '<': [1, 2, 4, 2, 1], '.': [0, 0, 0, 0, 2], 'Z': [7, 1, 2, 4, 7],
}

FAMILIES = {'op': (56, 142, 60), 'const': (0, 121, 107), 'func': (69, 39, 160),
            'cond': (230, 81, 0), 'matrix': (2, 119, 189),
            'graph': (173, 20, 87)}

ICONS = {
    # BinaryOp, in operation order
    22001: ('op', '+'), 22002: ('op', '-'), 22003: ('op', '*'), 22004: ('op', '/'),
    22005: ('op', '-I'), 22006: ('op', '/I'), 22086: ('op', '^'), 22087: ('op', '^I'),
    22007: ('op', 'MAX'), 22008: ('op', 'MIN'), 22089: ('op', '%'), 22088: ('op', '%I'),
    # ConstOp, in operation order
    22009: ('const', 'K+'), 22010: ('const', 'K-'), 22011: ('const', 'K*'),
    22012: ('const', 'K/'), 22013: ('const', '-K'), 22014: ('const', '/K'),
    22082: ('const', 'K^'), 22083: ('const', '^K'), 22015: ('const', 'MXK'),
    22016: ('const', 'MNK'), 22085: ('const', 'K%'), 22084: ('const', '%K'),
    22048: ('const', '|X|'),
    # formulas
    22036: ('func', 'FX'), 22043: ('func', 'FXY'), 22074: ('func', 'MAP'),
    # conversion, threshold, rescale, invalid values
    22031: ('cond', 'I>R'), 22032: ('cond', 'R>I'), 22076: ('cond', '<>'),
    22046: ('cond', '>'), 22075: ('cond', '<'), 22035: ('cond', 'SCL'),
    22092: ('cond', '?'), 22047: ('cond', 'V!'), 22090: ('cond', 'BI'),
    22091: ('cond', 'BV'), 22093: ('cond', 'INV'),
    # matrices
    22030: ('matrix', 'GET'), 22029: ('matrix', 'SET'), 22033: ('matrix', 'I>R'),
    22034: ('matrix', 'R>I'), 22049: ('matrix', 'SUB'), 22018: ('matrix', 'TAB'),
    22019: ('matrix', 'OFF'),
    # the graph display, on and off
    22025: ('graph', 'GR'), 22024: ('graph', 'OFF'),
}
