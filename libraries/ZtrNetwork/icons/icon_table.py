"""The network library's block icons: a coloured tile per block family with a short label.
Drawn into the build tree by scripts/draw_icons.py."""

FAMILIES = {'stream': (0, 105, 92), 'osc': (106, 27, 154)}

ICONS = {
    22001: ('stream', 'TX'), 22002: ('stream', 'RX'),
    22003: ('osc', 'OSC>'), 22004: ('osc', '>OSC'),
}
