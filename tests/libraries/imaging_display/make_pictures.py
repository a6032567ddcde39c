"""Writes the picture files of the picture-file tests into the folder given, with Pillow: each
picture 6 x 4 with a known top-left pixel and a different bottom-right one."""
import sys

from PIL import Image

folder = sys.argv[1]


def picture(mode, top_left, bottom_right, other, size=(6, 4)):
    image = Image.new(mode, size, other)
    image.putpixel((0, 0), top_left)
    image.putpixel((size[0] - 1, size[1] - 1), bottom_right)
    return image


picture('L', 200, 10, 100).save(f'{folder}/grey8.png')
picture('L', 200, 10, 100).save(f'{folder}/grey8.bmp')
palette = picture('L', 200, 10, 100).convert('P')
palette.save(f'{folder}/palette8.bmp')
picture('1', 1, 0, 0).save(f'{folder}/bits1.bmp')
picture('1', 1, 0, 0).save(f'{folder}/bits1.png')
picture('RGB', (250, 20, 5), (5, 20, 250), (0, 128, 0)).save(f'{folder}/rgb24.png')
picture('RGB', (250, 20, 5), (5, 20, 250), (0, 128, 0)).save(f'{folder}/rgb24.bmp')
picture('RGBA', (250, 20, 5, 255), (5, 20, 250, 255), (0, 128, 0, 255)).save(
    f'{folder}/rgba32.png')
# JPEG is lossy: large flat areas keep their colour.
Image.new('RGB', (32, 16), (240, 40, 40)).save(f'{folder}/flat24.jpg', quality=95)
picture('L', 1, 2, 3, size=(7, 4)).save(f'{folder}/wider.png')
with open(f'{folder}/not_a_picture.png', 'w') as text:
    text.write('just some text, not a picture\n')
