#!/usr/bin/env python3
"""Writes frames of partial alpha for the premultiplied page check: each frame a colour gradient
under an alpha gradient from 0 to 255, and a manifest (JSON, outside DIR) with every frame's
file, size and straight RGBA pixels, row by row, for the browser to work out what a correct
drawing shows.
    alpha_frames.py DIR MANIFEST
"""
import json
import os
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data"))
from make_resources import write_png  # noqa: E402

FRAMES = [("p0", 24, 16, (240, 60, 30)), ("p1", 16, 20, (30, 220, 90)), ("p2", 20, 12, (60, 80, 250))]


def main():
    out, manifest_path = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    manifest = []
    for name, width, height, (r, g, b) in FRAMES:
        pixels = [[((r + x * 7) % 256, (g + y * 9) % 256, (b + x * y) % 256, min(255, (x * 255 // (width - 1) + y * 3)))
                   for x in range(width)] for y in range(height)]
        write_png(os.path.join(out, name + ".png"), width, height,
                  [bytes(v for p in row for v in p) for row in pixels])
        manifest.append({"file": name + ".png", "w": width, "h": height, "pixels": pixels})
    with open(manifest_path, "w") as f:
        json.dump(manifest, f)


if __name__ == "__main__":
    main()
