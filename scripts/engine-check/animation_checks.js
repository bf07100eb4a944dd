// Plays the animated document's export (see animation_fixture.py) in Phaser 3, PixiJS 8 and
// Chromium's CSS animations. Every check compares with the expectations the fixture wrote
// (anim/expected.json: each frame's rectangle, found on the sheet by its pixels, its duration,
// pivot and hitbox, and each tag's range, direction, repeat count and play order over one cycle),
// never with the data file under test. Uses report, sameRect and rectText of checks.js.
'use strict';

const ANIM = {
  expected: 'anim/expected.json',
  hash: { key: 'anim/hash', dir: 'out/anim-json-hash', data: 'anim.json' },
  aseprite: { key: 'anim/aseprite', dir: 'out/anim-aseprite', data: 'anim.json' },
  css: { dir: 'out/anim-css', data: 'anim.css' },
};

const closeTo = (a, b) => typeof a === 'number' && Math.abs(a - b) <= 1e-9;
const pointText = (p) => p && `${p.x},${p.y}`;
const sum = (list) => list.reduce((a, b) => a + b, 0);
// The CSS class of a name: a class attribute splits at blanks, so the data writes each as "-".
const cssClass = (name) => name.replace(/[ \t\n\f\r]/g, '-');

// The expectations and the two JSON files, fetched once.
async function loadAnimationFiles() {
  const fetchJson = async (url) => {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
    return JSON.parse(await response.text());
  };
  return {
    expected: await fetchJson(ANIM.expected),
    hash: await fetchJson(`${ANIM.hash.dir}/${ANIM.hash.data}`),
    aseprite: await fetchJson(`${ANIM.aseprite.dir}/${ANIM.aseprite.data}`),
  };
}

function preloadAnimations(load) {
  for (const sheet of [ANIM.hash, ANIM.aseprite]) {
    const png = `${sheet.dir}/anim.png`, json = `${sheet.dir}/${sheet.data}`;
    if (sheet === ANIM.aseprite) load.aseprite(sheet.key, png, json);
    else load.atlas(sheet.key, png, json);
  }
}

const cutRect = (f) => ({ x: f.cutX, y: f.cutY, w: f.cutWidth, h: f.cutHeight });

