# Writes the deterministic inputs of the atlas comparison: DIR/frame0000.png .. frame1023.png,
# RGBA sprites of varied sizes inside transparent margins, so that trimming and the packer's
# choices both show in the sheet size.
#
#   content  8 to 96 pixels a side, skewed towards the small end (most sprites are small, a few
#            are large); seven in ten keep an aspect between 0.6 and 1.6, the rest have sides
#            drawn apart (bars, poles)
#   margins  0 to 12 transparent pixels on each side, drawn apart
#   pixels   a rounded rectangle filling the content box, with a half-transparent outer ring,
#            some with a translucent band or a translucent body; every edge of the box keeps
#            visible pixels, so trimming finds exactly the content box; RGB 0 where alpha is 0
#
# Only the standard library: the same bytes wherever it runs (the generator is a plain linear
# congruential one, not the random module).
import os
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data"))
from make_resources import write_png  # noqa: E402

COUNT = 1024


class Noise:
    def __init__(self, seed):
        self.state = seed

    def next(self):  # 0 .. 2^16 - 1
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state >> 16

    def uniform(self):  # [0, 1)
        return self.next() / 65536.0

    def between(self, low, high):  # low .. high, both included
        return low + self.next() % (high - low + 1)


def side(noise):
    # u^2.2 puts the median near 27 pixels and the mean near 35, with a long tail to 96.
    return 8 + int(88 * noise.uniform() ** 2.2 + 0.5)


def frame(noise, n):
    w = side(noise)
    if noise.uniform() < 0.7:
        h = max(8, min(96, int(w * (0.6 + noise.uniform()) + 0.5)))
    else:
        h = side(noise)
    left, top, right, bottom = (noise.between(0, 12) for _ in range(4))
    width, height = left + w + right, top + h + bottom

    radius = min(w, h) * 0.45 * noise.uniform()
    kind = noise.uniform()
    band = kind < 0.3  # a translucent diagonal band
    body_alpha = 170 + noise.between(0, 60) if kind > 0.9 else 255  # a translucent body
    hue = (n * 37) & 255
    rows = [bytearray(width * 4) for _ in range(height)]
    for y in range(h):
        row = rows[top + y]
        for x in range(w):
            # Distance inside the rounded rectangle's edge; corners cut by the radius.
            dx = max(radius - x - 0.5, x + 0.5 - (w - radius), 0.0)
            dy = max(radius - y - 0.5, y + 0.5 - (h - radius), 0.0)
            if dx > 0 and dy > 0:
                inside = radius - (dx * dx + dy * dy) ** 0.5
            else:
                inside = min(x + 0.5, w - x - 0.5, y + 0.5, h - y - 0.5)
            coverage = min(1.0, inside)  # 0.5 on the outer ring: visible but soft
            if coverage <= 0:
                continue
            a = body_alpha * coverage
            if band and abs((x - y) - (w - h) / 2) < min(w, h) / 5:
                a *= 0.45
            a = int(a + 0.5)
            if a == 0:
                continue
            grain = noise.next() & 15
            at = (left + x) * 4
            row[at] = (hue + x * 3 + grain) & 255
            row[at + 1] = (n * 11 + y * 3 + grain) & 255
            row[at + 2] = (128 + (x + y) * 2 - grain) & 255
            row[at + 3] = a
    return width, height, rows


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: make_atlas_frames.py DIR\n")
        return 2
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    noise = Noise(20240611)
    for n in range(COUNT):
        width, height, rows = frame(noise, n)
        write_png(os.path.join(out, f"frame{n:04d}.png"), width, height, rows)
    return 0


if __name__ == "__main__":
    sys.exit(main())
