// maxrects-packer peer of the atlas comparison, one whole run as its own process:
//   node atlas_maxrects.js FRAMES_DIR OUT_DIR
// maxrects-packer only places rectangles, so this script does the rest of a sprite-sheet
// builder's work around it: reads every PNG of FRAMES_DIR (in name order) with pngjs, trims each
// to the box of its pixels with alpha above 0, packs the trimmed sizes (2 pixels between frames,
// none at the page edge, pages of at most 4096 x 4096, no rotation, no power-of-two or square
// pages), composes every page and writes it as sheet.png (sheet-N.png when there are several),
// with its JSON hash data beside it.
//
// The pages are written by the same pngjs, with the same settings (zlib level 9, strategy RLE,
// adaptive row filters, RGBA), as free-tex-packer-core writes its pages through Jimp.
"use strict";
const fs = require("fs");
const path = require("path");
const { pathToFileURL } = require("url");
const { PNG } = require("pngjs");

// maxrects-packer 2.7.4 is marked as an ES module package but its main entry is a UMD bundle, so
// neither require nor import of the package name yields its classes: its ES module build is
// imported by its path.
async function loadMaxRectsPacker() {
  const root = path.dirname(require.resolve("maxrects-packer/package.json"));
  const built = await import(pathToFileURL(path.join(root, "dist", "maxrects-packer.mjs")).href);
  return built.MaxRectsPacker;
}

// The box of the pixels whose alpha is above 0, or null for a fully transparent image.
function opaqueBox(image) {
  const { width, height, data } = image;
  let left = width, right = -1, top = height, bottom = -1;
  for (let y = 0; y < height; ++y) {
    let at = y * width * 4 + 3;
    for (let x = 0; x < width; ++x, at += 4) {
      if (data[at] === 0) continue;
      if (x < left) left = x;
      if (x > right) right = x;
      if (y < top) top = y;
      bottom = y;
    }
  }
  return right < 0 ? null : { x: left, y: top, w: right - left + 1, h: bottom - top + 1 };
}

async function main() {
  const [framesDir, outDir] = process.argv.slice(2);
  if (!framesDir || !outDir) {
    console.error("usage: node atlas_maxrects.js FRAMES_DIR OUT_DIR");
    return 2;
  }
  const sprites = [];
  for (const name of fs.readdirSync(framesDir).filter((n) => n.endsWith(".png")).sort()) {
    const image = PNG.sync.read(fs.readFileSync(path.join(framesDir, name)));
    // A fully transparent frame keeps one pixel, so that it still has a place and an entry.
    const box = opaqueBox(image) || { x: 0, y: 0, w: 1, h: 1 };
    sprites.push({ name, image, box });
  }

  const MaxRectsPacker = await loadMaxRectsPacker();
  const packer = new MaxRectsPacker(4096, 4096, 2, {
    smart: true,
    pot: false,
    square: false,
    allowRotation: false,
  });
  packer.addArray(sprites.map((s) => ({ width: s.box.w, height: s.box.h, data: s })));

  fs.mkdirSync(outDir, { recursive: true });
  const several = packer.bins.length > 1;
  packer.bins.forEach((bin, index) => {
    const base = several ? `sheet-${index}` : "sheet";
    const page = new PNG({ width: bin.width, height: bin.height });  // zero-filled: transparent
    const frames = {};
    for (const rect of bin.rects) {
      const { name, image, box } = rect.data;
      if (rect.x + box.w > bin.width || rect.y + box.h > bin.height)
        throw new Error(`${name} is placed outside its page`);
      for (let y = 0; y < box.h; ++y) {
        const from = ((box.y + y) * image.width + box.x) * 4;
        image.data.copy(page.data, ((rect.y + y) * bin.width + rect.x) * 4, from, from + box.w * 4);
      }
      frames[name] = {
        frame: { x: rect.x, y: rect.y, w: box.w, h: box.h },
        rotated: false,
        trimmed: box.w !== image.width || box.h !== image.height,
        spriteSourceSize: box,
        sourceSize: { w: image.width, h: image.height },
      };
    }
    fs.writeFileSync(
      path.join(outDir, base + ".png"),
      PNG.sync.write(page, {
        deflateLevel: 9,
        deflateStrategy: 3,
        filterType: -1,
        colorType: 6,
        inputHasAlpha: true,
      })
    );
    const size = { w: bin.width, h: bin.height };
    const meta = { image: base + ".png", format: "RGBA8888", size };
    fs.writeFileSync(path.join(outDir, base + ".json"), JSON.stringify({ frames, meta }, null, 1));
  });
  return 0;
}

main().then(
  (code) => process.exit(code),
  (error) => {
    console.error(error);
    process.exit(1);
  }
);
