"""Prints what Pillow reads of a PNG file, for the PNG writer's tests: one line
"WIDTH HEIGHT HEX", HEX being its pixels as 8-bit RGBA, row by row."""
import sys

from PIL import Image

with Image.open(sys.argv[1]) as image:
    rgba = image.convert("RGBA")
    print(rgba.width, rgba.height, rgba.tobytes().hex())
