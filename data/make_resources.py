#!/usr/bin/env python3
"""Draws the two resource images of the program: the default drop shadow and the centre marker.

Run from this directory: python3 make_resources.py
"""
import math
import struct
import zlib


def write_png(path, width, height, rgba_rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def shadow(width=48, height=16):
    """A soft, dark ellipse whose alpha falls off smoothly towards its rim."""
    rows = []
    cx, cy = (width - 1) / 2, (height - 1) / 2
    for y in range(height):
        row = []
        for x in range(width):
            d = math.hypot((x - cx) / (width / 2), (y - cy) / (height / 2))
            alpha = 0 if d >= 1 else round(200 * (1 - d * d) ** 1.5)
            row += [16, 16, 24, alpha]
        rows.append(row)
    return width, height, rows


def cross(size=11):
    """A white crosshair with a dark outline on a transparent background."""
    mid = size // 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            on_arm = x == mid or y == mid
            near_arm = abs(x - mid) <= 1 or abs(y - mid) <= 1
            if on_arm:
                row += [255, 255, 255, 255]
            elif near_arm:
                row += [0, 0, 0, 255]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return size, size, rows


if __name__ == "__main__":
    write_png("shado1.png", *shadow())
    write_png("cross1.png", *cross())
