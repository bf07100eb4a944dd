// Loads the sheets that tessaly-cli packed into Phaser 3 and PixiJS v8, then compares what each
// engine made of them with the data files, with the source frames' sizes and opaque bounds
// (manifest.json) and, pixel by pixel, with the source frames themselves; then runs the checks of
// the animated document's export (animation_checks.js). The outcome goes to
// window.engineCheck = {done, results: [{ok, name, problems}]} for the runner to print.
'use strict';

// The packed sheets, as engine-check.sh writes them under out/. kind: "hash" and "array" are
// single-page JSON files, "multi" is the multipack JSON hash (Phaser's multiatlas layout). scale:
// the frames are that many times their sources' size, every pixel a block (the @2x variant, whose
// animation is named without the suffix: anim).
const SHEETS = [
  { id: 'json-hash trim', dir: 'out/trim-hash', stem: 'trim', kind: 'hash', trimmed: true, padding: 2, pixi: true },
  { id: 'json-array trim', dir: 'out/trim-array', stem: 'trim', kind: 'array', trimmed: true, padding: 2 },
  { id: 'json-hash extrude', dir: 'out/extrude', stem: 'extrude', kind: 'hash', trimmed: true, padding: 2, extrude: 2 },
  { id: 'json-hash dedupe', dir: 'out/dedupe', stem: 'dedupe', kind: 'hash', trimmed: true, padding: 2, dedupe: true },
  { id: 'json-hash multipack', dir: 'out/multi-hash', stem: 'multi', kind: 'multi', trimmed: true, padding: 2 },
  { id: 'json-hash grid', dir: 'out/grid', stem: 'grid', kind: 'hash', trimmed: false, padding: 0, pixi: true },
  // Lossless WebP pages (image: their extension), every frame's pixels exact as from PNG pages.
  { id: 'json-hash trim, webp', dir: 'out/trim-webp', stem: 'trim', kind: 'hash', trimmed: true, padding: 2, pixi: true, image: 'webp' },
  { id: 'json-hash multipack, webp', dir: 'out/multi-webp', stem: 'multi', kind: 'multi', trimmed: true, padding: 2, image: 'webp' },
  { id: 'json-hash @2x variant', dir: 'out/variants', stem: 'var@2x', anim: 'var', kind: 'hash', trimmed: true, padding: 2, scale: 2, pixi: true },
];
const pageFile = (sheet) => `${sheet.dir}/${sheet.stem}.${sheet.image || 'png'}`;
// The Unity and Starling files of the trimmed pack and of the multipack (one file a page, named
// as the pages), loaded with Phaser's load.unityAtlas and load.atlasXML, one texture a page. The
// JSON hash of the same pack (twin) says where each frame lies and how it was trimmed.
const PAGE_FORMATS = [
  { id: 'unity trim', dir: 'out/trim-unity', stem: 'trim', ext: 'png.meta', loader: 'unityAtlas', twin: 'json-hash trim' },
  { id: 'unity multipack', dir: 'out/multi-unity', stem: 'multi', ext: 'png.meta', loader: 'unityAtlas', twin: 'json-hash multipack' },
  { id: 'starling trim', dir: 'out/trim-starling', stem: 'trim', ext: 'xml', loader: 'atlasXML', twin: 'json-hash trim' },
  { id: 'starling multipack', dir: 'out/multi-starling', stem: 'multi', ext: 'xml', loader: 'atlasXML', twin: 'json-hash multipack' },
];
// The page images and data files of one of them: the twin's pages, numbered when several.
function pageFilesOf(format, pageCount) {
  const multi = format.twin.includes('multipack');
  return [...Array(pageCount).keys()].map((p) => {
    const stem = multi ? `${format.stem}-${p}` : format.stem;
    return { key: `${format.id}/${p}`, image: `${format.dir}/${stem}.png`, data: `${format.dir}/${stem}.${format.ext}` };
  });
}
// The Aseprite JSON of the same pack as "json-hash trim", loaded with this.load.aseprite to build
// its animation from the frame tags.
const ASEPRITE = { id: 'aseprite trim', dir: 'out/trim-aseprite', stem: 'trim', key: 'ase/trim', sameAs: 'json-hash trim' };

const results = [];
window.engineCheck = { done: false, results };

function report(name, problems, summary) {
  results.push({ ok: problems.length === 0, name: problems.length ? name : `${name}: ${summary}`, problems });
}

const isIndex = (name) => /^\d+$/.test(name);
const frameName = (index) => `frame_${String(index).padStart(4, '0')}.png`;
const rectText = (r) => `${r.x},${r.y} ${r.w}x${r.h}`;
const sameRect = (a, b) => a.x === b.x && a.y === b.y && a.w === b.w && a.h === b.h;
const scaleOf = (sheet) => sheet.scale || 1;
const animationOf = (sheet) => sheet.anim || sheet.stem;

// Every page of a data file as {image, size, entries: [[name, entry], ...]}.
function pagesOf(sheet, data, problems) {
  if (sheet.kind === 'multi') {
    if (!Array.isArray(data.textures)) {
      problems.push('no "textures" array');
      return [];
    }
    return data.textures.map((t) => ({ image: t.image, size: t.size, entries: t.frames.map((f) => [f.filename, f]) }));
  }
  if (sheet.kind === 'array' && !Array.isArray(data.frames)) problems.push('"frames" is not an array');
  if (sheet.kind === 'hash' && Array.isArray(data.frames)) problems.push('"frames" is an array, not a hash');
  const entries = Array.isArray(data.frames) ? data.frames.map((f) => [f.filename, f]) : Object.entries(data.frames);
  return [{ image: data.meta.image, size: data.meta.size, entries }];
}

