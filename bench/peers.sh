#!/usr/bin/env bash
# Times tessaly-cli beside ImageMagick, libvips and Pillow (at its default zlib level 6 and at
# level 9) on the same generated inputs, whole process, median of several runs after a warm-up,
# and prints the ratios, each command's user + system CPU time and peak resident memory, and the
# floors (a plain libpng decode and a raw zlib level-9 deflate). Export, resize and slice are
# timed on four kinds of image each (see EXPORT_KINDS and SLICE_KINDS). Then packs 1024 trimmed frames of varied sizes into an
# atlas beside free-tex-packer-core and maxrects-packer (Node), and prints each one's sheet area,
# occupancy, pages, page bytes, time, CPU time and peak memory, and the page bytes of a pixel-art
# set packed with an indexed and an RGBA page. Not part of the test run.
#
# Every run starts after a sync (slice and atlas runs from an empty output folder), so that no run
# pays for writing back the pages another one left dirty. tessaly-cli is timed as shipped: it
# syncs every file it writes to the disk before it exits. The peers do not (none of them calls
# fsync) and are timed that way.
#
#   bench/peers.sh            every comparison
#   bench/peers.sh atlas      the atlas comparison only
# (PEERS_RUNS=5, PEERS_JOBS=2, PEERS_WORK=build/peers by default; PEERS_CLI=FILE times that
# tessaly-cli instead of building a Release one in the work folder)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
PEERS="$ROOT/bench/peers"
WORK=${PEERS_WORK:-$ROOT/build/peers}
RUNS=${PEERS_RUNS:-5}
JOBS=${PEERS_JOBS:-2}
MODE=${1:-all}
case $MODE in
  all | atlas) ;;
  *)
    echo "usage: bench/peers.sh [all | atlas]" >&2
    exit 2
    ;;
esac

# A local wrapper may shadow the Debian programs; name them by their full path.
CONVERT=/usr/bin/convert
MONTAGE=/usr/bin/montage
VIPS=/usr/bin/vips
PYTHON=/usr/bin/python3  # Debian's python3-pil is installed for this interpreter
TIME=/usr/bin/time       # GNU time (Debian's "time"), for the peak resident memory
# The Node packers of the atlas comparison, at fixed versions, in the work folder.
NODE_PEERS=(free-tex-packer-core@0.3.9 maxrects-packer@2.7.4 pngjs@7.0.0)

install_peers() {
  local missing=()
  if [ "$MODE" = all ]; then
    [ -x "$CONVERT" ] && [ -x "$MONTAGE" ] || missing+=(imagemagick)
    [ -x "$VIPS" ] || missing+=(libvips-tools)
    "$PYTHON" -c "import PIL" 2>/dev/null || missing+=(python3-pil)
  fi
  command -v hyperfine >/dev/null || missing+=(hyperfine)
  [[ "$("$TIME" --version 2>&1)" == *GNU* ]] || missing+=(time)
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
  local package stale=0
  for package in "${NODE_PEERS[@]}"; do
    [ "$(node -p "require('$WORK/node/node_modules/${package%@*}/package.json').version" \
      2>/dev/null)" = "${package##*@}" ] || stale=1
  done
  if [ $stale = 1 ]; then
    echo "Installing ${NODE_PEERS[*]} in $WORK/node"
    mkdir -p "$WORK/node"
    npm install --prefix "$WORK/node" --no-save --no-audit --no-fund --loglevel=error \
      "${NODE_PEERS[@]}" >/dev/null
  fi
}

