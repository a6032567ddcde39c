"""The integrators and effects library's block icons: a tile a block family with a short label,
and the library's own icon. Drawn into the build tree by scripts/draw_icons.py."""

FAMILIES = {'integrate': (21, 101, 192), 'effect': (173, 20, 87), 'library': (38, 50, 56)}

ICONS = {22005: ('integrate', 'AVG'), 22004: ('integrate', 'OR'), 22011: ('integrate', 'WIN'),
         22007: ('integrate', 'SUM'), 22008: ('effect', 'ALF'), 22003: ('effect', 'COL'),
         22009: ('effect', 'MOV'), 22012: ('effect', 'MIX'), 22001: ('library', 'IFX')}
