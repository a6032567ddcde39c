"""The sound synthesis library's block icons: a coloured tile per block family with a
short label.
Drawn into the build tree by scripts/draw_icons.py."""

FAMILIES = {'convert': (69, 90, 100), 'amplitude': (198, 40, 40), 'frequency': (21, 101, 192)}

ICONS = {
    22002: ('convert', 'A2D'),
    # the envelopes, one icon per ADSR type
    22014: ('amplitude', 'ENV'), 22003: ('frequency', 'ENV'),
    22015: ('amplitude', 'ENV+'), 22004: ('frequency', 'ENV+'),
}
