#!/usr/bin/env python3
"""Draws the library's block icons: 32 x 32 PNG files named by resource id, each a coloured tile
of its block family with a short label in a small pixel font. Run it in this folder to draw them
again after a change."""
import struct
import zlib

FONT = {  # 3 x 5 glyphs, rows top to bottom, bit 2 = left column
    '0': [7, 5, 5, 5, 7], '1': [2, 6, 2, 2, 7], '2': [7, 1, 7, 4, 7], '3': [7, 1, 3, 1, 7],
    '4': [5, 5, 7, 1, 1], '5': [7, 4, 7, 1, 7], '6': [7, 4, 7, 5, 7], '7': [7, 1, 2, 2, 2],
    '8': [7, 5, 7, 5, 7], '9': [7, 5, 7, 1, 7],
    'A': [2, 5, 7, 5, 5], 'B': [6, 5, 6, 5, 6], 'C': [3, 4, 4, 4, 3], 'D': [6, 5, 5, 5, 6],
    'E': [7, 4, 6, 4, 7], 'F': [7, 4, 6, 4, 4], 'G': [3, 4, 5, 5, 3], 'H': [5, 5, 7, 5, 5],
    'I': [7, 2, 2, 2, 7], 'K': [5, 5, 6, 5, 5], 'L': [4, 4, 4, 4, 7], 'M': [5, 7, 7, 5, 5],
    'N': [6, 5, 5, 5, 5], 'O': [2, 5, 5, 5, 2], 'P': [6, 5, 6, 4, 4], 'Q': [2, 5, 5, 6, 3],
    'R': [6, 5, 6, 5, 5], 'S': [3, 4, 2, 1, 6], 'T': [7, 2, 2, 2, 2], 'U': [5, 5, 5, 5, 7],
    'V': [5, 5, 5, 5, 2], 'W': [5, 5, 7, 7, 5], 'X': [5, 5, 2, 5, 5], 'Y': [5, 5, 2, 2, 2],
    '>': [4, 2, 1, 2, 4], '+': [0, 2, 7, 2, 0], '=': [0, 7, 0, 7, 0], ' ': [0, 0, 0, 0, 0],
}

FAMILIES = {  # tile colour
    'list': (46, 125, 50), 'string': (21, 101, 192), 'system': (183, 28, 28),
    'record': (123, 31, 162), 'switch': (239, 108, 0), 'flow': (0, 131, 143),
    'timing': (93, 64, 55),
}

ICONS = {
    # lists
    28033: ('list', 'MK'), 28034: ('list', 'NUM'), 28035: ('list', 'EXT'),
    28036: ('list', 'ADD'), 28037: ('list', 'CAT'),
    # strings
    1012: ('string', 'N>S'), 28026: ('string', 'S>N'), 28027: ('string', 'S+'),
    28028: ('string', 'TRM'), 28019: ('string', 'GEN'), 28020: ('string', 'FIL'),
    28021: ('string', 'WR'), 28022: ('string', 'MSG'), 1015: ('string', 'DIR'),
    1013: ('string', 'TXT'),
    # system
    1011: ('system', 'QT'), 28023: ('system', 'LOG'), 28024: ('system', 'RBT'),
    28025: ('system', 'OFF'),
    # recording
    22023: ('record', 'REC'), 28009: ('record', 'PLY'),
    # switches
    1016: ('switch', 'SEL'), 28049: ('switch', 'OUT'),
    22013: ('switch', 'I1'), 22014: ('switch', 'I2'), 22015: ('switch', 'I3'),
    22016: ('switch', 'I4'), 1007: ('switch', 'I1'), 1009: ('switch', 'I2'),
    1010: ('switch', 'I3'), 22011: ('switch', 'I1'), 22012: ('switch', 'I2'),
    22020: ('switch', 'O1'), 22019: ('switch', 'O2'), 22018: ('switch', 'O3'),
    22017: ('switch', 'O4'), 28015: ('switch', 'O1'), 28016: ('switch', 'O2'),
    28017: ('switch', 'O3'), 22022: ('switch', 'O1'), 22021: ('switch', 'O2'),
    22007: ('switch', 'ON'), 22006: ('switch', 'OFF'), 28013: ('switch', 'T1'),
    28012: ('switch', 'T0'), 1004: ('switch', '='), 1005: ('switch', 'X'),
    28008: ('switch', 'P2'), 28010: ('switch', 'P3'), 28011: ('switch', 'P4'),
    # couplers and buffers
    1003: ('flow', 'CPL'), 22004: ('flow', 'DEC'), 28006: ('flow', 'DC2'),
    22001: ('flow', 'SNP'), 28014: ('flow', 'CPY'), 22003: ('flow', 'QUE'),
    28032: ('flow', 'RW'), 28030: ('flow', 'R'), 28031: ('flow', 'W'),
    # bangs and timing
    28018: ('timing', 'BNG'), 28029: ('timing', 'PER'), 28007: ('timing', 'DLY'),
    22002: ('timing', 'DT'), 22005: ('timing', 'TS'), 22008: ('timing', 'FPS'),
    1002: ('timing', 'CNT'),
}

SIZE = 32


def draw(colour, label):
    pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]
    dark = tuple(c // 2 for c in colour)
    for y in range(1, SIZE - 1):
        for x in range(1, SIZE - 1):
            edge = x in (1, SIZE - 2) or y in (1, SIZE - 2)
            pixels[y][x] = dark + (255,) if edge else colour + (255,)
    scale = 2
    width = len(label) * 4 * scale - scale
    left = (SIZE - width) // 2
    top = (SIZE - 5 * scale) // 2
    for i, ch in enumerate(label):
        for row, bits in enumerate(FONT[ch]):
            for col in range(3):
                if bits & (4 >> col):
                    for dy in range(scale):
                        for dx in range(scale):
                            x = left + (i * 4 + col) * scale + dx
                            y = top + row * scale + dy
                            pixels[y][x] = (255, 255, 255, 255)
    return pixels


def png(pixels):
    raw = b''.join(b'\x00' + bytes(v for p in row for v in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

    header = struct.pack('>IIBBBBB', SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def main():
    for icon_id, spec in sorted(ICONS.items()):
        if spec is None:
            continue
        family, label = spec
        with open(f'{icon_id}.png', 'wb') as out:
            out.write(png(draw(FAMILIES[family], label)))


if __name__ == '__main__':
    main()
