"""The data glove library's block icon. Drawn into the build tree by scripts/draw_icons.py."""

FAMILIES = {'glove': (173, 20, 87)}

ICONS = {22001: ('glove', 'HG')}
