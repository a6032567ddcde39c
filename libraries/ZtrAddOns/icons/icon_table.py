"""The add-ons library's block icons: a tile a block family, labelled with the operation.
Drawn into the build tree by scripts/draw_icons.py."""

FONT = {
    '-': [0, 0, 7, 0, 0], '*': [5, 2, 7, 2, 5], '#': [5, 7, 5, 7, 5], '+': [0, 2, 7, 2, 0],
}

FAMILIES = {'filter': (46, 125, 50), 'draw': (230, 81, 0), 'analysis': (109, 76, 65),
            'display': (21, 101, 192), 'math': (173, 20, 87), 'generic': (55, 71, 79),
            'library': (38, 50, 56)}

ICONS = {
    # blur and its parameters
    22004: ('filter', 'BLR'), 22005: ('filter', 'BLP'),
    # histogram, rectangle move and point in rectangle
    22014: ('analysis', 'HST'), 22018: ('analysis', 'MOV'), 22020: ('analysis', 'PIR'),
    # drawing
    22009: ('draw', 'ELL'), 22010: ('draw', 'POL'), 22011: ('draw', 'RCT'),
    # click displays
    22006: ('display', 'CLK'), 22019: ('display', 'MCL'),
    # vectors and signals: correlation, dot product, FFT, the FIR filter by kind
    22007: ('math', 'XCR'), 22008: ('math', 'DOT'), 22012: ('math', 'FFT'),
    22017: ('math', 'LP'), 22013: ('math', 'HP'), 22003: ('math', 'BP'),
    # hysteresis, progressive vectors, counter
    22016: ('math', 'HYS'), 22002: ('math', 'PRG'), 22015: ('generic', 'CNT'),
    # the library's own icon (its about boxes)
    22023: ('library', 'ADD'),
}
