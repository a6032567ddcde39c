"""The harmonic-engine library's block icons: a coloured tile per block family with a short label.
Drawn into the build tree by scripts/draw_icons.py."""

FAMILIES = {'player': (21, 101, 192), 'analysis': (0, 121, 107), 'pitch': (130, 119, 23)}

ICONS = {
    28059: ('player', 'MVK'), 28060: ('analysis', 'MVK+'), 28062: ('analysis', 'HARM'),
    28061: ('pitch', 'F0'),
    # PitchEst_Corr is the sound-analysis library's class built here too: it names its own icon
    22008: ('pitch', 'F0'),
}
