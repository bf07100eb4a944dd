"""Prints what Pillow reads of a still picture, for the atlas page tests: a line "WIDTH HEIGHT
MODE", then the picture's RGBA bytes in hexadecimal, as decoded (no colour of a transparent pixel
dropped)."""
import sys

from PIL import Image

with Image.open(sys.argv[1]) as image:
    image.load()
    print(image.width, image.height, image.mode)
    print(image.convert("RGBA").tobytes().hex())
