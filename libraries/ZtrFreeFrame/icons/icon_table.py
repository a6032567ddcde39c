"""The FreeFrame library's block icon.
Drawn into the build tree by scripts/draw_icons.py."""

FAMILIES = {'host': (0, 121, 107)}

ICONS = {22014: ('host', 'FF')}
