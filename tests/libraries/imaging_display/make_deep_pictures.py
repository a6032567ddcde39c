"""Writes the pictures of more than 8 bits a channel, and pictures that claim a size far beyond any
real one, into the folder given. For each deep picture it prints the name and the 8-bit values
that numpy computes from the samples OpenCV reads back from the file (16-bit samples scaled by
255 / 65535 and rounded, floating-point ones clamped to [0, 1] and scaled), of the top-left and
the bottom-right pixel, in blue-green-red order."""
import struct
import sys
import zlib

import cv2
import numpy as np

folder = sys.argv[1]
SIZE = (4, 6)  # rows, columns


def picture(dtype, channels, other, top_left, bottom_right):
    shape = SIZE + ((channels,) if channels > 1 else ())
    image = np.empty(shape, dtype)
    image[...] = other
    image[0, 0] = top_left
    image[-1, -1] = bottom_right
    return image


def eight_bits(samples):
    if samples.dtype == np.uint16:
        return np.round(samples.astype(np.float64) * 255.0 / 65535.0)
    return np.floor(np.clip(samples.astype(np.float64), 0.0, 1.0) * 255.0 + 0.5)


def deep(name, image):
    path = f'{folder}/{name}'
    # Uncompressed: OpenCV's own choice for colour floating-point TIFF (LogLuv) is lossy.
    assert cv2.imwrite(path, image, [cv2.IMWRITE_TIFF_COMPRESSION, 1]), path
    back = cv2.imread(path, cv2.IMREAD_UNCHANGED)
    assert back.dtype == image.dtype and back.shape == image.shape, (name, back.dtype)
    values = eight_bits(back).astype(int)
    first = np.atleast_1d(values[0, 0])
    last = np.atleast_1d(values[-1, -1])
    print(name, *first, '|', *last)


# 192 tells scaling (1) from dropping the low byte (0) and from keeping it (192).
deep('grey16.png', picture(np.uint16, 1, 30000, 192, 65000))
deep('colour48.png', picture(np.uint16, 3, (1000, 20000, 40000), (192, 33023, 65535),
                             (65535, 0, 128)))
deep('grey_float.tif', picture(np.float32, 1, 0.5, 0.25, 1.5))
deep('colour_float.tif', picture(np.float32, 3, (0.5, 0.5, 0.5), (0.1, 0.6, -1.0),
                                 (2.0, 0.999, 0.5)))
assert cv2.imwrite(f'{folder}/grey_int32.tif', picture(np.int32, 1, 7, 1, 2))


def png_chunk(kind, data):
    return (struct.pack('>I', len(data)) + kind + data +
            struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))


def huge_png(name, side, depth, colour_type):
    with open(f'{folder}/{name}', 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(png_chunk(b'IHDR', struct.pack('>IIBBBBB', side, side, depth, colour_type, 0, 0,
                                               0)))
        f.write(png_chunk(b'IDAT', zlib.compress(bytes(1000))))
        f.write(png_chunk(b'IEND', b''))


# Headers that claim 65535 x 65535 pixels (12 GB), with a few bytes of pixels after them; one
# within the sides and pixels taken, but of 16-bit red, green, blue and alpha (2 GB).
huge_png('huge.png', 65535, 8, 2)
huge_png('huge_deep.png', 16384, 16, 6)
with open(f'{folder}/huge.bmp', 'wb') as f:
    pixels = bytes(1000)
    f.write(b'BM' + struct.pack('<IHHI', 54 + len(pixels), 0, 0, 54))
    f.write(struct.pack('<IiiHHIIiiII', 40, 60000, 60000, 1, 24, 0, 0, 2835, 2835, 0, 0))
    f.write(pixels)
with open(f'{folder}/huge.gif', 'wb') as f:
    f.write(b'GIF89a' + struct.pack('<HHBBB', 65535, 65535, 0x80, 0, 0) + bytes(6))
    f.write(b'\x21\xf9\x04\x00\x00\x00\x00\x00')  # a graphic control extension first
    f.write(b'\x2c' + struct.pack('<HHHHB', 0, 0, 65535, 65535, 0))
    f.write(b'\x02\x02\x4c\x01\x00\x3b')