// The named frames of a data file (with their page): exactly frame_0000.png .. one per source
// file, each once, with no index keys ("0", "1", ...) and no frame tags, which are the Aseprite
// layout's (Phaser's Aseprite reader would make empty animations of tags without index keys).
function framesOf(sheet, data, manifest, problems) {
  const pages = pagesOf(sheet, data, problems);
  const named = new Map();
  pages.forEach((page, p) => {
    for (const [name, entry] of page.entries) {
      if (isIndex(name)) problems.push(`index key "${name}" in the data`);
      if (named.has(name)) problems.push(`${name} listed twice`);
      named.set(name, { entry, page: p });
    }
  });
  if (data.meta && 'frameTags' in data.meta) problems.push('frame tags in the data');
  const expected = manifest.map((_, i) => frameName(i));
  const missing = expected.filter((n) => !named.has(n));
  const extra = [...named.keys()].filter((n) => !expected.includes(n));
  if (missing.length) problems.push(`frames missing from the data: ${missing.join(' ')}`);
  if (extra.length) problems.push(`unexpected frames in the data: ${extra.join(' ')}`);
  for (const name of extra) named.delete(name);
  const animation = (data.animations || {})[animationOf(sheet)];
  if (!Array.isArray(animation)) {
    problems.push(`no animation "${animationOf(sheet)}" in "animations"`);
  } else if (animation.join() !== expected.join()) {
    problems.push(`animation "${animationOf(sheet)}" is not every frame in order: ${animation.join(' ')}`);
  }
  const scale = String(scaleOf(sheet));
  if (!data.meta || data.meta.scale !== scale) problems.push(`meta.scale ${JSON.stringify(data.meta && data.meta.scale)}, expected "${scale}"`);
  return { pages, named, animation: animation || [] };
}

// The data against the source files (scaled by the sheet's scale): sizes always, trim bounds when
// trimmed, the whole frame when not.
function checkDataAgainstSources(sheet, frames, manifest, problems) {
  const k = scaleOf(sheet);
  for (const [name, { entry: e }] of frames.named) {
    const unscaled = manifest[Number(name.slice(6, 10))];
    const src = { ...unscaled, w: unscaled.w * k, h: unscaled.h * k, opaque: unscaled.opaque && unscaled.opaque.map((v) => v * k) };
    const sss = e.spriteSourceSize;
    if (e.rotated) problems.push(`${name}: rotated`);
    if (e.sourceSize.w !== src.w || e.sourceSize.h !== src.h) {
      problems.push(`${name}: sourceSize ${e.sourceSize.w}x${e.sourceSize.h}, ${src.file} is ${src.w}x${src.h}`);
    }
    if (sss.w !== e.frame.w || sss.h !== e.frame.h) problems.push(`${name}: spriteSourceSize ${rectText(sss)} vs frame ${rectText(e.frame)}`);
    if (sss.x < 0 || sss.y < 0 || sss.x + sss.w > src.w || sss.y + sss.h > src.h) problems.push(`${name}: spriteSourceSize ${rectText(sss)} outside ${src.w}x${src.h}`);
    const want = !sheet.trimmed ? { x: 0, y: 0, w: src.w, h: src.h }
      : src.opaque ? { x: src.opaque[0], y: src.opaque[1], w: src.opaque[2], h: src.opaque[3] } : null;
    if (want && !sameRect(sss, want)) problems.push(`${name}: spriteSourceSize ${rectText(sss)}, ${src.file} should give ${rectText(want)}`);
    if ((e.frame.w !== src.w || e.frame.h !== src.h) && e.trimmed !== true) problems.push(`${name}: smaller than its source but "trimmed" is not true`);
    if (!sheet.trimmed && e.trimmed !== false) problems.push(`${name}: "trimmed" is not false on an untrimmed sheet`);
    if (!e.pivot || !e.anchor || e.pivot.x !== e.anchor.x || e.pivot.y !== e.anchor.y) {
      problems.push(`${name}: pivot ${JSON.stringify(e.pivot)} and anchor ${JSON.stringify(e.anchor)} differ`);
    }
  }
}

// Where the frames lie on each page: inside it (extruded edges too), identical frames sharing a
// rectangle only when deduplicated, every other pair apart by at least the padding and with
// their extruded edges clear of each other. Returns the smallest gap seen.
function checkLayout(sheet, frames, manifest, problems) {
  const extrude = sheet.extrude || 0;
  let closest = Infinity;
  frames.pages.forEach((page, p) => {
    const list = [...frames.named].filter(([, f]) => f.page === p).map(([name, f]) => ({ name, r: f.entry.frame }));
    for (const { name, r } of list) {
      if (r.x - extrude < 0 || r.y - extrude < 0 || r.x + r.w + extrude > page.size.w || r.y + r.h + extrude > page.size.h) {
        problems.push(`${name}: ${rectText(r)} (extruded by ${extrude}) outside the ${page.size.w}x${page.size.h} page`);
      }
    }
    for (let i = 0; i < list.length; i++) {
      for (let j = i + 1; j < list.length; j++) {
        const a = list[i], b = list[j];
        if (a.r.w === 0 || a.r.h === 0 || b.r.w === 0 || b.r.h === 0) continue;
        const srcA = manifest[Number(a.name.slice(6, 10))], srcB = manifest[Number(b.name.slice(6, 10))];
        const identical = (srcA.duplicateOf || srcA.file) === (srcB.duplicateOf || srcB.file);
        if (sameRect(a.r, b.r)) {
          if (!(sheet.dedupe && identical)) problems.push(`${a.name} and ${b.name} share ${rectText(a.r)}`);
          continue;
        }
        if (sheet.dedupe && identical) problems.push(`${a.name} and ${b.name} are identical but not deduplicated`);
        const gap = Math.max(b.r.x - (a.r.x + a.r.w), a.r.x - (b.r.x + b.r.w), b.r.y - (a.r.y + a.r.h), a.r.y - (b.r.y + b.r.h));
        closest = Math.min(closest, gap);
        if (gap < sheet.padding) problems.push(`${a.name} ${rectText(a.r)} and ${b.name} ${rectText(b.r)} are ${gap} px apart, padding ${sheet.padding}`);
        if (extrude && gap < 2 * extrude) problems.push(`${a.name} and ${b.name}: extruded edges overlap (${gap} px apart)`);
      }
    }
  });
  return closest;
}

function canvas(w, h) {
  const c = document.createElement('canvas');
  c.width = Math.max(w, 1);
  c.height = Math.max(h, 1);
  return c.getContext('2d', { willReadFrequently: true });
}