build_tools() {
  # Only what is not given: no tessaly-cli with PEERS_CLI, no data makers for the atlas alone.
  local targets=()
  [ -n "${PEERS_CLI:-}" ] || targets+=(tessaly-cli)
  [ "$MODE" = atlas ] || targets+=(tessaly_files)
  [ ${#targets[@]} -gt 0 ] || return 0
  cmake -S "$ROOT" -B "$WORK/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTESSALY_BUILD_GUI=OFF -DTESSALY_BUILD_TESTS=OFF >/dev/null
  cmake --build "$WORK/build" -j "$JOBS" --target "${targets[@]}" >/dev/null
  [ "$MODE" = all ] || return 0
  # The data maker needs the image files and raster layers only (listed highest layer first).
  c++ -O2 -std=c++20 -I "$ROOT/src" "$PEERS/make_data.cpp" "$WORK/build/libtessaly_files.a" \
    "$WORK/build/libtessaly_raster.a" -lpng -ljpeg -lz -o "$WORK/make_data"
  c++ -O2 -std=c++20 -I "$ROOT/src" "$PEERS/floors.cpp" "$WORK/build/libtessaly_files.a" \
    "$WORK/build/libtessaly_raster.a" -lpng -lz -pthread -o "$WORK/floors"
}

make_data() {
  if [ ! -f "$DATA/done" ] || [ ! -f "$DATA/sheet4096_cells.png" ]; then
    echo "Generating the inputs in $DATA"
    "$WORK/make_data" "$DATA"
    touch "$DATA/done"
  fi
  # Each 2048 image as a document of one 2048 x 2048 frame, for the export command.
  local kind
  for kind in $EXPORT_KINDS; do
    printf 'directory = %s/\nfile$ = %s\ncol = 1\nframe = 1\nwidth = 2048\nheight = 2048\ntype = 1\nFrameW = 2048\nFrameH = 2048\nshadow = 0\n' \
      "$DATA" "$(image_of "$kind")" >"$DATA/image2048_$kind.anf"
  done
}

# The kinds of image export, resize and slice are timed on (make_data.cpp draws them): the
# 2048 x 2048 image of smooth gradients with noise and the 4096 x 4096 sheet of soft sprites,
# then flat pixel art, photo-like noise with varying alpha, and cells of strong noise.
EXPORT_KINDS="gradient pixelart photo cells"
SLICE_KINDS="sprites pixelart photo cells"
image_of() {
  if [ "$1" = gradient ]; then echo "$DATA/image2048.png"; else echo "$DATA/image2048_$1.png"; fi
}
sheet_of() {
  if [ "$1" = sprites ]; then echo "$DATA/sheet4096.png"; else echo "$DATA/sheet4096_$1.png"; fi
}

make_atlas_data() {
  if [ ! -f "$DATA/atlas/done" ]; then
    echo "Generating the atlas frames in $DATA/atlas"
    "$PYTHON" "$PEERS/make_atlas_frames.py" "$DATA/atlas"
    touch "$DATA/atlas/done"
  fi
  if [ ! -f "$DATA/pixel_art/done" ]; then
    echo "Generating the pixel-art frames in $DATA/pixel_art"
    "$PYTHON" "$PEERS/make_pixel_art_frames.py" "$DATA/pixel_art"
    touch "$DATA/pixel_art/done"
  fi
}

# compare GROUP ENTRY... where each ENTRY is -n NAME [--prepare COMMAND] COMMAND
# Times the commands with hyperfine (no shell: arguments are split as a shell would split them),
# each run after its prepare command, "sync" when none is given, into RESULTS/GROUP.json; then
# runs each command once more, after the same prepare command, under GNU time for its peak
# resident memory, into RESULTS/GROUP.peak.json.
compare() {
  local group=$1 name prepare
  shift
  local timed=() peaks=()
  while [ $# -gt 0 ]; do
    if [ "$1" != -n ] || [ $# -lt 3 ]; then
      echo "compare $group: expected -n NAME [--prepare COMMAND] COMMAND at: $*" >&2
      exit 2
    fi
    name=$2
    shift 2
    prepare=sync
    if [ "$1" = --prepare ]; then
      [ $# -ge 3 ] || { echo "compare $group: $name has no command" >&2; exit 2; }
      prepare=$2
      shift 2
    fi
    # One --prepare per command: hyperfine pairs the n-th with the n-th command.
    timed+=(-n "$name" --prepare "$prepare" "$1")
    peaks+=("$name" "$prepare" "$1")
    shift
  done
  echo
  echo "=== $group"
  hyperfine -N --style basic --warmup 1 --runs "$RUNS" --export-json "$RESULTS/$group.json" \
    "${timed[@]}"
  "$PYTHON" "$PEERS/peak_memory.py" "$RESULTS/$group.peak.json" "${peaks[@]}"
}

# The prepare command of a run that writes into the folder DIR: the folder removed (and made
# again, empty, with "made", for the tools that need it to exist), then a sync, so that the
# removal's own writes are on the disk too before the run starts.
#   fresh DIR [made]
fresh() {
  local make=""
  [ "${2:-}" != made ] || make=" && mkdir -p $1"
  echo "sh -c 'rm -rf $1$make && sync'"
}

# Packs the pixel-art frames with tessaly-cli as the atlas frames are packed, its page written
# with --png auto (indexed) and --png rgba, into RESULTS/pixel_art.json: the page bytes of each.
compare_pixel_art() {
  local form bytes=()
  for form in auto rgba; do
    rm -rf "$OUT/pixel_art_$form" && mkdir -p "$OUT/pixel_art_$form"
    "$CLI" pack "$DATA/pixel_art" -o "$OUT/pixel_art_$form/sheet.png" --trim --layout maxrects \
      --padding 2 --format json-hash --data "$OUT/pixel_art_$form/sheet.json" --png "$form"
    bytes+=("$(stat -c %s "$OUT/pixel_art_$form/sheet.png")")
  done
  printf '{"frames": %d, "auto": %d, "rgba": %d}\n' \
    "$(ls "$DATA/pixel_art"/*.png | wc -l)" "${bytes[0]}" "${bytes[1]}" >"$RESULTS/pixel_art.json"
}

# Packs DATA/atlas with tessaly-cli and the Node packers, the same spacing of 2 pixels between
# frames for all (see the scripts for how each is asked), then measures the written sheets.
compare_atlas() {
  local frames="$DATA/atlas" node ours
  node=$(command -v node)
  export NODE_PATH="$WORK/node/node_modules"
  ours="--trim --layout maxrects --padding 2 --format json-hash --data $OUT/atlas_t/sheet.json"
  # Each starts from an empty output folder (the Node scripts make theirs).
  compare atlas \
    -n tessaly-cli --prepare "$(fresh "$OUT/atlas_t" made)" \
    "$CLI pack $frames -o $OUT/atlas_t/sheet.png $ours" \
    -n "free-tex-packer MaxRectsBin" --prepare "$(fresh "$OUT/atlas_fb")" \
    "$node $PEERS/atlas_free_tex_packer.js $frames $OUT/atlas_fb MaxRectsBin" \
    -n "free-tex-packer MaxRectsPacker Smart" --prepare "$(fresh "$OUT/atlas_fs")" \
    "$node $PEERS/atlas_free_tex_packer.js $frames $OUT/atlas_fs MaxRectsPacker Smart" \
    -n "maxrects-packer + pngjs" --prepare "$(fresh "$OUT/atlas_mr")" \
    "$node $PEERS/atlas_maxrects.js $frames $OUT/atlas_mr"
  "$PYTHON" "$PEERS/atlas_sheets.py" "$frames" "$RESULTS/atlas_sheets.json" 2 \
    "tessaly-cli=$OUT/atlas_t" "free-tex-packer MaxRectsBin=$OUT/atlas_fb" \
    "free-tex-packer MaxRectsPacker Smart=$OUT/atlas_fs" "maxrects-packer + pngjs=$OUT/atlas_mr"
}

mkdir -p "$WORK"
install_peers
build_tools
DATA="$WORK/data"
OUT="$WORK/out"
RESULTS="$WORK/results"
CLI=$(realpath "${PEERS_CLI:-$WORK/build/tessaly-cli}")
FLOORS="$WORK/floors"

if [ "$MODE" = atlas ]; then
  make_atlas_data
  rm -rf "$OUT"/atlas_* "$OUT"/pixel_art_* "$RESULTS"/atlas*.json "$RESULTS"/pixel_art.json
  mkdir -p "$OUT" "$RESULTS"
  compare_atlas
  compare_pixel_art
  "$PYTHON" "$PEERS/summarise.py" "$RESULTS" atlas
  exit 0
fi

make_data
make_atlas_data
rm -rf "$OUT" "$RESULTS"
mkdir -p "$OUT" "$RESULTS"

FRAMES=$(ls "$DATA"/frames/*.png | tr '\n' ' ')
FRAMES=${FRAMES% }
# ImageMagick: "-define png:compression-filter=0" lets libpng try every filter; filter None
# takes the two defines below. Pillow cannot be asked for filter None at all.
IM_PNG="-define png:compression-level=9 -define png:compression-filter=1 -define png:compression-strategy=0"
VIPS_PNG="[compression=9,filter=none]"
# Pillow at its default zlib level (6) and at the level the others are asked for (9), each its
# own entry: "pillow (level 6)", "pillow (level 9)".
PILLOW_LEVELS="6 9"

echo "Pillow is timed at its default zlib level 6 and at level 9. It cannot write row filter" \
  "None: its files use its own filter choice (see the filters below)."
echo "tessaly-cli syncs every file it writes to the disk before it exits; the peers do not, and" \
  "are timed that way. Every run starts after a sync."

pillow=()
for level in $PILLOW_LEVELS; do
  pillow+=(-n "pillow (level $level)"
    "$PYTHON $PEERS/pillow_pack.py $level $DATA/tiny/one.png $OUT/one_p$level.png")
done
compare startup \
  -n tessaly-cli "$CLI pack $DATA/tiny -o $OUT/one_t.png" \
  -n montage "$MONTAGE $DATA/tiny/one.png -background none -tile 16x -geometry +0+0 $IM_PNG $OUT/one_m.png" \
  -n convert "$CONVERT $DATA/tiny/one.png $IM_PNG $OUT/one_c.png" \
  -n vips "$VIPS copy $DATA/tiny/one.png $OUT/one_v.png$VIPS_PNG" \
  "${pillow[@]}" \
  -n floor-decode "$FLOORS decode $DATA/tiny/one.png"

pillow=()
for level in $PILLOW_LEVELS; do
  pillow+=(-n "pillow (level $level)"
    "$PYTHON $PEERS/pillow_pack.py $level $FRAMES $OUT/pack_p$level.png")
done
compare pack \
  -n tessaly-cli "$CLI pack $DATA/frames --per-line 16 -o $OUT/pack_t.png" \
  -n "montage" "$MONTAGE $FRAMES -background none -tile 16x -geometry +0+0 $IM_PNG PNG32:$OUT/pack_m.png" \
  -n "vips arrayjoin" "$VIPS arrayjoin '$FRAMES' $OUT/pack_v.png$VIPS_PNG --across 16" \
  "${pillow[@]}" \
  -n floor-decode "$FLOORS decode $FRAMES" \
  -n floor-deflate "$FLOORS deflate $DATA/pack1024.rgba 1024 1024"
echo "Filters written:"
"$PYTHON" "$PEERS/png_filters.py" "$OUT"/pack_*.png

echo
echo "Slice: tessaly-cli is timed as shipped, durable (its frames are synced to the disk before" \
  "it exits); the peers are timed without fsync (none of them calls it). Every run starts from" \
  "an empty output folder after a sync."
for kind in $SLICE_KINDS; do
  sheet=$(sheet_of "$kind")
  pillow=()
  for level in $PILLOW_LEVELS; do
    pillow+=(-n "pillow (level $level)" --prepare "$(fresh "$OUT/slice_p$level" made)"
      "$PYTHON $PEERS/pillow_slice.py $level $sheet $OUT/slice_p$level")
  done
  compare "slice_$kind" \
    -n tessaly-cli --prepare "$(fresh "$OUT/slice_t")" \
    "$CLI slice $sheet --frame 64x64 -o $OUT/slice_t" \
    -n "convert -crop" --prepare "$(fresh "$OUT/slice_c" made)" \
    "$CONVERT $sheet -crop 64x64 +repage $IM_PNG $OUT/slice_c/frame_%04d.png" \
    -n "vips dzsave" --prepare "$(fresh "$OUT/slice_v")" \
    "$VIPS dzsave $sheet $OUT/slice_v --layout google --tile-size 64 --overlap 0 --depth one --suffix .png$VIPS_PNG" \
    "${pillow[@]}" \
    -n floor-decode "$FLOORS decode $sheet"
  written="tessaly-cli $(ls "$OUT/slice_t" | wc -l), convert $(ls "$OUT/slice_c" | wc -l),"
  written+=" vips $(find "$OUT/slice_v" -name '*.png' | wc -l)"
  firsts=("$OUT/slice_t/frame_0000.png" "$OUT/slice_c/frame_0000.png" "$OUT/slice_v/0/0/0.png")
  for level in $PILLOW_LEVELS; do
    written+=", pillow (level $level) $(ls "$OUT/slice_p$level" | wc -l)"
    firsts+=("$OUT/slice_p$level/frame_0000.png")
  done
  echo "Files written: $written"
  echo "Filters written (first cell of each):"
  "$PYTHON" "$PEERS/png_filters.py" "${firsts[@]}"
done

for kind in $EXPORT_KINDS; do
  image=$(image_of "$kind")
  floor_deflate=()
  [ "$kind" != gradient ] || floor_deflate=(-n floor-deflate "$FLOORS deflate $DATA/image2048.rgba 2048 2048")
  compare "export_$kind" \
    -n tessaly-cli "$CLI export $DATA/image2048_$kind.anf -o $OUT/export_t_$kind.png" \
    -n convert "$CONVERT $image $IM_PNG PNG32:$OUT/export_c_$kind.png" \
    -n "vips copy" "$VIPS copy $image $OUT/export_v_$kind.png$VIPS_PNG" \
    -n floor-decode "$FLOORS decode $image" \
    "${floor_deflate[@]}"

  # Each size with all three: tessaly-cli, ImageMagick and libvips, the same Mitchell filter. The
  # vips scale is written out in full (3000 / 2048 = 1.46484375), so that it makes 3000 pixels too.
  for size in 1024 3000; do
    scale=$(awk "BEGIN{printf \"%.10g\", $size/2048}")
    compare "resize${size}_$kind" \
      -n tessaly-cli "$CLI export $DATA/image2048_$kind.anf -o $OUT/resize_t${size}_$kind.png --resize ${size}x$size" \
      -n "convert -filter Mitchell" \
      "$CONVERT $image -filter Mitchell -resize ${size}x$size! $IM_PNG PNG32:$OUT/resize_c${size}_$kind.png" \
      -n "vips resize mitchell" \
      "$VIPS resize $image $OUT/resize_v${size}_$kind.png$VIPS_PNG $scale --kernel mitchell"
  done
done
echo "Filters and sizes written:"
"$PYTHON" "$PEERS/png_filters.py" "$OUT"/export_*.png "$OUT"/resize_*.png

compare_atlas
compare_pixel_art

"$PYTHON" "$PEERS/summarise.py" "$RESULTS"
