"""The serial library's block icons: a coloured tile per block family with a short label.
Drawn into the build tree by scripts/draw_icons.py."""

FAMILIES = {'port': (0, 105, 92), 'trigger': (121, 85, 72)}

ICONS = {
    22001: ('port', 'RX'), 22002: ('port', 'TX'), 28014: ('port', 'STR'),
    # Trigger: idle, pulse pending
    28012: ('trigger', 'TRG'), 28013: ('trigger', 'PLS'),
}
