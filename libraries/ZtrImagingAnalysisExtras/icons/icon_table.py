"""The imaging analysis extras library's block icons: a tile a block with a short label (two for
the point drawing block, by mark), the about box's picture and the library's spare icon. Drawn
into the build tree by scripts/draw_icons.py."""

FAMILIES = {'analysis': (0, 121, 107), 'draw': (230, 81, 0), 'library': (38, 50, 56)}

ICONS = {22041: ('analysis', 'CEN'), 22002: ('analysis', 'KEY'), 22042: ('analysis', 'HST'),
         22043: ('analysis', 'PAT'), 22012: ('draw', '+'), 22013: ('draw', 'O'),
         22076: ('library', 'IAX'), 22001: ('library', 'IA')}