function pixelsOf(image, w, h) {
  const ctx = canvas(w, h);
  ctx.drawImage(image, 0, 0);
  return ctx.getImageData(0, 0, Math.max(w, 1), Math.max(h, 1)).data;
}

// Counts pixels that differ (alpha, and colour where opaque: a browser reads a transparent
// pixel back as 0,0,0,0 whatever its stored colour), with the first one found.
function compare(a, b, w, h) {
  let count = 0, first = null;
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const i = (y * w + x) * 4;
      const same = a[i + 3] === b[i + 3] && (a[i + 3] === 0 || (a[i] === b[i] && a[i + 1] === b[i + 1] && a[i + 2] === b[i + 2]));
      if (!same) {
        if (!first) first = `${x},${y}: ${[...a.slice(i, i + 4)]} vs ${[...b.slice(i, i + 4)]}`;
        count++;
      }
    }
  }
  return { count, first };
}

// ---------------------------------------------------------------------------------------------
// Phaser 3

// The engine's frames against the data: the cut rectangle on the right page, the trimmed size
// and offset, the untrimmed (real) size, and the pivot.
function checkPhaserFrames(sheet, tex, frames, manifest, problems) {
  if (!tex || tex.key === '__MISSING') {
    problems.push('texture not loaded');
    return;
  }
  frames.pages.forEach((page, p) => {
    const source = tex.source[p];
    if (!source) problems.push(`page ${p} (${page.image}) has no texture source`);
    else if (source.width !== page.size.w || source.height !== page.size.h) {
      problems.push(`page ${p}: data says ${page.size.w}x${page.size.h}, ${page.image} is ${source.width}x${source.height}`);
    }
  });
  const engineView = (f) => f && `${f.sourceIndex}:${f.cutX},${f.cutY} ${f.cutWidth}x${f.cutHeight} at ${f.x},${f.y} of ${f.realWidth}x${f.realHeight}`;
  for (const [name, { entry: e, page }] of frames.named) {
    const src = manifest[Number(name.slice(6, 10))];
    if (!tex.has(name)) {
      problems.push(`${name}: no such frame in the texture`);
      continue;
    }
    const f = tex.get(name);
    const k = scaleOf(sheet);
    const want = `${page}:${e.frame.x},${e.frame.y} ${e.frame.w}x${e.frame.h} at ${e.spriteSourceSize.x},${e.spriteSourceSize.y} of ${src.w * k}x${src.h * k}`;
    if (engineView(f) !== want || f.width !== e.frame.w || f.height !== e.frame.h) {
      problems.push(`${name}: Phaser has ${engineView(f)} (${f.width}x${f.height}), expected ${want}`);
    }
    if (!f.customPivot || f.pivotX !== e.pivot.x || f.pivotY !== e.pivot.y) {
      problems.push(`${name}: Phaser's pivot ${f.pivotX},${f.pivotY}, the data's ${e.pivot.x},${e.pivot.y}`);
    }
  }
}

// Draws Phaser frame f the way its canvas renderer does (its canvasData cut) at (x, y) inside the
// size of the source file unscaled scaled by k, and compares that with the source file as loaded
// by Phaser, scaled into exact blocks: the stored part must match pixel for pixel, and whatever a
// trim left out must be transparent. Returns the problem, or null.
function drawnFrameProblem(scene, name, unscaled, k, f, x, y) {
  const src = { file: unscaled.file, w: unscaled.w * k, h: unscaled.h * k };
  const blocks = canvas(src.w, src.h);
  blocks.imageSmoothingEnabled = false;
  blocks.drawImage(scene.textures.get(`src/${src.file}`).getSourceImage(), 0, 0, src.w, src.h);
  const want = blocks.getImageData(0, 0, Math.max(src.w, 1), Math.max(src.h, 1)).data;
  const ctx = canvas(src.w, src.h);
  const cd = f.canvasData;
  if (f.cutWidth > 0 && f.cutHeight > 0) ctx.drawImage(f.source.image, cd.x, cd.y, f.cutWidth, f.cutHeight, x, y, f.cutWidth, f.cutHeight);
  const got = ctx.getImageData(0, 0, Math.max(src.w, 1), Math.max(src.h, 1)).data;
  const diff = compare(got, want, src.w, src.h);
  return diff.count ? `${name} vs ${src.file}: ${diff.count} pixels differ, first at ${diff.first} (sheet vs source)` : null;
}

// Each frame drawn at its trim offset inside its real size (drawnFrameProblem).
function checkPhaserPixels(scene, sheet, tex, frames, manifest, problems) {
  for (const [name] of frames.named) {
    if (!tex.has(name)) continue;
    const f = tex.get(name);
    const problem = drawnFrameProblem(scene, name, manifest[Number(name.slice(6, 10))], scaleOf(sheet), f, f.x, f.y);
    if (problem) problems.push(problem);
  }
}

// The pivots of a Unity .meta file's sprites by name (plain names only), as {x, y}.
function unityPivots(text) {
  const pivots = new Map();
  for (const sprite of text.split('\n    - serializedVersion: 2\n').slice(1)) {
    const name = /^ {6}name: (.*)$/m.exec(sprite);
    const pivot = /^ {6}pivot: \{x: ([^,]+), y: ([^}]+)\}$/m.exec(sprite);
    if (name && pivot) pivots.set(name[1], { x: Number(pivot[1]), y: Number(pivot[2]) });
  }
  return pivots;
}

