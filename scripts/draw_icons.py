#!/usr/bin/env python3
"""Draws a block library's icons from its icon table: 32 x 32 PNG files named by resource id.

    draw_icons.py TABLE OUT_DIR   writes <id>.png into OUT_DIR for every icon of TABLE
    draw_icons.py --list TABLE    prints the icon ids, one a line (the build's list of outputs)

TABLE is a library's icons/icon_table.py, which holds data only:
    FAMILIES  tile colour of each block family, {name: (r, g, b)}
    ICONS     {id: (family, label)}: a tile of the family's colour with a short label
    FONT      (optional) glyphs the labels need beyond the common ones, or drawn differently
    GLYPHS    (optional) {id: shapes}: a dark button glyph on a clear ground, see glyph()
"""
import importlib.util
import os
import struct
import sys
import zlib

SIZE = 32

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

CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)
INK = (33, 33, 33, 255)


def tile(colour, label, font):
    """A tile of the colour with a darker one-pixel frame, the label centred in white at twice the
    font's size."""
    pixels = [[CLEAR] * SIZE for _ in range(SIZE)]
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
        for row, bits in enumerate(font[ch]):
            for col in range(3):
                if bits & (4 >> col):
                    for dy in range(scale):
                        for dx in range(scale):
                            x = left + (i * 4 + col) * scale + dx
                            y = top + row * scale + dy
                            pixels[y][x] = WHITE
    return pixels


def glyph(shapes):
    """A transport button: each shape is ('bar', left, right) or a ('right'/'left', tip, base)
    triangle, over rows 8 to 23."""
    pixels = [[CLEAR] * SIZE for _ in range(SIZE)]
    top, bottom = 8, 23
    half = (bottom - top) / 2
    for y in range(top, bottom + 1):
        spread = 1 - abs(y - top - half) / half  # 0 at the corners, 1 at the tip's row
        for kind, a, b in shapes:
            if kind == 'bar':
                xs = range(a, b + 1)
            elif kind == 'right':  # base at b, tip at a
                xs = range(b, b + round((a - b) * spread) + 1)
            else:  # base at b, tip at a
                xs = range(b - round((b - a) * spread), b + 1)
            for x in xs:
                pixels[y][x] = INK
    return pixels


def png(pixels):
    raw = b''.join(b'\x00' + bytes(v for p in row for v in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

    header = struct.pack('>IIBBBBB', SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def load_table(path):
    spec = importlib.util.spec_from_file_location('icon_table', path)
    table = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(table)
    return table


def drawings(table):
    """Every icon of the table by id, as a function that draws its pixels."""
    font = dict(FONT, **getattr(table, 'FONT', {}))
    icons = {icon_id: (lambda f=family, l=label: tile(table.FAMILIES[f], l, font))
             for icon_id, (family, label) in table.ICONS.items()}
    for icon_id, shapes in getattr(table, 'GLYPHS', {}).items():
        if icon_id in icons:
            sys.exit(f'{path_of(table)}: icon {icon_id} is both a tile and a glyph')
        icons[icon_id] = lambda s=shapes: glyph(s)
    return icons


def path_of(table):
    return table.__spec__.origin


def main(argv):
    if len(argv) == 3 and argv[1] == '--list':
        for icon_id in sorted(drawings(load_table(argv[2]))):
            print(icon_id)
        return 0
    if len(argv) != 3:
        sys.exit(__doc__)
    table, out_dir = argv[1], argv[2]
    os.makedirs(out_dir, exist_ok=True)
    for icon_id, draw in sorted(drawings(load_table(table)).items()):
        with open(os.path.join(out_dir, f'{icon_id}.png'), 'wb') as out:
            out.write(png(draw()))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
