# Prints the row filter types that each PNG file uses (0 None, 1 Sub, 2 Up, 3 Average, 4 Paeth)
# and its zlib level class, to show which peers wrote what they were asked to.
import struct
import sys
import zlib

for path in sys.argv[1:]:
    data = open(path, "rb").read()
    at, idat, width, height, channels = 8, b"", 0, 0, 4
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour] * depth // 8
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels + 1
    filters = sorted({raw[y * stride] for y in range(height)})
    levels = {0: "fastest", 1: "fast", 2: "default", 3: "maximum"}
    print(f"  {path}: {width}x{height}, row filters {filters}, zlib {levels[idat[1] >> 6]}")
