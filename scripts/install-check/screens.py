#!/usr/bin/env python3
"""Compares screen dumps of Xvfb (XWD files, as -fbdir keeps them) to prove that the installed
window drew its centre marker.

  screens.py REFERENCE WITHOUT_MARKER CHECKED

REFERENCE and WITHOUT_MARKER show the same document, once with the marker and once without: the
pixels where they differ are the marker's. CHECKED must show the reference's pixels on every one
of them. Prints what it found; exits 1 when CHECKED lacks the marker or the dumps cannot show it.
"""
import struct
import sys


def pixels(path):
    """The screen's pixel words (bytes of each pixel as stored) of an XWD dump."""
    with open(path, "rb") as f:
        data = f.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    bits_per_pixel, bytes_per_line, colours = fields[11], fields[12], fields[19]
    if bits_per_pixel != 32:
        sys.exit(f"{path}: {bits_per_pixel} bits per pixel, 32 expected")
    start = header_size + colours * 12
    rows = [data[start + y * bytes_per_line:start + y * bytes_per_line + width * 4]
            for y in range(height)]
    return width, height, b"".join(rows)


def main(reference, without_marker, checked):
    width, height, ref = pixels(reference)
    other = pixels(without_marker)
    seen = pixels(checked)
    if other[:2] != (width, height) or seen[:2] != (width, height):
        sys.exit("the screen dumps differ in size")
    marker = [i for i in range(0, len(ref), 4) if ref[i:i + 4] != other[2][i:i + 4]]
    if not marker:
        sys.exit("the reference and the run without a marker look the same: nothing to check")
    wrong = sum(1 for i in marker if seen[2][i:i + 4] != ref[i:i + 4])
    xs = [(i // 4) % width for i in marker]
    ys = [(i // 4) // width for i in marker]
    print(f"marker: {len(marker)} pixels in x {min(xs)}..{max(xs)}, y {min(ys)}..{max(ys)}; "
          f"{wrong} of them differ in the checked window")
    return 1 if wrong else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
