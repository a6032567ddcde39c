"""The graph library's icons: a coloured tile with a short label. Drawn into the build tree by
scripts/draw_icons.py."""

FAMILIES = {  # tile colour
    'graph': (0, 96, 100), 'window': (38, 50, 56),
}

ICONS = {
    22002: ('graph', 'XT'), 22004: ('window', 'GR'), 22005: ('graph', 'XY'),
    22006: ('graph', 'VV'),
}