// The Aseprite file: its frame tags (name, range, direction, and for a tag that does not play
// for ever its repeat count as a string, Aseprite counting a ping-pong's plays one way at a time),
// its hitbox slice, and what createFromAseprite builds of it: per tag its frames in order (last to
// first for reverse), each found at its rectangle with its duration, and ping-pong as yoyo.
// Phaser reads no repeat count, so the data's own is checked above.
function checkAsepriteAnimations(scene, files) {
  const { frames, tags } = files.expected;
  const data = files.aseprite;
  const problems = [];
  const meta = data.meta || {};
  const frameTags = meta.frameTags || [];
  if (frameTags.length !== tags.length) problems.push(`${frameTags.length} frame tags, expected ${tags.length}`);
  for (const tag of tags) {
    const found = frameTags.find((t) => t.name === tag.name);
    const repeat = tag.repeat === 0 ? undefined : String(tag.repeat * (tag.direction === 'pingpong' ? 2 : 1));
    if (!found || found.from !== tag.from || found.to !== tag.to || found.direction !== tag.direction || found.repeat !== repeat) {
      problems.push(`frame tag ${JSON.stringify(found)}, expected "${tag.name}" ${tag.from}..${tag.to} ${tag.direction} repeat ${repeat}`);
    }
  }
  const slices = (meta.slices || []).filter((s) => s.name === 'hitbox');
  const keys = slices.length === 1 ? slices[0].keys : [];
  if (slices.length !== 1 || keys.length !== frames.length) problems.push(`${slices.length} hitbox slices with ${keys.length} keys`);
  for (const f of frames) {
    const key = keys.find((k) => k.frame === f.index);
    const pivot = { x: f.pivotPixels.x - f.hitbox.x, y: f.pivotPixels.y - f.hitbox.y };
    if (!key || !sameRect(key.bounds, f.hitbox) || key.pivot.x !== pivot.x || key.pivot.y !== pivot.y) {
      problems.push(`frame ${f.index}: hitbox slice key ${JSON.stringify(key)}, expected bounds ${rectText(f.hitbox)} pivot ${pointText(pivot)}`);
    }
  }

  const tex = scene.textures.get(ANIM.aseprite.key);
  const names = tex.getFrameNames().sort((a, b) => a - b);
  if (names.join() !== frames.map((f) => f.index).join()) problems.push(`texture frames ${names.join(' ')}`);
  const made = scene.anims.createFromAseprite(ANIM.aseprite.key);
  for (const tag of tags) {
    const anim = made.find((a) => a.key === tag.name);
    if (!anim) {
      problems.push(`no animation "${tag.name}" made (${made.map((a) => a.key).join(', ')})`);
      continue;
    }
    const range = frames.filter((f) => f.index >= tag.from && f.index <= tag.to);
    const order = tag.direction === 'reverse' ? range.reverse() : range;
    const got = anim.frames.map((af) => af.textureFrame);
    if (got.join() !== order.map((f) => f.index).join()) problems.push(`"${tag.name}": frames ${got.join(' ')}, expected ${order.map((f) => f.index).join(' ')}`);
    anim.frames.forEach((af, i) => {
      const want = order[i];
      if (!want) return;
      if (!sameRect(cutRect(af.frame), want.rect)) problems.push(`"${tag.name}" frame ${i}: at ${rectText(cutRect(af.frame))}, frame ${want.index} is at ${rectText(want.rect)}`);
      if (af.duration !== want.duration) problems.push(`"${tag.name}" frame ${i}: ${af.duration} ms, frame ${want.index} lasts ${want.duration}`);
    });
    if (anim.yoyo !== (tag.direction === 'pingpong')) problems.push(`"${tag.name}": yoyo ${anim.yoyo} for ${tag.direction}`);
    if (anim.duration !== sum(order.map((f) => f.duration))) problems.push(`"${tag.name}": lasts ${anim.duration} ms`);
    scene.anims.remove(tag.name);
  }
  const summary = tags.map((t) => `"${t.name}" ${t.direction}${t.direction === 'pingpong' ? ' as yoyo' : ''}`).join(', ');
  report('phaser aseprite animations', problems, `createFromAseprite builds ${summary}, frames by rectangle and duration; frame tags' repeat and hitbox slices as expected`);
}

// Plays an animation on a sprite for two cycles, stepping its clock by 1 ms, and compares the
// frame shown after each step with the frames that should show: each for its duration in turn.
function checkPlayback(scene, key, textureKey, expectedFrames, label, problems) {
  const cycle = sum(expectedFrames.map((f) => f.duration));
  const sprite = scene.add.sprite(0, 0, textureKey);
  sprite.play({ key, repeat: -1 });
  sprite.anims.update(0, 0);
  let shownWrong = 0, first = null;
  for (let t = 0; t < 2 * cycle; t++) {
    if (t > 0) sprite.anims.update(t, 1);
    let at = t % cycle, k = 0;
    while (at >= expectedFrames[k].duration) at -= expectedFrames[k++].duration;
    if (sprite.frame.name !== expectedFrames[k].name) {
      shownWrong++;
      first = first || `${t} ms: ${sprite.frame.name}, expected ${expectedFrames[k].name}`;
    }
  }
  if (shownWrong) problems.push(`${label}: played, ${shownWrong} of ${2 * cycle} ms show the wrong frame, first at ${first}`);
  sprite.destroy();
}

