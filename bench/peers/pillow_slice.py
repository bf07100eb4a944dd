# Pillow peer of "slice": every 64 x 64 cell of the sheet as its own PNG at the given zlib level,
# into an existing folder, without syncing them to the disk:
#   pillow_slice.py LEVEL SHEET OUT_DIR
# peers.sh runs it at level 6, Pillow's default, and at level 9 (see pillow_pack.py).
import sys
from PIL import Image

if len(sys.argv) != 4 or not sys.argv[1].isdigit() or int(sys.argv[1]) > 9:
    sys.exit("usage: pillow_slice.py LEVEL(0-9) SHEET OUT_DIR")
level, sheet, out = int(sys.argv[1]), Image.open(sys.argv[2]).convert("RGBA"), sys.argv[3]
across = sheet.width // 64
for i in range(sheet.height // 64 * across):
    x, y = i % across * 64, i // across * 64
    sheet.crop((x, y, x + 64, y + 64)).save(f"{out}/frame_{i:04d}.png", compress_level=level)
