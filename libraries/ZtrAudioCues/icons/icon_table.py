"""The audio cues library's block icons: a coloured tile per block family with a short label.
Drawn into the build tree by scripts/draw_icons.py."""

FAMILIES = {'cues': (0, 121, 107), 'model': (106, 27, 154)}

ICONS = {
    22003: ('cues', 'CUES'), 22004: ('cues', 'NOTE'),
    22002: ('model', 'MDS'), 22001: ('model', 'HMM'),
}