// A Unity or Starling pack as Phaser loads it, against the JSON hash of the same pack: every frame,
// named without its extension, cut from the same rectangle of the same page. Starling's frames
// carry their trim (Phaser's x and y, and the whole frame's size); Unity's carry none, so where the stored part
// lies in the whole frame follows from its pivot (relative to the stored part, y up) and the
// whole frame's pivot: it must be the trim of the JSON hash. Every frame is then drawn there and
// compared with its source file.
function checkPageFormat(scene, format, twinFrames, metaTexts, manifest) {
  const problems = [];
  const unity = format.loader === 'unityAtlas';
  const pivots = new Map();
  if (unity) {
    for (const text of metaTexts.get(format.id) || []) for (const [name, pivot] of unityPivots(text)) pivots.set(name, pivot);
  }
  let frames = 0;
  for (const [name, { entry: e, page }] of twinFrames.named) {
    const key = `${format.id}/${page}`;
    const short = name.replace(/\.png$/, '');
    if (!scene.textures.exists(key) || !scene.textures.get(key).has(short)) {
      problems.push(`${short}: no such frame in ${key}`);
      continue;
    }
    const f = scene.textures.get(key).get(short);
    const cut = `${f.cutX},${f.cutY} ${f.cutWidth}x${f.cutHeight}`;
    if (cut !== rectText(e.frame)) problems.push(`${short}: Phaser cuts ${cut}, the JSON hash has ${rectText(e.frame)}`);
    let at = { x: f.x, y: f.y };
    if (unity) {
      const pivot = pivots.get(short);
      if (!pivot) {
        problems.push(`${short}: no pivot in the .meta file`);
        continue;
      }
      at = {
        x: e.pivot.x * e.sourceSize.w - pivot.x * e.frame.w,
        y: e.pivot.y * e.sourceSize.h - (1 - pivot.y) * e.frame.h,
      };
      if (Math.abs(at.x - Math.round(at.x)) > 1e-9 || Math.abs(at.y - Math.round(at.y)) > 1e-9) {
        problems.push(`${short}: the pivot ${pivot.x},${pivot.y} puts the sprite between pixels (${at.x},${at.y})`);
      }
      at = { x: Math.round(at.x), y: Math.round(at.y) };
    } else {
      // Phaser's XML parser hands a trimmed frame's frameWidth and frameHeight (the whole frame)
      // to Frame.setTrim as the trim's size, which keeps them as the spriteSourceSize.
      const whole = f.data.trim ? f.data.spriteSourceSize : { w: f.realWidth, h: f.realHeight };
      if (whole.w !== e.sourceSize.w || whole.h !== e.sourceSize.h) {
        problems.push(`${short}: Phaser's whole frame ${whole.w}x${whole.h}, the source's ${e.sourceSize.w}x${e.sourceSize.h}`);
      }
    }
    if (at.x !== e.spriteSourceSize.x || at.y !== e.spriteSourceSize.y) {
      problems.push(`${short}: placed at ${at.x},${at.y} of its frame, the JSON hash trims at ${e.spriteSourceSize.x},${e.spriteSourceSize.y}`);
    }
    const problem = drawnFrameProblem(scene, short, manifest[Number(name.slice(6, 10))], 1, f, at.x, at.y);
    if (problem) problems.push(problem);
    frames++;
  }
  const pages = new Set([...twinFrames.named.values()].map((f) => f.page)).size;
  const placed = unity ? 'placed by their pivots' : 'placed by frameX and frameY';
  report(`phaser ${format.id}`, problems, `${frames} frames on ${pages} page(s) loaded with load.${format.loader}, cut as the JSON hash's, ${placed}, drawn equal to their source files`);
}

// Every pixel of the extruded border around a frame repeats the nearest edge pixel of the frame.
function checkExtrusion(tex, sheet, frames, problems) {
  const e = sheet.extrude;
  frames.pages.forEach((page, p) => {
    const w = page.size.w, h = page.size.h;
    const px = pixelsOf(tex.source[p].image, w, h);
    for (const [name, { entry, page: on }] of frames.named) {
      if (on !== p || entry.frame.w === 0 || entry.frame.h === 0) continue;
      const r = entry.frame;
      let bad = 0, first = null;
      for (let y = r.y - e; y < r.y + r.h + e; y++) {
        for (let x = r.x - e; x < r.x + r.w + e; x++) {
          if (x < 0 || y < 0 || x >= w || y >= h) continue;
          const ex = Math.min(Math.max(x, r.x), r.x + r.w - 1), ey = Math.min(Math.max(y, r.y), r.y + r.h - 1);
          if (ex === x && ey === y) continue;
          const i = (y * w + x) * 4, j = (ey * w + ex) * 4;
          if (px[i + 3] !== px[j + 3] || (px[i + 3] && (px[i] !== px[j] || px[i + 1] !== px[j + 1] || px[i + 2] !== px[j + 2]))) {
            bad++;
            first = first || `${x},${y}`;
          }
        }
      }
      if (bad) problems.push(`${name}: ${bad} extruded pixels do not repeat the frame's edge, first at ${first}`);
    }
  });
}

