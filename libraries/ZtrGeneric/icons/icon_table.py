"""The generic library's block icons: a coloured tile of its block family with a short label.
Drawn into the build tree by scripts/draw_icons.py."""

FAMILIES = {  # tile colour
    'list': (46, 125, 50), 'string': (21, 101, 192), 'system': (183, 28, 28),
    'record': (123, 31, 162), 'switch': (239, 108, 0), 'flow': (0, 131, 143),
    'timing': (93, 64, 55),
}

ICONS = {
    # lists
    28033: ('list', 'MK'), 28034: ('list', 'NUM'), 28035: ('list', 'EXT'),
    28036: ('list', 'ADD'), 28037: ('list', 'CAT'),
    # strings
    1012: ('string', 'N>S'), 28026: ('string', 'S>N'), 28027: ('string', 'S+'),
    28028: ('string', 'TRM'), 28019: ('string', 'GEN'), 28020: ('string', 'FIL'),
    28021: ('string', 'WR'), 28022: ('string', 'MSG'), 1015: ('string', 'DIR'),
    1013: ('string', 'TXT'),
    # system
    1011: ('system', 'QT'), 28023: ('system', 'LOG'), 28024: ('system', 'RBT'),
    28025: ('system', 'OFF'),
    # recording
    22023: ('record', 'REC'), 28009: ('record', 'PLY'),
    # switches
    1016: ('switch', 'SEL'), 28049: ('switch', 'OUT'),
    22013: ('switch', 'I1'), 22014: ('switch', 'I2'), 22015: ('switch', 'I3'),
    22016: ('switch', 'I4'), 1007: ('switch', 'I1'), 1009: ('switch', 'I2'),
    1010: ('switch', 'I3'), 22011: ('switch', 'I1'), 22012: ('switch', 'I2'),
    22020: ('switch', 'O1'), 22019: ('switch', 'O2'), 22018: ('switch', 'O3'),
    22017: ('switch', 'O4'), 28015: ('switch', 'O1'), 28016: ('switch', 'O2'),
    28017: ('switch', 'O3'), 22022: ('switch', 'O1'), 22021: ('switch', 'O2'),
    22007: ('switch', 'ON'), 22006: ('switch', 'OFF'), 28013: ('switch', 'T1'),
    28012: ('switch', 'T0'), 1004: ('switch', '='), 1005: ('switch', 'X'),
    28008: ('switch', 'P2'), 28010: ('switch', 'P3'), 28011: ('switch', 'P4'),
    # couplers and buffers
    1003: ('flow', 'CPL'), 22004: ('flow', 'DEC'), 28006: ('flow', 'DC2'),
    22001: ('flow', 'SNP'), 28014: ('flow', 'CPY'), 22003: ('flow', 'QUE'),
    28032: ('flow', 'RW'), 28030: ('flow', 'R'), 28031: ('flow', 'W'),
    # bangs and timing
    28018: ('timing', 'BNG'), 28029: ('timing', 'PER'), 28007: ('timing', 'DLY'),
    22002: ('timing', 'DT'), 22005: ('timing', 'TS'), 22008: ('timing', 'FPS'),
    1002: ('timing', 'CNT'),
}
