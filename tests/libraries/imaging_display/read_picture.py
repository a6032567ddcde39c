"""Prints a picture file's width, height, mode and its top-left and bottom-right pixels as RGB."""
import sys

from PIL import Image

image = Image.open(sys.argv[1]).convert('RGB')
w, h = image.size
print(w, h, *image.getpixel((0, 0)), *image.getpixel((w - 1, h - 1)))