// The Aseprite JSON of a pack against the JSON hash of the same pack: the same frames keyed by
// their place in the frame order with the same rectangles and durations, one frame tag over every
// frame, and createFromAseprite builds its animation of those frames, looked up by index key.
function checkAseprite(scene, data, hashSheet, hashFrames) {
  const problems = [];
  const sheet = ASEPRITE;
  const keys = Object.keys(data.frames || {});
  const k = hashFrames.named.size;
  if (keys.join() !== [...Array(k).keys()].join()) problems.push(`frames keyed ${keys.join(' ')}, expected 0 .. ${k - 1}`);
  for (const key of keys) {
    const entry = data.frames[key], same = hashFrames.named.get(frameName(Number(key)));
    if (!same) continue;
    for (const field of ['frame', 'rotated', 'trimmed', 'spriteSourceSize', 'sourceSize', 'duration']) {
      if (JSON.stringify(entry[field]) !== JSON.stringify(same.entry[field])) problems.push(`frame "${key}": ${field} differs from ${frameName(Number(key))} of the JSON hash`);
    }
  }
  const tags = (data.meta && data.meta.frameTags) || [];
  const tag = tags[0] || {};
  if (tags.length !== 1 || tag.name !== sheet.stem || tag.from !== 0 || tag.to !== k - 1 || tag.direction !== 'forward' || 'repeat' in tag) {
    problems.push(`frame tags ${JSON.stringify(tags)}, expected one "${sheet.stem}" 0..${k - 1} forward`);
  }
  if (scene.anims.exists(sheet.stem)) scene.anims.remove(sheet.stem);
  const made = scene.anims.createFromAseprite(sheet.key);
  const anim = made.find((a) => a.key === sheet.stem);
  if (!anim) {
    problems.push(`no animation "${sheet.stem}" made (${made.map((a) => a.key).join(' ') || 'none'})`);
  } else {
    if (anim.frames.length !== k) problems.push(`${anim.frames.length} frames, the data has ${k}`);
    const hash = scene.textures.get(hashSheet.key);
    let total = 0;
    anim.frames.forEach((af, i) => {
      const name = frameName(i);
      const target = hashFrames.named.get(name);
      if (!target) return;
      total += target.entry.duration;
      const f = af.frame, want = hash.get(name);
      if (af.textureFrame !== String(i)) problems.push(`animation frame ${i} is "${af.textureFrame}"`);
      if (f.cutX !== want.cutX || f.cutY !== want.cutY || f.cutWidth !== want.cutWidth || f.cutHeight !== want.cutHeight || f.x !== want.x || f.y !== want.y) {
        problems.push(`animation frame ${i} ("${af.textureFrame}") is not ${name}`);
      }
      if (af.duration !== target.entry.duration) problems.push(`animation frame ${i}: ${af.duration} ms, ${name} has ${target.entry.duration}`);
    });
    if (anim.duration !== total) problems.push(`animation lasts ${anim.duration} ms, its frames ${total}`);
    scene.anims.remove(sheet.stem);
  }
  const durations = [...new Set([...hashFrames.named.values()].map((f) => f.entry.duration))];
  report(`phaser ${sheet.id}`, problems, `frames "0" .. "${k - 1}" as the JSON hash's, animation "${sheet.stem}" of ${anim ? anim.frames.length : 0} frames, ${durations.join('/')} ms each, in frame order`);
}

// A multipack sheet's animation, made with anims.create from its "animations" list: every frame
// is found, on its own page.
function checkMultipageAnimation(scene, sheet, frames) {
  const problems = [];
  const tex = scene.textures.get(sheet.key);
  const anim = scene.anims.create({
    key: `${sheet.key}-list`,
    frames: frames.animation.map((name) => ({ key: sheet.key, frame: name, duration: frames.named.get(name)?.entry.duration })),
  });
  if (!anim) {
    problems.push('anims.create made nothing');
  } else {
    if (anim.frames.length !== frames.animation.length) problems.push(`${anim.frames.length} frames, the list has ${frames.animation.length}`);
    anim.frames.forEach((af, i) => {
      const name = frames.animation[i];
      if (af.textureFrame !== name || af.frame !== tex.get(name)) problems.push(`animation frame ${i} is "${af.textureFrame}", not ${name}`);
    });
  }
  const pages = new Set(anim ? anim.frames.map((af) => af.frame.sourceIndex) : []);
  report(`phaser ${sheet.id} animation`, problems, `anims.create from "animations" gives ${anim ? anim.frames.length : 0} frames over ${pages.size} pages`);
}

function runPhaser(manifest, datas, animationFiles, metaTexts) {
  return new Promise((resolve) => {
    class Check extends Phaser.Scene {
      preload() {
        this.load.on('loaderror', (file) => report(`phaser load ${file.key}`, [`cannot load ${file.url}`], ''));
        for (const src of manifest) this.load.image(`src/${src.file}`, `frames/${src.file}`);
        for (const sheet of SHEETS) {
          if (sheet.kind === 'multi') this.load.multiatlas(sheet.key, `${sheet.dir}/${sheet.stem}.json`, `${sheet.dir}/`);
          else this.load.atlas(sheet.key, pageFile(sheet), `${sheet.dir}/${sheet.stem}.json`);
        }
        this.load.aseprite(ASEPRITE.key, `${ASEPRITE.dir}/${ASEPRITE.stem}.png`, `${ASEPRITE.dir}/${ASEPRITE.stem}.json`);
        for (const format of PAGE_FORMATS) {
          for (const page of format.pages || []) this.load[format.loader](page.key, page.image, page.data);
        }
        if (animationFiles) preloadAnimations(this.load);
      }

      create() {
        try {
          this.checkSheets();
        } catch (error) {
          report('phaser', [String(error && error.stack || error)], '');
        }
        for (const format of PAGE_FORMATS) {
          try {
            const twin = SHEETS.find((sheet) => sheet.id === format.twin);
            if (!datas.has(twin.id)) throw new Error(`no data for ${twin.id}`);
            checkPageFormat(this, format, framesOf(twin, datas.get(twin.id), manifest, []), metaTexts, manifest);
          } catch (error) {
            report(`phaser ${format.id}`, [String(error && error.stack || error)], '');
          }
        }
        if (animationFiles) checkPhaserAnimations(this, animationFiles);
        resolve();
      }

      checkSheets() {
        for (const sheet of SHEETS) {
          const data = datas.get(sheet.id);
          if (!data) continue;
          const problems = [];
          const frames = framesOf(sheet, data, manifest, problems);
          checkDataAgainstSources(sheet, frames, manifest, problems);
          const tex = this.textures.exists(sheet.key) ? this.textures.get(sheet.key) : null;
          checkPhaserFrames(sheet, tex, frames, manifest, problems);
          const pages = frames.pages.length > 1 ? ` on ${frames.pages.length} pages` : '';
          report(`phaser ${sheet.id}`, problems, `${frames.named.size} frames${pages}, each once, match the data and the sources, pivots too`);
          if (!tex) continue;

          const layout = [];
          const closest = checkLayout(sheet, frames, manifest, layout);
          const sizes = frames.pages.map((p) => `${p.size.w}x${p.size.h}`).join(', ');
          const apart = closest === Infinity ? 'one frame a page' : `closest pair ${closest} px apart`;
          report(`phaser ${sheet.id} layout`, layout, `frames inside ${sizes}, ${apart}${sheet.dedupe ? ', duplicates share one rectangle' : ''}`);

          const pixels = [];
          checkPhaserPixels(this, sheet, tex, frames, manifest, pixels);
          report(`phaser ${sheet.id} pixels`, pixels, `${frames.named.size} frames drawn from the sheet equal their source files`);

          if (sheet.extrude) {
            const edges = [];
            checkExtrusion(tex, sheet, frames, edges);
            report(`phaser ${sheet.id} edges`, edges, `every frame's ${sheet.extrude} px border repeats its edge pixels`);
          }
          if (sheet.id === ASEPRITE.sameAs && datas.has(ASEPRITE.id)) checkAseprite(this, datas.get(ASEPRITE.id), sheet, frames);
          if (sheet.kind === 'multi') checkMultipageAnimation(this, sheet, frames);
        }
      }
    }
    new Phaser.Game({
      type: Phaser.CANVAS,
      width: 16,
      height: 16,
      banner: false,
      audio: { noAudio: true },
      scene: Check,
    });
  });
}

