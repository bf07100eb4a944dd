# Pillow peer of "slice": every 64 x 64 cell of the sheet as its own PNG at zlib level 9.
import sys
from PIL import Image

sheet, out = Image.open(sys.argv[1]).convert("RGBA"), sys.argv[2]
for i in range(sheet.height // 64 * (sheet.width // 64)):
    x, y = i % (sheet.width // 64) * 64, i // (sheet.width // 64) * 64
    sheet.crop((x, y, x + 64, y + 64)).save(f"{out}/frame_{i:04d}.png", compress_level=9)
