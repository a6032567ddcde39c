"""The video sources library's block icons: a tile a device family with a short label, and the
library's own picture of its about box. Drawn into the build tree by scripts/draw_icons.py."""

FAMILIES = {'dv': (21, 101, 192), 'grabber': (46, 125, 50), 'v4w': (109, 76, 65),
            'off': (120, 120, 120), 'library': (38, 50, 56)}

ICONS = {22018: ('dv', 'DV'), 22006: ('grabber', 'FG'), 22064: ('v4w', 'V4W'),
         22132: ('off', 'V4W'), 28005: ('library', 'VID')}
