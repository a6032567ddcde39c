"""Writes palette pictures as other programs write them (GIF, PNG and BMP, with a colour and with a
grey palette, 1, 4 and 8 bits a pixel), BMP files with the later info headers (V4, V5), and a
small icon-sized GIF into the folder given, with Pillow. For each it writes what Pillow reads from
the file back: <name>.pixels holds the pixels as Pillow converts them, top row first, with no
padding, grey levels for a picture whose palette is all grey and for a black-and-white one,
blue-green-red bytes for any other; and it prints one line per picture, "name bits channels
width height", with 1 bit for a black-and-white palette (black and white alone, in either order)
and 8 for any other."""
import random
import struct
import sys

from PIL import Image

folder = sys.argv[1]
random.seed(81)
# Odd widths: rows of 4-bit and 8-bit pixels end inside a padded word.
WIDTH, HEIGHT = 13, 7


def indexed(palette, entries, size=(WIDTH, HEIGHT)):
    image = Image.new('P', size)
    image.putpalette([c for colour in palette for c in colour])
    image.putdata([random.randrange(entries) for _ in range(size[0] * size[1])])
    return image


def colours(n):
    return [(random.randrange(256), random.randrange(256), random.randrange(256)) for _ in range(n)]


def greys(n):
    # Neither a ramp nor in order: only a palette read through gives these levels.
    levels = random.sample(range(256), n)
    return [(v, v, v) for v in levels]


def expect(name):
    image = Image.open(f'{folder}/{name}')
    image.load()
    palette = image.getpalette() if image.mode == 'P' else None
    grey = image.mode in ('1', 'L') or (
        palette is not None and all(palette[i] == palette[i + 1] == palette[i + 2]
                                    for i in range(0, len(palette), 3)))
    if grey:
        pixels = image.convert('L').tobytes()
    else:
        r, g, b = image.convert('RGB').split()
        pixels = Image.merge('RGB', (b, g, r)).tobytes()
    with open(f'{folder}/{name}.pixels', 'wb') as out:
        out.write(pixels)
    black_and_white = palette in ([0, 0, 0, 255, 255, 255], [255, 255, 255, 0, 0, 0])
    print(name, 1 if black_and_white else 8, 1 if grey else 3, *image.size)


def later_bmp(name, size, bits, image):
    """A bottom-up BMP of `image` with an info header of `size` bytes: 32-bit bit fields with an
    alpha mask (RGBA images) or 8-bit indices with the palette after the header (P images)."""
    w, h = image.size
    if bits == 32:
        rows = b''.join(bytes((b, g, r, a)) for y in range(h - 1, -1, -1)
                        for r, g, b, a in (image.getpixel((x, y)) for x in range(w)))
        compression, palette = 3, b''
    else:
        pad = (-w) % 4
        rows = b''.join(bytes(image.getpixel((x, y)) for x in range(w)) + bytes(pad)
                        for y in range(h - 1, -1, -1))
        entries = image.getpalette()
        compression = 0
        palette = b''.join(bytes((entries[i + 2], entries[i + 1], entries[i], 0))
                           for i in range(0, 256 * 3, 3))
    info = struct.pack('<IiiHHIIiiII', size, w, h, 1, bits, compression, len(rows), 2835, 2835,
                       0 if bits == 32 else 256, 0)
    info += struct.pack('<IIII', 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    info += b'BGRs' + bytes(36) + bytes(12)  # colour space, end points, gamma
    if size == 124:
        info += struct.pack('<IIII', 4, 0, 0, 0)  # intent, profile offset and size, reserved
    assert len(info) == size
    offset = 14 + size + len(palette)
    with open(f'{folder}/{name}', 'wb') as out:
        out.write(b'BM' + struct.pack('<IHHI', offset + len(rows), 0, 0, offset))
        out.write(info + palette + rows)


pictures = []
for kind, palette in (('colour', colours(256)), ('grey', greys(256))):
    image = indexed(palette, 256)
    for ext in ('gif', 'png', 'bmp'):
        pictures.append(f'{kind}8.{ext}')
        image.save(f'{folder}/{kind}8.{ext}')
    # 16 entries: FreeImage keeps 4 bits a pixel for these.
    image = indexed(palette[:16], 16)
    for ext, options in (('gif', {}), ('png', {'bits': 4})):
        pictures.append(f'{kind}4.{ext}')
        image.save(f'{folder}/{kind}4.{ext}', **options)
# Two colours: 1 bit a pixel.
indexed([(200, 30, 40), (20, 40, 220)], 2).save(f'{folder}/colour1.gif')
indexed([(200, 200, 200), (60, 60, 60)], 2).save(f'{folder}/grey1.png', bits=1)
# Black and white with white first.
indexed([(255, 255, 255), (0, 0, 0)], 2).save(f'{folder}/white_first1.png', bits=1)
# A transparent index still shows its colour, as every colour picture loses its alpha.
indexed(colours(256), 256).save(f'{folder}/transparent8.gif', transparency=3)
pictures += ['colour1.gif', 'grey1.png', 'white_first1.png', 'transparent8.gif']

rgba = Image.new('RGBA', (WIDTH, HEIGHT))
rgba.putdata([c + (random.choice((0, 128, 255)),) for c in colours(WIDTH * HEIGHT)])
later_bmp('v5_32.bmp', 124, 32, rgba)
later_bmp('v4_32.bmp', 108, 32, rgba)
later_bmp('v5_8.bmp', 124, 8, indexed(colours(256), 256))
pictures += ['v5_32.bmp', 'v4_32.bmp', 'v5_8.bmp']



# An icon of 11 x 11 pixels as some icon sets keep them: four colours, one of
# them transparent, in a GIF89a file that ends after the picture's data, without the trailer; and
# one that lacks the data's end block too.
icon = indexed([(255, 255, 255), (127, 127, 127), (0, 0, 0), (192, 192, 192)], 4, (11, 11))
icon.save(f'{folder}/icon11.gif', transparency=3)
whole = open(f'{folder}/icon11.gif', 'rb').read()
assert whole[-2:] == b'\x00;'
for name, cut in (('icon11_untrailed.gif', 1), ('icon11_unended.gif', 2)):
    with open(f'{folder}/{name}', 'wb') as out:
        out.write(whole[:-cut])
    pictures.append(name)

for name in pictures:
    expect(name)
