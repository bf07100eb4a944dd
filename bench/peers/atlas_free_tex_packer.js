// free-tex-packer-core peer of the atlas comparison, one whole run as its own process:
//   node atlas_free_tex_packer.js FRAMES_DIR OUT_DIR PACKER [METHOD]
// Reads every PNG of FRAMES_DIR (in name order), packs them with trimming, no rotation and no
// power-of-two pages into pages of at most 4096 x 4096, and writes the page PNG(s) and their
// JsonHash data into OUT_DIR.
//
// Its padding pads every side of a frame, so padding 1 leaves 2 pixels between frames (and 1 at
// the page edge), the spacing of tessaly-cli's --padding 2. Identical frames are not looked for
// (tessaly-cli is run without --dedupe, and the inputs are all different).
"use strict";
const fs = require("fs");
const path = require("path");
const { packAsync } = require("free-tex-packer-core");

async function main() {
  const [framesDir, outDir, packer, method] = process.argv.slice(2);
  if (!framesDir || !outDir || !packer) {
    console.error("usage: node atlas_free_tex_packer.js FRAMES_DIR OUT_DIR PACKER [METHOD]");
    return 2;
  }
  const images = fs
    .readdirSync(framesDir)
    .filter((name) => name.endsWith(".png"))
    .sort()
    .map((name) => ({ path: name, contents: fs.readFileSync(path.join(framesDir, name)) }));
  const options = {
    textureName: "sheet",
    width: 4096,
    height: 4096,
    fixedSize: false,
    powerOfTwo: false,
    padding: 1,
    extrude: 0,
    allowRotation: false,
    allowTrim: true,
    trimMode: "trim",
    alphaThreshold: 0,
    detectIdentical: false,
    exporter: "JsonHash",
    packer,
  };
  if (method) options.packerMethod = method;
  const files = await packAsync(images, options);
  fs.mkdirSync(outDir, { recursive: true });
  for (const file of files) fs.writeFileSync(path.join(outDir, file.name), file.buffer);
  return 0;
}

main().then(
  (code) => process.exit(code),
  (error) => {
    console.error(error);
    process.exit(1);
  }
);
