"""The audio tool library's block icons: a coloured tile per block family with a short label.
Drawn into the build tree by scripts/draw_icons.py."""

FAMILIES = {'buffer': (69, 90, 100), 'level': (130, 119, 23), 'filter': (106, 27, 154),
            'export': (93, 64, 55)}

ICONS = {
    22011: ('buffer', 'BIG'), 22008: ('buffer', 'DLY'),
    22006: ('level', 'LOG'), 22009: ('level', 'NRM'), 22004: ('level', 'X2'),
    22005: ('level', 'OP'), 22003: ('filter', 'LP'),
    # sample export: to a text file, a timed log, a scalar
    22007: ('export', 'TXT'), 22010: ('export', 'PSY'), 22002: ('export', 'SCL'),
}