// The JSON hash with load.atlas: each frame once, at its rectangle, with its pivot as Phaser's
// custom pivot and as the origin of a sprite showing it, and its duration and hitbox; and
// anims.create from each "animations" list, with the data's durations, plays the tag's frames in
// play order for their durations.
function checkHashAnimations(scene, files) {
  const { frames, tags } = files.expected;
  const data = files.hash;
  const key = ANIM.hash.key;
  const problems = [];
  const tex = scene.textures.get(key);
  const names = Object.keys(data.frames || {}).sort();
  if (names.join() !== frames.map((f) => f.name).join()) problems.push(`frames ${names.join(' ')}`);
  if (tex.getFrameNames().sort().join() !== names.join()) problems.push(`Phaser's frames ${tex.getFrameNames().sort().join(' ')}`);
  for (const f of frames) {
    const entry = data.frames[f.name];
    if (!entry || !tex.has(f.name)) continue;
    const frame = tex.get(f.name);
    if (!sameRect(cutRect(frame), f.rect)) problems.push(`${f.name}: at ${rectText(cutRect(frame))}, expected ${rectText(f.rect)}`);
    if (!frame.customPivot || !closeTo(frame.pivotX, f.pivot.x) || !closeTo(frame.pivotY, f.pivot.y)) {
      problems.push(`${f.name}: Phaser's pivot ${frame.pivotX},${frame.pivotY}, expected ${pointText(f.pivot)}`);
    }
    const sprite = scene.add.sprite(0, 0, key, f.name);
    if (!closeTo(sprite.originX, f.pivot.x) || !closeTo(sprite.originY, f.pivot.y)) {
      problems.push(`${f.name}: a sprite's origin ${sprite.originX},${sprite.originY}, expected ${pointText(f.pivot)}`);
    }
    sprite.destroy();
    if (entry.duration !== f.duration) problems.push(`${f.name}: duration ${entry.duration}, expected ${f.duration}`);
    if (!entry.hitbox || !sameRect(entry.hitbox, f.hitbox)) problems.push(`${f.name}: hitbox ${JSON.stringify(entry.hitbox)}, expected ${rectText(f.hitbox)}`);
  }
  const lists = data.animations || {};
  if (Object.keys(lists).sort().join() !== tags.map((t) => t.name).sort().join()) problems.push(`animations ${Object.keys(lists).join(', ')}`);
  for (const tag of tags) {
    const list = lists[tag.name];
    if (!Array.isArray(list)) continue;
    const animKey = `${key}:${tag.name}`;
    const anim = scene.anims.create({
      key: animKey,
      frames: list.map((name) => ({ key, frame: name, duration: data.frames[name] && data.frames[name].duration })),
    });
    const want = tag.play.map((i) => frames[i]);
    const got = anim ? anim.frames.map((af) => `${af.textureFrame}/${af.duration}`) : [];
    if (got.join() !== want.map((f) => `${f.name}/${f.duration}`).join()) {
      problems.push(`"${tag.name}": frames ${got.join(' ')}, expected ${want.map((f) => `${f.name}/${f.duration}`).join(' ')}`);
    } else {
      checkPlayback(scene, animKey, key, want, `"${tag.name}"`, problems);
    }
    scene.anims.remove(animKey);
  }
  report('phaser json-hash animations', problems, `${frames.length} frames once, each at its rectangle with its pivot as a sprite's origin, its duration and hitbox; ${tags.map((t) => `"${t.name}"`).join(', ')} play their frames in order for their durations`);
}

function checkPhaserAnimations(scene, files) {
  for (const check of [checkAsepriteAnimations, checkHashAnimations]) {
    try {
      check(scene, files);
    } catch (error) {
      report(`phaser ${check.name}`, [String(error && error.stack || error)], '');
    }
  }
}

// PixiJS 8 parses the JSON hash: sheet.animations gives each tag's textures in play order, each
// at its frame's rectangle, and each frame's texture has the frame's pivot as default anchor.
async function checkPixiAnimations(files) {
  const { frames, tags } = files.expected;
  const problems = [];
  const texture = await PIXI.Assets.load(`${ANIM.hash.dir}/anim.png`);
  const sheet = new PIXI.Spritesheet(texture, files.hash);
  await sheet.parse();
  const rectOf = (t) => t && { x: t.frame.x, y: t.frame.y, w: t.frame.width, h: t.frame.height };
  for (const f of frames) {
    const t = sheet.textures[f.name];
    const anchor = t && t.defaultAnchor;
    if (!t || !sameRect(rectOf(t), f.rect)) problems.push(`${f.name}: texture at ${t && rectText(rectOf(t))}, expected ${rectText(f.rect)}`);
    if (!anchor || !closeTo(anchor.x, f.pivot.x) || !closeTo(anchor.y, f.pivot.y)) problems.push(`${f.name}: default anchor ${pointText(anchor)}, expected ${pointText(f.pivot)}`);
  }
  for (const tag of tags) {
    const list = sheet.animations[tag.name] || [];
    if (list.length !== tag.play.length) problems.push(`"${tag.name}": ${list.length} textures, expected ${tag.play.length}`);
    list.forEach((t, i) => {
      const want = frames[tag.play[i]];
      if (want && (t !== sheet.textures[want.name] || !sameRect(rectOf(t), want.rect))) {
        problems.push(`"${tag.name}" texture ${i}: at ${rectText(rectOf(t))}, expected ${want.name} at ${rectText(want.rect)}`);
      }
    });
  }
  report('pixi animations', problems, `${tags.map((t) => `"${t.name}" of ${t.play.length}`).join(', ')} textures in play order; every texture's default anchor is its pivot`);
}

