# Pillow reads a sheet the command line wrote on several cores exactly: a 700 x 400 frame of
# varied colours and alphas (alpha 1 to 255, so every pixel is stored as it is) is packed alone,
# and Pillow's decode of the sheet must equal the frame. Its image data spans several of the
# writer's 256 KiB blocks, so the joined stream is what is read.
#
#   pillow_check.py TESSALY_CLI RUN_DIR
import random
import subprocess
import sys

from PIL import Image

cli, run = sys.argv[1], sys.argv[2]
width, height = 700, 400
rng = random.Random(20261215)
frame = Image.new("RGBA", (width, height))
frame.putdata([(rng.randrange(256), (x * 7) % 256, (y * 3) % 256, 1 + rng.randrange(255))
               for y in range(height) for x in range(width)])
folder = f"{run}/pillow-frames"
subprocess.run(["mkdir", "-p", folder], check=True)
frame.save(f"{folder}/frame.png")
sheet_path = f"{run}/out/pillow-sheet.png"
subprocess.run([cli, "pack", folder, "-o", sheet_path], check=True)

sheet = Image.open(sheet_path)
sheet.load()
if sheet.mode != "RGBA" or sheet.size != (width, height):
    print(f"FAIL pillow: the sheet is {sheet.mode} {sheet.size[0]}x{sheet.size[1]}, "
          f"not RGBA {width}x{height}")
elif sheet.tobytes() != frame.tobytes():
    print("FAIL pillow: the decoded sheet differs from the frame packed")
else:
    blocks = -(-(width * 4 + 1) * height // (256 * 1024))
    print(f"ok   pillow decodes a {width}x{height} sheet ({blocks} deflate blocks) to the "
          "frame's exact pixels")
