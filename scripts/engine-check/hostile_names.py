#!/usr/bin/env python3
"""Copies frames of the engine check under file names that data formats must escape or convert:
a lone hyphen, a leading digit, blanks, quotes, a backslash, '#', a second extension, letters
beyond ASCII and a name that is not UTF-8. Writes the names each frame must have in the data
files (UTF-8; a name that is not UTF-8 read as ISO-8859-1, without its one extension) with the
frame's size.

    hostile_names.py FRAMES_DIR OUT_DIR EXPECTED_JSON
"""
import json
import os
import shutil
import struct
import sys

# file name (bytes) -> frame of make_frames.py; the frames have different sizes
NAMES = [
    (b"-.png", "a00"),
    (b"1up.png", "a01"),
    (b"a b.png", "a02"),
    (b"caf\xe9.png", "a03"),
    (b"x.png.png", "a04"),
    (b'quote".png', "a05"),
    (b"back\\slash.png", "a06"),
    (b"#hash.png", "a07"),
    ("\u00fcn\u00ef.png".encode(), "a10"),
    (b"--x.PNG", "a11"),
]


def shown_name(file_name):
    try:
        text = file_name.decode("utf-8")
    except UnicodeDecodeError:
        text = file_name.decode("iso-8859-1")
    return text[: text.rfind(".")]


def png_size(path):
    with open(path, "rb") as f:
        return struct.unpack(">II", f.read(24)[16:24])


def main(frames, out, expected_path):
    os.makedirs(out, exist_ok=True)
    expected = []
    for file_name, frame in NAMES:
        source = os.path.join(frames, frame + ".png")
        shutil.copyfile(source, os.path.join(os.fsencode(out), file_name))
        width, height = png_size(source)
        expected.append({"name": shown_name(file_name), "w": width, "h": height})
    with open(expected_path, "w", encoding="utf-8") as f:
        json.dump(expected, f, ensure_ascii=False)


if __name__ == "__main__":
    main(*sys.argv[1:4])
