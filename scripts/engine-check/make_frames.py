#!/usr/bin/env python3
"""Writes the frames that the engine check packs: PNG files of varied sizes, each an opaque
pattern inside a transparent border of different widths on each side, plus a pixel-exact
duplicate and a fully transparent frame. Alpha is only ever 0 or 255, so a browser reads every
pixel back exactly. Transparent pixels keep a colour, so a trim that looks at colour instead of
alpha shows. Also writes a manifest (JSON, outside DIR so the packer never sees it): each frame's file,
size, opaque bounds, and the frame it duplicates.

    make_frames.py DIR MANIFEST
"""
import json
import os
import shutil
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data"))
from make_resources import write_png  # noqa: E402

# name, width, height, border (left, top, right, bottom), base colour
FRAMES = [
    ("a00", 20, 30, (3, 1, 2, 4), (230, 40, 40)),
    ("a01", 48, 16, (0, 2, 5, 0), (40, 200, 60)),
    ("a02", 8, 8, (1, 1, 1, 1), (50, 70, 240)),
    ("a03", 33, 41, (4, 0, 0, 3), (240, 200, 30)),
    ("a04", 40, 40, (5, 6, 7, 8), (200, 40, 220)),
    ("a05", 17, 50, (2, 3, 0, 1), (30, 210, 220)),
    ("a06", 50, 12, (6, 0, 1, 2), (250, 130, 20)),
    ("a07", 12, 9, (0, 0, 0, 0), (120, 90, 60)),
    ("a08", None, None, None, None),  # a copy of a03
    ("a09", 10, 10, None, (90, 90, 90)),  # nothing opaque
    ("a10", 36, 28, (9, 2, 3, 5), (20, 120, 200)),
    ("a11", 25, 25, (0, 12, 12, 0), (160, 220, 90)),
    ("a12", 45, 33, (2, 2, 2, 2), (250, 100, 150)),
    ("a13", 30, 44, (1, 7, 3, 2), (100, 40, 160)),
]
DUPLICATES = {"a08": "a03"}


def pixels(width, height, border, colour, index):
    """Rows of RGBA bytes. Inside the opaque bounds every pixel differs from its neighbours, and a
    few inner pixels (never on the bounds' edge) are holes, so a shifted or mirrored copy fails."""
    rows = []
    r0, g0, b0 = colour
    for y in range(height):
        row = bytearray()
        for x in range(width):
            if border is None:
                inside = False
            else:
                left, top, right, bottom = border
                inside = left <= x < width - right and top <= y < height - bottom
            if not inside:
                row += bytes((r0, g0, b0, 0))
                continue
            cx, cy = x - border[0], y - border[1]
            cw, ch = width - border[0] - border[2], height - border[1] - border[3]
            edge = cx in (0, cw - 1) or cy in (0, ch - 1)
            if not edge and (cx * 3 + cy * 5 + index) % 7 == 0:
                row += bytes((r0, g0, b0, 0))
                continue
            row += bytes(((r0 + cx * 11 + cy * 3) % 256, (g0 + cy * 17) % 256,
                          (b0 + cx * 5 + cy * 7 + index * 13) % 256, 255))
        rows.append(bytes(row))
    return rows


def main():
    out, manifest_path = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    manifest = []
    for index, (name, width, height, border, colour) in enumerate(FRAMES):
        path = os.path.join(out, name + ".png")
        if name in DUPLICATES:
            original = DUPLICATES[name]
            shutil.copyfile(os.path.join(out, original + ".png"), path)
            entry = dict(next(e for e in manifest if e["file"] == original + ".png"))
            entry["duplicateOf"] = original + ".png"
        else:
            write_png(path, width, height, pixels(width, height, border, colour, index))
            bounds = None
            if border is not None:
                left, top, right, bottom = border
                bounds = [left, top, width - left - right, height - top - bottom]
            entry = {"w": width, "h": height, "opaque": bounds}
        entry["file"] = name + ".png"
        manifest.append(entry)
    with open(manifest_path, "w") as f:
        json.dump(manifest, f, indent=1)


if __name__ == "__main__":
    main()
