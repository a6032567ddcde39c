"""The clock library's block icons: a coloured tile per block family with a short label.
Drawn into the build tree by scripts/draw_icons.py."""

FAMILIES = {'source': (40, 53, 147), 'shaper': (0, 121, 107)}

ICONS = {
    22002: ('source', 'GEN'), 28006: ('source', 'SYN'), 22001: ('source', 'SND'),
    22003: ('shaper', 'MUL'), 22004: ('shaper', 'DIV'),
}
