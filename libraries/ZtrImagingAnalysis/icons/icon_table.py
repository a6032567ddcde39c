"""The analysis library's block icons: a tile a block family, labelled with what it measures.
Drawn into the build tree by scripts/draw_icons.py."""

FONT = {
    '-': [0, 0, 7, 0, 0], '/': [1, 1, 2, 4, 4], '+': [0, 2, 7, 2, 0], '#': [5, 7, 5, 7, 5],
}

FAMILIES = {'silhouette': (106, 27, 154), 'shape': (46, 125, 50), 'flow': (21, 101, 192),
            'colour': (230, 81, 0), 'region': (109, 76, 65), 'library': (38, 50, 56)}

# ManParamsExtract: one icon a reader item, in item order.
_ITEMS = ['A', 'BL', 'BT', 'BR', 'BB', 'BW', 'BH', 'CX', 'CY', 'HX', 'HY', 'SLX', 'SLY', 'SRX',
          'SRY', 'ELX', 'ELY', 'ERX', 'ERY', 'HLX', 'HLY', 'HRX', 'HRY', 'KLX', 'KLY', 'KRX',
          'KRY', 'FLX', 'FLY', 'FRX', 'FRY']

ICONS = {22100 + i: ('silhouette', label) for i, label in enumerate(_ITEMS)}
ICONS.update({
    22140: ('silhouette', 'SHW'), 22141: ('silhouette', 'OFF'), 22142: ('silhouette', 'DRW'),
    22143: ('shape', 'BOX'), 22144: ('shape', 'ARE'), 22145: ('shape', 'COG'),
    22146: ('shape', 'MOM'), 22147: ('shape', 'MMS'),
    22148: ('flow', 'PLK'), 22149: ('flow', 'DLK'), 22150: ('flow', 'CNY'),
    22151: ('colour', 'COL'), 22152: ('colour', 'PCK'), 22153: ('colour', 'MUL'),
    22154: ('colour', 'MPK'),
    22074: ('region', 'EXC'), 22007: ('region', 'LIN'), 22006: ('region', 'RCT'),
    # the library's own icon (its about box)
    22076: ('library', 'CV'),
})
