"""Prints what Pillow reads of an animated GIF or WebP, for the animate command's tests:
a line "loop N" (or "loop none"), a line "frames N", then per frame "DURATION WIDTH HEIGHT HEX",
HEX being the frame's RGBA bytes as shown (earlier frames disposed of)."""
import sys

from PIL import Image

with Image.open(sys.argv[1]) as image:
    print("loop", image.info.get("loop", "none"))
    print("frames", image.n_frames)
    for index in range(image.n_frames):
        image.seek(index)
        shown = image.convert("RGBA")
        print(image.info.get("duration"), shown.width, shown.height, shown.tobytes().hex())
