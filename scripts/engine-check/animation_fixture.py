#!/usr/bin/env python3
"""The animated document of the engine check, and what every engine must make of its export.

    animation_fixture.py write DIR
        writes DIR/frames/ (an image series of frames of unequal sizes, every pixel opaque and
        each frame's pixels its own) and DIR/hero.anf, a document of that series written by hand
        as the .anf format is documented: the 28 keys, then [animations] (a delay and three tags)
        and [frameValues] (durations, pivots and hitboxes of some frames).
    animation_fixture.py expect SHEET EXPECTED
        finds every frame in SHEET (the exported sheet) by its pixels and writes EXPECTED (JSON):
        each frame's name, rectangle on the sheet, duration, pivot (relative to the frame's size)
        and hitbox (in its pixels), and each tag's name, range, direction, repeat count and the
        frames it shows over one cycle. Everything but the rectangles comes from the tables below,
        never from a data file under test. Needs Pillow.
"""
import json
import os
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data"))
from make_resources import write_png  # noqa: E402

# The frames' sizes, in frame order. The document lays them out two per line, each at its column
# and line times its own size; these sizes keep every frame apart and inside the sheet (80 x 150,
# from frame 0), so each one shows whole on the exported sheet.
SIZES = [(40, 30), (40, 22), (24, 30), (40, 24), (30, 30), (34, 26), (20, 30), (36, 28), (34, 30), (38, 29)]
PER_LINE = 2

# The document's own values: the preview delay (a frame without a duration of its own lasts the
# delay + 1 ms), the centre point and the collision box (corner and size), in the canvas pixels of
# the preview, which draws each frame at the sheet offset (0, 0 here).
DELAY = 79
CENTRE = (20, 15)
BOX = (2, 3, 16, 20)
SHEET_OFFSET = (0, 0)

# The frames' own values: index -> (duration ms, pivot, hitbox), None for the document's.
OWN = {
    0: (None, (10, 6), None),
    1: (120, None, None),
    2: (None, None, (1, 1, 10, 12)),
    3: (40, None, None),
    4: (None, (-3, 40), None),
    5: (200, None, None),
    6: (None, None, (-2, 4, 22, 8)),
    7: (50, (9, 14), None),
    8: (130, None, None),
    9: (None, (19, 0), (0, 0, 38, 29)),
}

# name, first, last, direction, repeat (0: for ever). Frame 2 is in no tag.
TAGS = [
    ("idle", 0, 1, "forward", 0),
    ("walk left", 3, 5, "reverse", 0),
    ("jump", 6, 9, "pingpong", 2),
]

KEYS = [
    ("directory", "frames/"), ("file$", ""), ("col", 5), ("frame", PER_LINE), ("width", 80),
    ("height", 150), ("x", SHEET_OFFSET[0]), ("y", SHEET_OFFSET[1]), ("alpha", 255), ("type", 0),
    ("FrameW", 40), ("FrameH", 30), ("shadow", 0), ("shadoAlpha", 255), ("shadoSize", 100),
    ("shadoX", 0), ("shadoY", 0), ("centreX0", CENTRE[0]), ("centreY0", CENTRE[1]),
    ("BBoxX0", BOX[0]), ("BBoxY0", BOX[1]), ("BBoxX1", BOX[2]), ("BBoxY1", BOX[3]),
    ("ExportW", 80), ("ExportH", 150), ("ExportBG", 256), ("ExportX", 0), ("ExportY", 0),
]


def frame_pixels(index, width, height):
    """Opaque rows whose colours follow x, y and the frame's index: no two frames share a patch."""
    return [bytes(b for x in range(width)
                  for b in ((index * 24 + x * 5) % 256, (y * 7 + x * 3) % 256, (index * 53 + y * 5 + x) % 256, 255))
            for y in range(height)]


def value_text(value):
    """A pivot or hitbox as a [frameValues] line writes it: numbers joined by commas, "-" for none."""
    return "-" if value is None else ",".join(str(v) for v in value)


def document_text():
    lines = [f"{key} = {value}" for key, value in KEYS]
    lines.append("[animations]")
    lines.append(f"delay = {DELAY}")
    lines += [f"tag = {first} {last} {direction} {repeat} {name}" for name, first, last, direction, repeat in TAGS]
    lines.append("[frameValues]")
    for index, (duration, pivot, hitbox) in sorted(OWN.items()):
        lines.append(f"frame = {index} {'-' if duration is None else duration} "
                     f"{value_text(pivot)} {value_text(hitbox)}")
    return "\ufeff\r\n" + "".join(line + "\r\n" for line in lines)


def write(folder):
    frames = os.path.join(folder, "frames")
    os.makedirs(frames, exist_ok=True)
    for index, (width, height) in enumerate(SIZES):
        write_png(os.path.join(frames, f"hero_{index:02d}.png"), width, height, frame_pixels(index, width, height))
    with open(os.path.join(folder, "hero.anf"), "w", encoding="utf-8", newline="") as f:
        f.write(document_text())


def play_order(first, last, direction):
    frames = list(range(first, last + 1))
    if direction == "reverse":
        return frames[::-1]
    if direction == "pingpong":
        return frames + frames[-2:0:-1]
    return frames


def locate(sheet, index, width, height):
    """The one place of the sheet holding frame index's pixels, else an error."""
    want = b"".join(frame_pixels(index, width, height))
    first = tuple(want[:4])
    found = [(x, y) for y in range(sheet.height - height + 1) for x in range(sheet.width - width + 1)
             if sheet.getpixel((x, y)) == first and sheet.crop((x, y, x + width, y + height)).tobytes() == want]
    if len(found) != 1:
        raise SystemExit(f"frame {index} ({width}x{height}) found {len(found)} times on the sheet")
    return found[0]


def expect(sheet_path, out_path):
    from PIL import Image

    sheet = Image.open(sheet_path).convert("RGBA")
    frames = []
    for index, (width, height) in enumerate(SIZES):
        x, y = locate(sheet, index, width, height)
        duration, pivot, hitbox = OWN.get(index, (None, None, None))
        px, py = pivot or CENTRE
        bx, by, bw, bh = hitbox or BOX
        frames.append({
            "index": index,
            "name": f"frame_{index:04d}.png",
            "rect": {"x": x, "y": y, "w": width, "h": height},
            "duration": duration or DELAY + 1,
            "pivot": {"x": (px - SHEET_OFFSET[0]) / width, "y": (py - SHEET_OFFSET[1]) / height},
            "pivotPixels": {"x": px - SHEET_OFFSET[0], "y": py - SHEET_OFFSET[1]},
            "hitbox": {"x": bx - SHEET_OFFSET[0], "y": by - SHEET_OFFSET[1], "w": bw, "h": bh},
        })
    tags = [{"name": name, "from": first, "to": last, "direction": direction, "repeat": repeat,
             "play": play_order(first, last, direction)} for name, first, last, direction, repeat in TAGS]
    with open(out_path, "w", encoding="utf-8") as f:
        json.dump({"sheet": {"w": sheet.width, "h": sheet.height}, "frames": frames, "tags": tags}, f, indent=1)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "write":
        write(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "expect":
        expect(*sys.argv[2:4])
    else:
        raise SystemExit(__doc__)
