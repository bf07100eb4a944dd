# Pillow peer of "pack": 256 frames of 64 x 64, 16 per line, one RGBA PNG at zlib level 9.
# Pillow has no way to ask for row filter None; it writes with its own filter choice.
import sys
from PIL import Image

frames, out = sys.argv[1:-1], sys.argv[-1]
sheet = Image.new("RGBA", (16 * 64, (len(frames) + 15) // 16 * 64), (0, 0, 0, 0))
for i, name in enumerate(frames):
    sheet.paste(Image.open(name).convert("RGBA"), (i % 16 * 64, i // 16 * 64))
sheet.save(out, compress_level=9)