// ---------------------------------------------------------------------------------------------
// PixiJS v8

async function checkPixi(sheet, data, manifest) {
  const problems = [];
  const frames = framesOf(sheet, data, manifest, []);
  const texture = await PIXI.Assets.load(pageFile(sheet));
  const spritesheet = new PIXI.Spritesheet(texture, data);
  await spritesheet.parse();
  // PixiJS takes meta.scale as the resolution and measures the textures in its units, so every
  // variant's textures have the sources' sizes.
  const k = scaleOf(sheet);
  if (spritesheet.resolution !== k) problems.push(`resolution ${spritesheet.resolution}, meta.scale "${data.meta.scale}"`);
  const rect = (r) => r && `${r.x},${r.y} ${r.width}x${r.height}`;
  if (frames.named.size !== manifest.length) problems.push(`${frames.named.size} named frames in the data, ${manifest.length} sources`);
  for (const [name, { entry: e }] of frames.named) {
    const src = manifest[Number(name.slice(6, 10))];
    const t = spritesheet.textures[name];
    if (!t) {
      problems.push(`${name}: no texture`);
      continue;
    }
    const want = {
      frame: `${e.frame.x / k},${e.frame.y / k} ${e.frame.w / k}x${e.frame.h / k}`,
      orig: `0,0 ${src.w}x${src.h}`,
      trim: e.trimmed ? `${e.spriteSourceSize.x / k},${e.spriteSourceSize.y / k} ${e.frame.w / k}x${e.frame.h / k}` : undefined,
    };
    const got = { frame: rect(t.frame), orig: rect(t.orig), trim: rect(t.trim) || undefined };
    for (const field of ['frame', 'orig', 'trim']) {
      if (got[field] !== want[field]) problems.push(`${name}: texture.${field} ${got[field]}, expected ${want[field]}`);
    }
    // PixiJS 8 takes a frame's "anchor" as its texture's default anchor.
    const anchor = t.defaultAnchor;
    if (!anchor || anchor.x !== e.anchor.x || anchor.y !== e.anchor.y) {
      problems.push(`${name}: default anchor ${anchor && `${anchor.x},${anchor.y}`}, the data's ${e.anchor.x},${e.anchor.y}`);
    }
  }
  const anim = spritesheet.animations[animationOf(sheet)];
  if (!anim) problems.push(`no animation "${animationOf(sheet)}"`);
  else {
    if (anim.length !== frames.animation.length) problems.push(`animation of ${anim.length} textures, the data lists ${frames.animation.length}`);
    anim.forEach((t, i) => {
      if (t !== spritesheet.textures[frames.animation[i]]) problems.push(`animation texture ${i} is not ${frames.animation[i]}`);
    });
  }
  // The asset loader finds the image through meta.image, relative to the data file.
  try {
    const loaded = await PIXI.Assets.load(`${sheet.dir}/${sheet.stem}.json`);
    const source = loaded && loaded.textureSource;
    if (!source || source.pixelWidth !== data.meta.size.w || source.pixelHeight !== data.meta.size.h) {
      problems.push(`Assets.load of the data file gives a ${source ? `${source.pixelWidth}x${source.pixelHeight}` : 'missing'} image, meta.size is ${data.meta.size.w}x${data.meta.size.h}`);
    }
  } catch (error) {
    problems.push(`Assets.load of the data file (meta.image "${data.meta.image}") fails: ${error.message}`);
  }
  const trimmed = [...frames.named.values()].filter((f) => f.entry.trimmed).length;
  report(`pixi ${sheet.id}`, problems, `${frames.named.size} textures (frame, orig, ${trimmed} trimmed, anchor) at resolution ${spritesheet.resolution}, animation "${animationOf(sheet)}" of ${anim ? anim.length : 0}, image found through meta.image`);
}

// The opaque colour the frames of partial alpha are drawn over.
const PMA_BACKGROUND = [32, 64, 96];

// How many pixels of a drawing (RGBA rows of `width` pixels) of the frames of partial alpha
// (alpha.json), side by side in a row at `top`, are not the straight frame pixels blended over
// PMA_BACKGROUND (within 2 of 255 for the rounding of premultiplied colours), and the first.
function blendMismatches(frames, pixels, width, top = 0) {
  let count = 0, first = null, x0 = 0;
  for (const frame of frames) {
    frame.pixels.forEach((row, y) => row.forEach(([r, g, b, a], x) => {
      const i = ((top + y) * width + x0 + x) * 4;
      const want = [r, g, b].map((c, k) => (c * a + PMA_BACKGROUND[k] * (255 - a)) / 255);
      const off = want.some((v, k) => Math.abs(pixels[i + k] - v) > 2);
      if (off && !first) first = `${frame.file} ${x},${y} (alpha ${a}): drawn ${[...pixels.slice(i, i + 3)]}, expected ${want.map(Math.round)}`;
      if (off) count++;
    }));
    x0 += frame.w;
  }
  return { count, first };
}

