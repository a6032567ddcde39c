"""The sound-analysis library's block icons: a coloured tile per block family with a short label.
Drawn into the build tree by scripts/draw_icons.py."""

FAMILIES = {'transform': (21, 101, 192), 'feature': (0, 121, 107), 'convert': (93, 64, 55),
            'filter': (106, 27, 154), 'view': (69, 90, 100), 'tone': (130, 119, 23)}

ICONS = {
    22013: ('transform', 'FFT'), 22017: ('transform', 'IFFT'),
    22005: ('feature', 'CTR'), 22016: ('feature', 'EN'), 22008: ('feature', 'F0'),
    28014: ('feature', 'CUE'),
    28011: ('convert', 'F>M'), 28012: ('convert', 'M>F'),
    22015: ('filter', 'IIR'), 22002: ('view', 'SPEC'), 22012: ('tone', 'TONE'),
}
