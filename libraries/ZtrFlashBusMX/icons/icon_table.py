"""The FlashBus MX library's block icons: a tile a block class with a short label.
Drawn into the build tree by scripts/draw_icons.py."""

FAMILIES = {'bw': (69, 90, 100), 'rgb': (173, 20, 87)}

ICONS = {22002: ('bw', 'FBW'), 22003: ('rgb', 'FBC')}