// Chromium plays each tag's CSS animation: an element with the tag's class, its animation paused
// and set to chosen times (just after each frame starts, in its middle, just before it ends, over
// every play or two cycles of one that loops for ever, and after the last play), must show that
// frame: its size and background position, which the frame's own class must give too. A tag
// whose name holds a blank plays through a class with "-" in its place.
async function checkCssAnimations(files) {
  const { frames, tags } = files.expected;
  const problems = [];
  const link = document.createElement('link');
  link.rel = 'stylesheet';
  link.href = `${ANIM.css.dir}/${ANIM.css.data}`;
  await new Promise((resolve, reject) => {
    link.onload = resolve;
    link.onerror = () => reject(new Error(`${link.href} did not load`));
    document.head.appendChild(link);
  });
  const rules = new Map([...link.sheet.cssRules].filter((r) => r instanceof CSSStyleRule).map((r) => [r.selectorText, r]));
  const image = new URL(`${ANIM.css.dir}/anim.png`, document.baseURI).href;
  const look = (element) => {
    const style = getComputedStyle(element);
    return `${style.width} ${style.height} at ${style.backgroundPositionX} ${style.backgroundPositionY}`;
  };
  const want = (f) => `${f.rect.w}px ${f.rect.h}px at ${-f.rect.x}px ${-f.rect.y}px`;
  const element = (className) => {
    const e = document.createElement('div');
    e.className = className;
    document.body.appendChild(e);
    return e;
  };
  for (const f of frames) {
    const e = element(f.name.replace(/\.png$/, ''));
    if (look(e) !== want(f)) problems.push(`.${e.className} shows ${look(e)}, expected ${want(f)}`);
    e.remove();
  }
  let samples = 0;
  for (const tag of tags) {
    const className = cssClass(tag.name);
    if (!rules.has(`.${CSS.escape(className)}`)) {
      problems.push(`no rule for the class .${className} of "${tag.name}"`);
      continue;
    }
    const e = element(className);
    const playing = e.getAnimations();
    if (playing.length !== 1 || playing[0].animationName !== `play-${className}`) {
      problems.push(`"${tag.name}": the element plays ${playing.map((a) => a.animationName).join(', ') || 'nothing'}`);
      e.remove();
      continue;
    }
    const animation = playing[0];
    animation.pause();
    const played = tag.play.map((i) => frames[i]);
    const cycle = sum(played.map((f) => f.duration));
    const timing = animation.effect.getComputedTiming();
    const iterations = tag.repeat === 0 ? Infinity : tag.repeat;
    if (timing.duration !== cycle || timing.iterations !== iterations) {
      problems.push(`"${tag.name}": ${timing.iterations} plays of ${timing.duration} ms, expected ${iterations} of ${cycle}`);
    }
    if (getComputedStyle(e).backgroundImage !== `url("${image}")`) problems.push(`"${tag.name}": background ${getComputedStyle(e).backgroundImage}`);
    const times = [];
    for (let play = 0; play < (tag.repeat === 0 ? 2 : tag.repeat); play++) {
      let start = play * cycle;
      for (const f of played) {
        times.push([start + 0.5, f], [start + f.duration / 2, f], [start + f.duration - 0.5, f]);
        start += f.duration;
      }
    }
    if (tag.repeat > 0) times.push([tag.repeat * cycle + 100, played[played.length - 1]]);
    for (const [t, f] of times) {
      animation.currentTime = t;
      samples++;
      if (look(e) !== want(f)) problems.push(`"${tag.name}" at ${t} ms shows ${look(e)}, expected ${f.name}: ${want(f)}`);
    }
    e.remove();
  }
  report('css animations', problems, `each frame's class shows its rectangle; ${tags.map((t) => `.${cssClass(t.name)}`).join(', ')} show the right frame at ${samples} sampled times, each play and after the last`);
}
