#!/usr/bin/env bash
# Proves that the atlas files tessaly-cli writes load correctly in real game engines. Generates a
# fixed set of frames, packs them in several ways (trimmed, extruded, deduplicated, multipack,
# plain grid), then loads the json-hash, json-array and aseprite sheets in Phaser 3 and PixiJS v8
# (headless Chromium) and the godot3 ones in Godot 3 (headless server) and compares what each engine made
# of them with the data and with the source frames, pixel by pixel where the browser can draw
# them. The libgdx and css files of those packs are only checked for naming their sheet. The unity
# and starling files of the trimmed and multipack packs are loaded in Phaser (load.unityAtlas,
# load.atlasXML) and every frame drawn and compared with its source; their cocos2d files are read
# with Python's plistlib as cocos2d-x reads them (no Cocos engine is at hand) and every frame cut
# from its page compared likewise (sheet_data_check.py).
# Then an animated document (animation_fixture.py: an image series with three tags, a saved delay
# and frames' own durations, pivots and hitboxes) is exported in json-hash, aseprite, godot3,
# godot, libgdx and css, and each is played or read against the values the fixture set: Phaser
# (createFromAseprite; load.atlas and anims.create, played), PixiJS (Spritesheet.animations and
# anchors), Godot 3, Chromium's CSS animations sampled over time, and, as Debian 12 has neither
# Godot 4 nor libGDX, readers of their text grammars (godot4_check.py, libgdx_check.py).
# Packs with lossless WebP pages are loaded as the PNG ones are (Phaser, PixiJS, Godot 3), and a
# premultiplied WebP page of frames of partial alpha is drawn by PixiJS in its premultiplied alpha
# mode and by Phaser's WebGL renderer with the page uploaded as README tells, and compared with the
# frames; the libGDX reader must read "pma: true" from a premultiplied
# export. Last, Pillow (Debian's, for Debian's python3) decodes a sheet whose image data spans
# several deflate blocks.
#   scripts/engine-check.sh [CLI]   CLI: the command line to check, build/test/tessaly-cli by default
# Installs what is missing: Chromium, the Godot 3 server and Pillow from Debian, the engines from npm into
# ENGINE_CHECK_WORK (build/engine-check by default, which also holds the frames and the sheets).
# Prints one line per check; exits 1 when a check fails or a tool breaks.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
cli=$(realpath -m "${1:-$repo/build/test/tessaly-cli}")
work=$(cd "$repo" && realpath -m "${ENGINE_CHECK_WORK:-build/engine-check}")
here=$repo/scripts/engine-check
chromium=/usr/bin/chromium
godot=/usr/bin/godot3-server
npm_packages=(phaser@3.90.0 pixi.js@8.23.0 puppeteer-core@26.1.0)

source "$repo/scripts/check-helpers.sh"

# --- What the check needs -----------------------------------------------------------------------

npm_ready() {
  local wanted version
  for wanted in "${npm_packages[@]}"; do
    version=$(node -p "require(process.argv[1]).version" "$work/node_modules/${wanted%@*}/package.json" 2>/dev/null) || return 1
    [[ $version == "${wanted##*@}" ]] || return 1
  done
}

apt_install chromium godot3-server python3 python3-pil python3-yaml
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then apt_install nodejs npm; fi
mkdir -p "$work"
if ! npm_ready; then
  echo "Installing: ${npm_packages[*]}"
  if ! npm install --no-audit --no-fund --save-exact --prefix "$work" "${npm_packages[@]}" >"$work/npm.log" 2>&1; then
    cat "$work/npm.log" >&2
    exit 1
  fi
fi

if [[ ! -x $cli ]]; then
  echo "FAIL no command line at $cli (build it first)"
  exit 1
fi
if ! "$cli" pack --help 2>&1 | grep -q -- --layout; then
  echo "FAIL $cli pack has no --layout option"
  exit 1
fi

# --- Frames and sheets --------------------------------------------------------------------------

run=$work/run
rm -rf "$run"
mkdir -p "$run/out"
python3 "$here/make_frames.py" "$run/frames" "$run/manifest.json"
log=$run/pack.log

