# Measures what each packer of the atlas comparison wrote, from the files themselves:
#   atlas_sheets.py FRAMES_DIR RESULT_JSON SPACING NAME=OUT_DIR...
# The trimmed area of every source frame (the bounding box of its pixels with alpha above 0) is
# found once; for each output folder, the pages are its PNG files (size from the IHDR), and the
# frames are counted from its JSON data ("frames" as a hash or an array, every file summed), with
# the sum of their placed sizes, to show that each packer placed every frame, trimmed the same.
# With the SPACING the packers were asked for between frames, the padded area counts each placed
# frame with SPACING pixels on its right and bottom, and each page grown by as much: the padded
# occupancy (padded frames / padded pages) cannot exceed 100 %.
import json
import os
import struct
import sys
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunks(data):
    if not data.startswith(PNG_SIGNATURE):
        raise ValueError("not a PNG file")
    at = 8
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if not head.startswith(PNG_SIGNATURE) or head[12:16] != b"IHDR":
        raise ValueError(f"{path}: not a PNG file")
    return struct.unpack(">II", head[16:24])


def unfilter(kind, line, prior, bpp):
    if kind == 0:
        return line
    out = bytearray(line)
    n = len(out)
    if kind == 1:
        for i in range(bpp, n):
            out[i] = (out[i] + out[i - bpp]) & 255
    elif kind == 2:
        for i in range(n):
            out[i] = (out[i] + prior[i]) & 255
    elif kind == 3:
        for i in range(n):
            left = out[i - bpp] if i >= bpp else 0
            out[i] = (out[i] + ((left + prior[i]) >> 1)) & 255
    elif kind == 4:
        for i in range(n):
            a = out[i - bpp] if i >= bpp else 0
            b = prior[i]
            c = prior[i - bpp] if i >= bpp else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            out[i] = (out[i] + pred) & 255
    else:
        raise ValueError(f"row filter {kind}")
    return bytes(out)


def trimmed_area(path):
    """Area of the box around the pixels whose alpha is above 0 (8-bit RGBA PNG)."""
    with open(path, "rb") as f:
        data = f.read()
    width = height = 0
    idat = []
    for kind, body in chunks(data):
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour != 6 or interlace:
                raise ValueError(f"{path}: not 8-bit non-interlaced RGBA")
        elif kind == b"IDAT":
            idat.append(body)
    raw = zlib.decompress(b"".join(idat))
    stride = width * 4
    prior = bytes(stride)
    left, right, top, bottom = width, -1, height, -1
    for y in range(height):
        at = y * (stride + 1)
        line = unfilter(raw[at], raw[at + 1:at + 1 + stride], prior, 4)
        prior = line
        alpha = line[3::4]
        first = len(alpha) - len(alpha.lstrip(b"\0"))
        if first == len(alpha):
            continue
        last = len(alpha.rstrip(b"\0")) - 1
        left, right = min(left, first), max(right, last)
        top, bottom = min(top, y), y
    return 0 if right < 0 else (right - left + 1) * (bottom - top + 1)


def placed(folder, spacing):
    """Number of frames, the sum of their placed sizes and of those sizes grown by spacing, from
    the JSON data in folder.

    An entry listed under more than one key (a name and an index, say) is one frame: entries
    are counted once per file and content."""
    seen = set()
    area = padded = 0
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".json"):
            continue
        with open(os.path.join(folder, name)) as f:
            frames = json.load(f).get("frames", {})
        for entry in frames.values() if isinstance(frames, dict) else frames:
            key = (name, json.dumps(entry, sort_keys=True))
            if key in seen:
                continue
            seen.add(key)
            w, h = entry["frame"]["w"], entry["frame"]["h"]
            area += w * h
            padded += (w + spacing) * (h + spacing)
    return len(seen), area, padded


def main():
    if len(sys.argv) < 5:
        sys.stderr.write("usage: atlas_sheets.py FRAMES_DIR RESULT_JSON SPACING NAME=OUT_DIR...\n")
        return 2
    frames_dir, result, spacing = sys.argv[1], sys.argv[2], int(sys.argv[3])
    names = sorted(n for n in os.listdir(frames_dir) if n.endswith(".png"))
    trimmed = sum(trimmed_area(os.path.join(frames_dir, n)) for n in names)
    report = {"frames": len(names), "trimmed_area": trimmed, "packers": {}}
    for pair in sys.argv[4:]:
        name, folder = pair.split("=", 1)
        files = [os.path.join(folder, n) for n in sorted(os.listdir(folder)) if n.endswith(".png")]
        pages = [png_size(path) for path in files]
        count, area, padded = placed(folder, spacing)
        report["packers"][name] = {
            "pages": [list(p) for p in pages],
            "page_bytes": sum(os.path.getsize(path) for path in files),
            "sheet_area": sum(w * h for w, h in pages),
            "padded_sheet_area": sum((w + spacing) * (h + spacing) for w, h in pages),
            "placed_frames": count,
            "placed_area": area,
            "padded_area": padded,
        }
    with open(result, "w") as f:
        json.dump(report, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
