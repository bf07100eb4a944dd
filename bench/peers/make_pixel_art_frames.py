# Writes the deterministic pixel-art inputs of the atlas comparison: DIR/art000.png .. art255.png,
# 32 x 32 RGBA sprites drawn from one palette of 16 colours (transparent and 15 opaque ones), so
# that a packed page has at most 16 colours and can be written as an indexed PNG. They are 32
# characters of 8 animation frames each, as a pixel-art sheet holds them.
#
#   character    an outlined ellipse of random size and place, shaded from top to bottom in the
#                three colours of one ramp with a checkerboard dither where two shades meet, and a
#                highlight spot above and left of its centre; transparent around it
#
# Only the standard library: the same bytes wherever it runs.
import os
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data"))
from make_atlas_frames import Noise  # noqa: E402
from make_resources import write_png  # noqa: E402

COUNT = 256
SIDE = 32
# Transparent, an outline, a highlight, then four ramps of three shades.
PALETTE = [(0, 0, 0, 0), (20, 12, 28, 255), (222, 238, 214, 255),
           (68, 36, 52, 255), (133, 76, 48, 255), (210, 125, 44, 255),
           (48, 52, 109, 255), (89, 125, 206, 255), (109, 194, 202, 255),
           (52, 101, 36, 255), (109, 170, 44, 255), (218, 212, 94, 255),
           (78, 74, 78, 255), (117, 113, 97, 255), (133, 149, 161, 255),
           (208, 70, 72, 255)]


FRAMES = 8
# A frame's change of the character's height: it squashes and stretches as it bounces.
SQUASH = [0, -1, -2, -1, 0, 1, 2, 1]


def character(noise):
    ramp = 3 + 3 * noise.between(0, 3)
    cx, cy = noise.between(12, 19), noise.between(12, 19)
    rx, ry = noise.between(5, 11), noise.between(5, 11)
    return ramp, cx, cy, rx, ry


def sprite(ramp, cx, cy, rx, ry):
    inside = [[((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 < 1.0 for x in range(SIDE)]
              for y in range(SIDE)]
    rows = [bytearray(SIDE * 4) for _ in range(SIDE)]
    for y in range(SIDE):
        for x in range(SIDE):
            if inside[y][x]:
                edge = any(not (0 <= x + dx < SIDE and 0 <= y + dy < SIDE and inside[y + dy][x + dx])
                           for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                # The shade, 0 to 2 in thirds of the height, dithered on a band's first line.
                third = (y - cy + ry) * 3 / (2 * ry + 1)
                shade = min(2, int(third))
                if shade > 0 and third - shade < 3 / (2 * ry + 1) and (x + y) % 2:
                    shade -= 1
                if edge:
                    colour = 1
                elif abs(x - (cx - rx // 3)) + abs(y - (cy - ry // 3)) <= 1:
                    colour = 2
                else:
                    colour = ramp + shade
            else:
                colour = 0
            rows[y][x * 4:x * 4 + 4] = bytes(PALETTE[colour])
    return rows


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: make_pixel_art_frames.py DIR\n")
        return 2
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    noise = Noise(20250317)
    for first in range(0, COUNT, FRAMES):
        ramp, cx, cy, rx, ry = character(noise)
        for k in range(FRAMES):
            rows = sprite(ramp, cx, cy, rx, ry + SQUASH[k])
            write_png(os.path.join(out, f"art{first + k:03d}.png"), SIDE, SIDE, rows)
    return 0


if __name__ == "__main__":
    sys.exit(main())
