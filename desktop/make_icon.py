#!/usr/bin/env python3
"""Draws the program's icon: a sprite sheet of nine frames of a bouncing ball, the middle frame
selected, on a rounded dark tile. Writes the SVG and the hicolor PNG sizes from one description,
the PNGs anti-aliased by 4 x 4 supersampling.

Run from this directory: python3 make_icon.py
"""
import os
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))
from make_resources import write_png  # noqa: E402

SIZE = 256  # the units of the description below
TILE = "#2b3a55"
CELL = "#dfe6f0"
BALL = "#3d7bd9"
SELECTED = "#f5a524"

CELL_SIDE = 48
CELL_STEP = 60
GRID_START = 44
BALL_RADIUS = 11
# The ball's height in each frame, a bounce over the nine frames.
BALL_LIFT = [0, 9, 15, 18, 15, 9, 0, 4, 0]


def shapes():
    """(kind, colour, geometry) in drawing order."""
    yield ("round", TILE, (16, 16, 240, 240, 36))
    for index in range(9):
        x = GRID_START + (index % 3) * CELL_STEP
        y = GRID_START + (index // 3) * CELL_STEP
        yield ("rect", CELL, (x, y, x + CELL_SIDE, y + CELL_SIDE))
        cx = x + CELL_SIDE / 2
        cy = y + CELL_SIDE - 4 - BALL_RADIUS - BALL_LIFT[index]
        yield ("circle", BALL, (cx, cy, BALL_RADIUS))
        if index == 4:
            yield ("frame", SELECTED, (x - 5, y - 5, x + CELL_SIDE + 5, y + CELL_SIDE + 5, 5))


def inside(kind, g, x, y):
    if kind == "rect":
        return g[0] <= x < g[2] and g[1] <= y < g[3]
    if kind == "circle":
        return (x - g[0]) ** 2 + (y - g[1]) ** 2 <= g[2] ** 2
    if kind == "frame":
        outer = g[0] <= x < g[2] and g[1] <= y < g[3]
        inner = g[0] + g[4] <= x < g[2] - g[4] and g[1] + g[4] <= y < g[3] - g[4]
        return outer and not inner
    x0, y0, x1, y1, r = g  # a rounded rectangle
    if not (x0 <= x < x1 and y0 <= y < y1):
        return False
    nx = min(max(x, x0 + r), x1 - r)
    ny = min(max(y, y0 + r), y1 - r)
    return (x - nx) ** 2 + (y - ny) ** 2 <= r * r


def rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def render(pixels):
    """RGBA rows of the icon at pixels x pixels: each shape's coverage from 4 x 4 samples,
    composited over the ones before it."""
    scale = SIZE / pixels
    offsets = [(i + 0.5) / 4 for i in range(4)]
    drawn = list(shapes())
    rows = []
    for py in range(pixels):
        row = []
        for px in range(pixels):
            r = g = b = a = 0.0
            for kind, colour, geometry in drawn:
                hits = sum(inside(kind, geometry, (px + ox) * scale, (py + oy) * scale)
                           for ox in offsets for oy in offsets)
                if hits:
                    cover = hits / 16
                    cr, cg, cb = rgb(colour)
                    r = cr * cover + r * (1 - cover)
                    g = cg * cover + g * (1 - cover)
                    b = cb * cover + b * (1 - cover)
                    a = cover + a * (1 - cover)
            # Colours are kept premultiplied while compositing; stored straight.
            if a > 0:
                row += [round(r / a), round(g / a), round(b / a), round(a * 255)]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return rows


def svg():
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
             f'viewBox="0 0 {SIZE} {SIZE}">']
    for kind, colour, g in shapes():
        if kind == "round":
            parts.append(f'  <rect x="{g[0]}" y="{g[1]}" width="{g[2] - g[0]}" '
                         f'height="{g[3] - g[1]}" rx="{g[4]}" fill="{colour}"/>')
        elif kind == "rect":
            parts.append(f'  <rect x="{g[0]}" y="{g[1]}" width="{g[2] - g[0]}" '
                         f'height="{g[3] - g[1]}" fill="{colour}"/>')
        elif kind == "circle":
            parts.append(f'  <circle cx="{g[0]:g}" cy="{g[1]:g}" r="{g[2]}" fill="{colour}"/>')
        else:
            half = g[4] / 2
            parts.append(f'  <rect x="{g[0] + half:g}" y="{g[1] + half:g}" '
                         f'width="{g[2] - g[0] - g[4]:g}" height="{g[3] - g[1] - g[4]:g}" '
                         f'fill="none" stroke="{colour}" stroke-width="{g[4]}"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


if __name__ == "__main__":
    with open("icons/tessaly.svg", "w") as out:
        out.write(svg())
    for pixels in (48, 128, 256):
        write_png(f"icons/tessaly-{pixels}.png", pixels, pixels, render(pixels))
