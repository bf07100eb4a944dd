#!/usr/bin/env python3
"""Writes the document the installation check opens: a 64 x 32 sheet of two 32 x 32 frames, each
a small opaque square on transparency (so the drop shadow shows around it), and DIR/doc.anf
that cuts it with shadows on.

  fixture.py DIR
"""
import os
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data"))
from make_resources import write_png  # noqa: E402


def sheet_pixel(x, y):
    cx = x % 32
    if 10 <= cx < 22 and 8 <= y < 20:
        return (200, 60, 40, 255) if x < 32 else (40, 160, 90, 255)
    return (0, 0, 0, 0)


if __name__ == "__main__":
    folder = os.path.abspath(sys.argv[1])
    rows = [[v for x in range(64) for v in sheet_pixel(x, y)] for y in range(32)]
    write_png(os.path.join(folder, "sheet.png"), 64, 32, rows)
    with open(os.path.join(folder, "doc.anf"), "w") as out:
        out.write(f"directory = {folder}/\nfile$ = {folder}/sheet.png\ntype = 1\n"
                  "FrameW = 32\nFrameH = 32\ncol = 1\nframe = 2\nshadow = 1\n"
                  "centreX0 = 16\ncentreY0 = 20\n")
