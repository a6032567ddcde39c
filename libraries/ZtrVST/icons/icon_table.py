"""The VST library's block icon.
Drawn into the build tree by scripts/draw_icons.py."""

FAMILIES = {'host': (94, 53, 177)}

ICONS = {22001: ('host', 'VST')}
