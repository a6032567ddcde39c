"""The ASIO library's block icons.
Drawn into the build tree by scripts/draw_icons.py."""

FAMILIES = {'input': (40, 53, 147), 'output': (173, 20, 87)}

ICONS = {22002: ('input', 'AIN'), 22001: ('output', 'AOUT')}
