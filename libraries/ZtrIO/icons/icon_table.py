"""The IO library's block icons.
Drawn into the build tree by scripts/draw_icons.py."""

FAMILIES = {'keys': (69, 90, 100), 'mouse': (121, 85, 72)}

ICONS = {
    22002: ('keys', 'KEY'),
    22003: ('mouse', 'M6'),
    22004: ('mouse', 'XY'),
}