# pack NAME DIR STEM ARGS...: packs the frames (those of the folder $frames) into
# out/DIR/STEM.png with the given options.
packs=0
frames=$run/frames
pack() {
  local name=$1 dir=$run/out/$2 stem=$3 status=0
  shift 3
  mkdir -p "$dir"
  (cd "$dir" && "$cli" pack "$frames" -o "$stem.png" "$@") >"$log" 2>&1 || status=$?
  if ((status != 0)); then
    fail "pack $name: exit status $status (pack FRAMES -o $stem.png $*)"
    indent "$log"
    return 0
  fi
  packs=$((packs + 1))
}
trim=(--layout maxrects --trim --padding 2)
multi=(--layout maxrects --trim --max-size 64 --multipack)
pack "json-hash trim" trim-hash trim "${trim[@]}" --format json-hash --data trim.json
pack "json-hash trim, again" again trim "${trim[@]}" --format json-hash --data trim.json
pack "json-array trim" trim-array trim "${trim[@]}" --format json-array --data trim.json
pack "aseprite trim" trim-aseprite trim "${trim[@]}" --format aseprite --data trim.json
pack "godot3 trim" trim-godot trim "${trim[@]}" --format godot3 --data trim.tres
pack "libgdx trim" trim-libgdx trim "${trim[@]}" --format libgdx --data trim.atlas
pack "css" css plain --layout maxrects --padding 2 --format css --data plain.css
pack "json-hash extrude" extrude extrude "${trim[@]}" --extrude 2 --format json-hash --data extrude.json
pack "json-hash dedupe" dedupe dedupe "${trim[@]}" --dedupe --format json-hash --data dedupe.json
pack "json-hash multipack" multi-hash multi "${multi[@]}" --format json-hash --data multi.json
pack "godot3 multipack" multi-godot multi "${multi[@]}" --format godot3 --data multi.tres
# Unity, Starling and cocos2d: one file a page, numbered as the pages (multi-0.png.meta, ...).
for entry in unity:png.meta starling:xml cocos2d:plist; do
  pack "${entry%%:*} trim" "trim-${entry%%:*}" trim "${trim[@]}" --format "${entry%%:*}" --data "trim.${entry##*:}"
  pack "${entry%%:*} multipack" "multi-${entry%%:*}" multi "${multi[@]}" --format "${entry%%:*}" \
    --data "multi.${entry##*:}"
done
pack "json-hash grid" grid grid --format json-hash --data grid.json
# The same packs with lossless WebP pages, which the engines must load as they load PNG ones.
pack "json-hash trim, webp" trim-webp trim "${trim[@]}" --image webp --format json-hash --data trim.json
pack "godot3 trim, webp" trim-godot-webp trim "${trim[@]}" --image webp --format godot3 --data trim.tres
pack "json-hash multipack, webp" multi-webp multi "${multi[@]}" --image webp --format json-hash --data multi.json
# Frames of partial alpha on a premultiplied WebP page, which PixiJS draws in its premultiplied
# alpha mode.
python3 "$here/alpha_frames.py" "$run/alpha" "$run/alpha.json"
frames=$run/alpha
pack "json-hash premultiplied, webp" pma pma --layout maxrects --padding 2 --premultiply --image webp \
  --format json-hash --data pma.json
frames=$run/frames
# Two scales from one packing: var@2x.png at scale 2 (every pixel a 2 x 2 block), var.png at 1.
pack "json-hash variants" variants var "${trim[@]}" --variants 2:@2x,1: --format json-hash --data var.json
# Frames under file names that the formats must escape or convert, packed as CSS and as a JSON
# hash into a sheet whose name a URL must escape; the browser reads both back.
python3 "$here/hostile_names.py" "$run/frames" "$run/names" "$run/hostile-names.json"
frames=$run/names
pack "css of hostile names" names "names sheet#%1" --names source --format css --data names.css
pack "json-hash of hostile names" names "names sheet#%1" --names source --format json-hash \
  --data names.json
pack "unity of hostile names" names-unity "names sheet#%1" --names source --format unity \
  --data "names sheet#%1.png.meta"
pack "starling of hostile names" names-starling "names sheet#%1" --names source --format starling \
  --data names.xml
pack "cocos2d of hostile names" names-cocos2d "names sheet#%1" --names source --format cocos2d \
  --data names.plist
frames=$run/frames
((packs > 0)) && ok "pack: $packs runs of tessaly-cli pack"