// A premultiplied WebP page of frames of partial alpha (alpha_frames.py), loaded through its data
// with PixiJS's premultiplied alpha mode and drawn by its WebGL renderer over an opaque colour:
// every pixel must be the straight frame pixel blended over that colour. The same page loaded as
// straight alpha must differ, so the mode is what makes it right.
async function checkPixiPremultiplied() {
  const problems = [];
  const frames = await (await fetch('alpha.json')).json();
  const background = PMA_BACKGROUND;
  const sheet = await PIXI.Assets.load({ src: 'out/pma/pma.json', data: { textureOptions: { alphaMode: 'premultiplied-alpha' } } });
  const straight = await PIXI.Assets.load({ src: 'out/pma/pma.webp?straight', parser: 'loadTextures' });
  const width = frames.reduce((sum, f) => sum + f.w, 0);
  const height = Math.max(...frames.map((f) => f.h));
  const renderer = await PIXI.autoDetectRenderer({ preference: 'webgl', width, height, antialias: false });
  // Each frame drawn at its place in a row over the opaque background; gives the RGBA pixels.
  const draw = (textureOf) => {
    const stage = new PIXI.Container();
    stage.addChild(new PIXI.Graphics().rect(0, 0, width, height).fill({ color: (background[0] << 16) | (background[1] << 8) | background[2] }));
    let x = 0;
    for (const [index, frame] of frames.entries()) {
      const sprite = new PIXI.Sprite(textureOf(frameName(index)));
      sprite.anchor.set(0, 0);
      sprite.position.set(x, 0);
      stage.addChild(sprite);
      x += frame.w;
    }
    return renderer.extract.pixels({ target: stage, frame: new PIXI.Rectangle(0, 0, width, height) }).pixels;
  };
  const mismatches = (pixels) => blendMismatches(frames, pixels, width);
  if (sheet.textureSource.alphaMode !== 'premultiplied-alpha') problems.push(`the page's alpha mode is ${sheet.textureSource.alphaMode}`);
  const right = mismatches(draw((name) => sheet.textures[name]));
  if (right.count) problems.push(`${right.count} pixels drawn wrong, first ${right.first}`);
  const wrong = mismatches(draw((name) => new PIXI.Texture({ source: straight.source, frame: sheet.textures[name].frame })));
  if (!wrong.count) problems.push('the page loaded as straight alpha draws the same: the check proves nothing');
  renderer.destroy();
  const pixels = frames.reduce((sum, f) => sum + f.w * f.h, 0);
  report('pixi premultiplied webp page', problems, `${pixels} pixels of ${frames.length} frames of partial alpha drawn in alphaMode "premultiplied-alpha" equal the straight frames blended (within 2 of 255); loaded as straight alpha, ${wrong.count} differ`);
}

// The same premultiplied page in Phaser's WebGL renderer, loaded with load.atlas and uploaded again
// with its texture's pma flag false as README tells: every pixel drawn over an opaque colour must
// be the straight frame pixel blended over it. The page uploaded as Phaser does by default
// (premultiplied again) must differ, so the flag is what makes it right.
async function checkPhaserPremultiplied() {
  const frames = await (await fetch('alpha.json')).json();
  const width = frames.reduce((sum, f) => sum + f.w, 0);
  const height = Math.max(...frames.map((f) => f.h));
  const [r, g, b] = PMA_BACKGROUND;
  await new Promise((resolve) => {
    class Premultiplied extends Phaser.Scene {
      preload() {
        this.load.atlas('pma', 'out/pma/pma.webp', 'out/pma/pma.json');
        this.load.atlas('pma-default', 'out/pma/pma.webp?default', 'out/pma/pma.json');
      }
      create() {
        const glTexture = this.textures.get('pma').source[0].glTexture;
        glTexture.pma = false;
        glTexture.update(glTexture.pixels, glTexture.width, glTexture.height, glTexture.flipY, glTexture.wrapS,
          glTexture.wrapT, glTexture.minFilter, glTexture.magFilter, glTexture.format);
        // The page as README tells on the first row, as Phaser uploads it by default on the second.
        for (const [row, key] of ['pma', 'pma-default'].entries()) {
          let x = 0;
          for (const [index, frame] of frames.entries()) {
            this.add.image(x, row * height, key, frameName(index)).setOrigin(0, 0);
            x += frame.w;
          }
        }
        this.game.events.once('postrender', () => {
          const gl = this.game.renderer.gl;
          const flipped = new Uint8Array(width * height * 2 * 4);
          gl.readPixels(0, 0, width, height * 2, gl.RGBA, gl.UNSIGNED_BYTE, flipped);
          // WebGL reads rows from the bottom up.
          const pixels = new Uint8Array(flipped.length);
          for (let y = 0; y < height * 2; y++) {
            pixels.set(flipped.subarray((height * 2 - 1 - y) * width * 4, (height * 2 - y) * width * 4), y * width * 4);
          }
          const problems = [];
          const right = blendMismatches(frames, pixels, width, 0);
          if (right.count) problems.push(`${right.count} pixels drawn wrong, first ${right.first}`);
          const wrong = blendMismatches(frames, pixels, width, height);
          if (!wrong.count) problems.push('the page uploaded as Phaser does by default draws the same: the check proves nothing');
          const count = frames.reduce((sum, f) => sum + f.w * f.h, 0);
          report('phaser premultiplied webp page', problems, `${count} pixels of ${frames.length} frames of partial alpha drawn by WebGL from the page uploaded with pma false equal the straight frames blended (within 2 of 255); uploaded premultiplied again, ${wrong.count} differ`);
          this.game.destroy(true);
          resolve();
        });
      }
    }
    new Phaser.Game({
      type: Phaser.WEBGL,
      width,
      height: height * 2,
      backgroundColor: `rgb(${r},${g},${b})`,
      banner: false,
      audio: { noAudio: true },
      render: { preserveDrawingBuffer: true, antialias: false, pixelArt: true },
      scene: Premultiplied,
    });
  });
}

// ---------------------------------------------------------------------------------------------

