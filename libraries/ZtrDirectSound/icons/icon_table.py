"""The DirectSound library's block icons: a coloured tile per block family with a short label.
Drawn into the build tree by scripts/draw_icons.py."""

FAMILIES = {'capture': (40, 53, 147), 'play': (173, 20, 87)}

ICONS = {22025: ('capture', 'DSI'), 28006: ('capture', 'DS0'), 22024: ('play', 'DSO')}
