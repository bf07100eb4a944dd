# Pillow peer of "pack": 256 frames of 64 x 64, 16 per line, one RGBA PNG at the given zlib level:
#   pillow_pack.py LEVEL FRAME... OUT
# peers.sh runs it at level 6, Pillow's default (compress_level unset means zlib's default, which
# is 6), and at level 9, the level the other tools are asked for. Pillow has no way to ask for
# row filter None; it writes with its own filter choice.
import sys
from PIL import Image

if len(sys.argv) < 4 or not sys.argv[1].isdigit() or int(sys.argv[1]) > 9:
    sys.exit("usage: pillow_pack.py LEVEL(0-9) FRAME... OUT")
level, frames, out = int(sys.argv[1]), sys.argv[2:-1], sys.argv[-1]
sheet = Image.new("RGBA", (16 * 64, (len(frames) + 15) // 16 * 64), (0, 0, 0, 0))
for i, name in enumerate(frames):
    sheet.paste(Image.open(name).convert("RGBA"), (i % 16 * 64, i // 16 * 64))
sheet.save(out, compress_level=level)
