"""The networking library's block icons: a coloured tile per block family with a short label.
Drawn into the build tree by scripts/draw_icons.py."""

FAMILIES = {'cast': (230, 81, 0)}

ICONS = {
    22001: ('cast', 'MW'), 22002: ('cast', 'MR'),
}