// The data of frames with hostile file names (hostile_names.py) in a sheet whose name is hostile
// too, and so is the animation named after it: the browser's JSON parser reads every name as
// meant, and its CSS parser takes every rule, each class (blanks written "-") selecting its own
// frame's size and a background that names the sheet by a URL that loads, and the animation's
// class playing the animation's keyframes.
async function checkHostileNames() {
  const problems = [];
  const expected = await (await fetch('hostile-names.json')).json();
  const animation = 'names sheet#%1';
  const data = JSON.parse(await (await fetch('out/names/names.json')).text());
  const named = Object.keys(data.frames).sort();
  const meant = expected.map((frame) => frame.name).sort();
  if (JSON.stringify(named) !== JSON.stringify(meant)) problems.push(`JSON names ${JSON.stringify(named)}`);
  const animations = Object.keys(data.animations);
  if (JSON.stringify(animations) !== JSON.stringify([animation])) problems.push(`JSON animations ${JSON.stringify(animations)}`);

  const link = document.createElement('link');
  link.rel = 'stylesheet';
  link.href = 'out/names/names.css';
  await new Promise((resolve, reject) => {
    link.onload = resolve;
    link.onerror = () => reject(new Error('names.css did not load'));
    document.head.appendChild(link);
  });
  // Chromium writes a parsed selector back in one canonical form, the one CSS.escape gives.
  const all = [...link.sheet.cssRules];
  const rules = new Map(all.filter((rule) => rule instanceof CSSStyleRule).map((rule) => [rule.selectorText, rule]));
  const keyframes = all.filter((rule) => rule instanceof CSSKeyframesRule);
  if (rules.size !== expected.length + 1) problems.push(`${rules.size} CSS selectors for ${expected.length} frames and an animation`);
  if (all.length !== rules.size + keyframes.length) problems.push(`${all.length - rules.size - keyframes.length} CSS rules of other kinds`);
  const player = rules.get(`.${CSS.escape(cssClass(animation))}`);
  if (keyframes.length !== 1 || keyframes[0].name !== `play-${cssClass(animation)}`) {
    problems.push(`keyframes ${JSON.stringify(keyframes.map((rule) => rule.name))}, expected "play-${cssClass(animation)}"`);
  } else if (!player || player.style.animationName !== CSS.escape(keyframes[0].name)) {
    problems.push(`the class .${cssClass(animation)} plays ${player ? player.style.animationName : 'nothing'}, not its keyframes`);
  } else if (keyframes[0].cssRules.length !== expected.length + 1) {
    problems.push(`${keyframes[0].cssRules.length} keyframes for ${expected.length} frames and the end`);
  }
  for (const frame of expected) {
    const name = cssClass(frame.name);
    const rule = rules.get(`.${CSS.escape(name)}`);
    if (!rule) {
      problems.push(`no CSS rule selects the class ${JSON.stringify(name)}`);
      continue;
    }
    if (rule.style.width !== `${frame.w}px` || rule.style.height !== `${frame.h}px`) {
      problems.push(`.${frame.name}: ${rule.style.width} x ${rule.style.height}, not ${frame.w}px x ${frame.h}px`);
    }
    const url = /^url\("(.*)"\)$/.exec(rule.style.backgroundImage);
    if (!url || !(await fetch(new URL(url[1], link.href))).ok) {
      problems.push(`.${frame.name}: background ${rule.style.backgroundImage}`);
    }
    // An element carrying the class is matched by its own rule only.
    const element = document.createElement('div');
    element.classList.add(name);
    const matching = [...rules.keys()].filter((selector) => element.matches(selector));
    if (matching.length !== 1) problems.push(`.${name} is matched by ${JSON.stringify(matching)}`);
  }
  report('hostile names', problems, `${expected.length} names and the animation "${animation}" read back by the JSON parser and by the CSS parser`);
}

async function main() {
  const manifest = await (await fetch('manifest.json')).json();
  const datas = new Map();
  for (const sheet of [...SHEETS, ASEPRITE]) {
    sheet.key = sheet.key || sheet.dir.split('/').pop();
    try {
      const response = await fetch(`${sheet.dir}/${sheet.stem}.json`);
      if (!response.ok) throw new Error(`HTTP ${response.status}`);
      datas.set(sheet.id, JSON.parse(await response.text()));
    } catch (error) {
      report(`data ${sheet.id}`, [`${sheet.dir}/${sheet.stem}.json: ${error.message}`], '');
    }
  }
  let animationFiles = null;
  try {
    animationFiles = await loadAnimationFiles();
  } catch (error) {
    report('animation data', [String(error && error.message || error)], '');
  }
  // The pages of the Unity and Starling packs are those of their JSON hash twins; the Unity files
  // are read here too, for their pivots.
  const metaTexts = new Map();
  for (const format of PAGE_FORMATS) {
    const twin = SHEETS.find((sheet) => sheet.id === format.twin);
    const pageCount = datas.has(twin.id) ? pagesOf(twin, datas.get(twin.id), []).length : 0;
    format.pages = pageFilesOf(format, pageCount);
    if (format.loader !== 'unityAtlas') continue;
    try {
      metaTexts.set(format.id, await Promise.all(format.pages.map(async (page) => {
        const response = await fetch(page.data);
        if (!response.ok) throw new Error(`${page.data}: HTTP ${response.status}`);
        return response.text();
      })));
    } catch (error) {
      report(`data ${format.id}`, [error.message], '');
    }
  }
  await runPhaser(manifest, datas, animationFiles, metaTexts);
  try {
    await checkHostileNames();
  } catch (error) {
    report('hostile names', [String(error && error.stack || error)], '');
  }
  for (const sheet of SHEETS) {
    if (sheet.pixi && datas.has(sheet.id)) {
      try {
        await checkPixi(sheet, datas.get(sheet.id), manifest);
      } catch (error) {
        report(`pixi ${sheet.id}`, [String(error && error.stack || error)], '');
      }
    }
  }
  try {
    await checkPixiPremultiplied();
  } catch (error) {
    report('pixi premultiplied webp page', [String(error && error.stack || error)], '');
  }
  try {
    await checkPhaserPremultiplied();
  } catch (error) {
    report('phaser premultiplied webp page', [String(error && error.stack || error)], '');
  }
  if (!animationFiles) return;
  for (const check of [checkPixiAnimations, checkCssAnimations]) {
    try {
      await check(animationFiles);
    } catch (error) {
      report(check.name, [String(error && error.stack || error)], '');
    }
  }
}

main()
  .catch((error) => report('page', [String(error && error.stack || error)], ''))
  .finally(() => { window.engineCheck.done = true; });