# same_files LABEL FILE...: every FILE has the bytes of the first.
same_files() {
  local label=$1 first=$2 file differ=()
  shift 2
  for file in "$@"; do
    cmp -s "$first" "$file" || differ+=("${file#"$run/out/"}")
  done
  if ((${#differ[@]})); then
    fail "$label: ${differ[*]} differ from ${first#"$run/out/"}"
  else
    ok "$label"
  fi
}
out=$run/out
same_files "same trim.png from the json-hash, json-array, aseprite, godot3, libgdx, unity, starling and cocos2d runs" \
  "$out/trim-hash/trim.png" "$out/trim-array/trim.png" "$out/trim-aseprite/trim.png" "$out/trim-godot/trim.png" \
  "$out/trim-libgdx/trim.png" "$out"/trim-{unity,starling,cocos2d}/trim.png
same_files "deterministic: a second identical run writes the same trim.png" "$out/trim-hash/trim.png" "$out/again/trim.png"
same_files "deterministic: a second identical run writes the same trim.json" "$out/trim-hash/trim.json" "$out/again/trim.json"

pages=$(find "$out/multi-hash" -name 'multi-*.png' | wc -l)
page_list=()
for ((p = 0; p < pages; p++)); do page_list+=("multi-$p.png"); done
if ((pages < 2)) || [[ -e $out/multi-hash/multi.png ]]; then
  fail "multipack: $pages numbered pages ($(cd "$out/multi-hash" && echo *.png)), expected at least multi-0.png and multi-1.png"
else
  differ=()
  for page in "${page_list[@]}"; do cmp -s "$out/multi-hash/$page" "$out/multi-godot/$page" || differ+=("$page"); done
  if ((${#differ[@]})); then
    fail "multipack: ${differ[*]} differ between the json-hash and godot3 runs"
  else
    ok "multipack: ${page_list[*]}, the same from the json-hash and godot3 runs"
  fi
  # One data file a page, named as the pages are, and the pages the same as json-hash's.
  for entry in unity:png.meta starling:xml cocos2d:plist; do
    dir=$out/multi-${entry%%:*} missing=()
    for ((p = 0; p < pages; p++)); do
      [[ -s $dir/multi-$p.${entry##*:} ]] || missing+=("multi-$p.${entry##*:}")
      cmp -s "$out/multi-hash/multi-$p.png" "$dir/multi-$p.png" || missing+=("multi-$p.png (differs)")
    done
    [[ -e $dir/multi.${entry##*:} || -e $dir/multi-$pages.${entry##*:} ]] && missing+=("an unnumbered or extra file")
    if ((${#missing[@]})); then
      fail "${entry%%:*} multipack: ${missing[*]}"
    else
      ok "${entry%%:*} multipack: one file a page, multi-0.${entry##*:} .. multi-$((pages - 1)).${entry##*:}"
    fi
  done
fi

# The packs' libGDX and CSS files only need to exist and name their sheet (those of the animated
# document below are read and played).
for file in trim-libgdx/trim.atlas:trim.png css/plain.css:plain.png; do
  path=$out/${file%%:*}
  if [[ -s $path ]] && grep -q "${file##*:}" "$path"; then
    ok "${file%%:*} written, naming ${file##*:}"
  else
    fail "${file%%:*} missing, empty or not naming ${file##*:}"
  fi
done

# --- The animated document ----------------------------------------------------------------------

# A document of an image series (frames of unequal sizes) with three tags, a saved delay and some
# frames' own durations, pivots and hitboxes, written by animation_fixture.py; exported in every
# format that carries animations, each into a folder of its own as anim.png and its data file. The
# expectations the engines are held to come from the fixture's tables, with each frame's place on
# the sheet found by its pixels.
python3 "$here/animation_fixture.py" write "$run/anim"
exports=0
for entry in json-hash:json aseprite:json godot3:tres godot:tres libgdx:atlas css:css libgdx-pma:atlas; do
  format=${entry%%:*}
  dir=$out/anim-$format
  options=()
  [[ $format == *-pma ]] && options=(--premultiply) && format=${format%-pma}
  mkdir -p "$dir"
  if (cd "$dir" && "$cli" export "$run/anim/hero.anf" -o anim.png --format "$format" --data "anim.${entry##*:}" "${options[@]}") \
    >"$log" 2>&1 && [[ ! -s $log ]]; then
    exports=$((exports + 1))
  else
    fail "export of the animated document as $format: failed or warned"
    indent "$log"
  fi
done
((exports > 0)) && ok "export: the animated document in $exports formats"
same_files "same anim.png from every format's export of the animated document" "$out/anim-json-hash/anim.png" \
  "$out"/anim-{aseprite,godot3,godot,libgdx,css}/anim.png
check "animated document: every frame found once, whole, on the exported sheet" \
  /usr/bin/python3 "$here/animation_fixture.py" expect "$out/anim-json-hash/anim.png" "$run/anim/expected.json"

# --- Engines ------------------------------------------------------------------------------------

# engine NAME COMMAND...: runs an engine's checks, which print their own ok/FAIL lines, and
# counts those lines. The engine's exit status and its closing line must agree with them.
engine() {
  local name=$1 status=0 oks fails
  shift
  "$@" >"$run/$name.out" 2>"$run/$name.err" || status=$?
  grep -E '^(ok  |FAIL|     )' "$run/$name.out" || true
  oks=$(grep -c '^ok  ' "$run/$name.out" || true)
  fails=$(grep -c '^FAIL' "$run/$name.out" || true)
  passed=$((passed + oks))
  failed=$((failed + fails))
  if ((status != 0 && fails == 0)) || ((oks + fails == 0)); then
    fail "$name: exit status $status after $oks checks"
    grep -hvE '^(ok  |FAIL|     )' "$run/$name.out" "$run/$name.err" | grep -v -e 'locale' -e 'At: core/translation' |
      tail -n 20 | indent || true
  elif ((status == 0 && fails > 0)); then
    fail "$name: exit status 0 despite failed checks"
  fi
}

engine browser timeout 120 node "$here/browser.js" "$run" "$work" "$chromium"

project=$run/godot
mkdir -p "$project"
: >"$project/project.godot"
cp "$here/check.gd" "$out/trim-godot/trim.tres" "$out/trim-godot/trim.png" "$out/trim-hash/trim.json" \
  "$out/multi-godot/multi.tres" "$out/multi-hash/multi.json" "$project/" 2>/dev/null || true
cp "$out"/multi-godot/multi-*.png "$project/" 2>/dev/null || true
cp "$out/anim-godot3/anim.tres" "$out/anim-godot3/anim.png" "$project/" 2>/dev/null || true
cp "$run/anim/expected.json" "$project/anim-expected.json" 2>/dev/null || true
engine godot timeout 30 "$godot" --path "$project" --script check.gd
grep -q '^godot done: ' "$run/godot.out" || fail "godot: the check script did not finish"

# Godot 3 reading the same SpriteFrames with its page a WebP.
project=$run/godot-webp
mkdir -p "$project"
: >"$project/project.godot"
cp "$here/check.gd" "$out/trim-godot-webp/trim.tres" "$out/trim-godot-webp/trim.webp" "$out/trim-webp/trim.json" \
  "$project/" 2>/dev/null || true
engine godot-webp timeout 30 "$godot" --path "$project" --script check.gd --webp-page
grep -q '^godot done: ' "$run/godot-webp.out" || fail "godot: the WebP check script did not finish"

# Godot 4 and libGDX, which no Debian package brings, through readers of their text grammars.
engine godot4 python3 "$here/godot4_check.py" "$run/anim/expected.json" "$out/anim-godot/anim.tres" anim.png
engine libgdx python3 "$here/libgdx_check.py" "$run/anim/expected.json" "$out/anim-libgdx/anim.atlas" anim.png
engine libgdx-pma python3 "$here/libgdx_check.py" "$run/anim/expected.json" "$out/anim-libgdx-pma/anim.atlas" anim.png pma

# cocos2d lists read as SpriteFrameCache reads them, every frame compared with its source; the
# hostile names read back from the Unity, Starling and cocos2d files by YAML, XML and plist readers.
engine sheet-data /usr/bin/python3 "$here/sheet_data_check.py" "$run"

# The PNG writer's output read by another decoder than libpng.
engine pillow /usr/bin/python3 "$here/pillow_check.py" "$cli" "$run"

echo "engine-check: $passed passed, $failed failed"
((failed == 0))
