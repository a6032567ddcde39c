"""The crosspoint switcher library's block icon. Drawn into the build tree by scripts/draw_icons.py."""

FAMILIES = {'switch': (69, 39, 160)}

ICONS = {28006: ('switch', 'BTS')}
