"""The MIDI library's block icons: a coloured tile per block family with a short label.
Drawn into the build tree by scripts/draw_icons.py."""

FAMILIES = {'port': (21, 101, 192), 'operation': (46, 125, 50), 'conversion': (191, 54, 12),
            'file': (93, 64, 55)}

ICONS = {
    22001: ('port', 'IN'), 22002: ('port', 'OUT'), 22003: ('port', 'OFF'), 28006: ('port', 'BIN'),
    28007: ('operation', 'LEN'), 28008: ('operation', 'FLD'), 28009: ('operation', 'GEN'),
    28013: ('operation', 'FLT'), 28014: ('operation', 'OFF'),
    28010: ('conversion', 'M2B'), 28011: ('conversion', 'M2S'), 28012: ('conversion', 'S2M'),
    28016: ('conversion', 'B2M'),
    28015: ('file', 'MID'),
}
