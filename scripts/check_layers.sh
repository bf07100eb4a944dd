#!/usr/bin/env bash
# Fails when a file under src/ includes a header of a layer above its own or beside it. The
# layers, lowest first: raster, files, model, sheet, atlas, app (with app/commands), then the two
# front ends app/qt and cli, which may include every layer below app/qt but not each other.
set -euo pipefail
cd "$(dirname "$0")/.."

# The layer a path under src/ (or an include path) belongs to.
layer_of() {
  case $1 in
    app/qt/*) echo app/qt ;;
    *) echo "${1%%/*}" ;;
  esac
}

# The layers a file of layer $1 may include.
allowed() {
  case $1 in
    raster) echo raster ;;
    files) echo raster files ;;
    model) echo raster files model ;;
    sheet) echo raster files model sheet ;;
    atlas) echo raster files model sheet atlas ;;
    app) echo raster files model sheet atlas app ;;
    app/qt) echo raster files model sheet atlas app app/qt ;;
    cli) echo raster files model sheet atlas cli ;;
    *) echo "" ;;
  esac
}

status=0
while IFS=: read -r file line header; do
  from=$(layer_of "${file#src/}")
  to=$(layer_of "$header")
  if [[ " $(allowed "$from") " != *" $to "* ]]; then
    echo "$file:$line: $from may not include \"$header\" ($to)" >&2
    status=1
  fi
done < <(grep -rnoE '^#include "[^"]+"' src | sed -E 's/:#include "([^"]+)"$/:\1/')

if [[ $status -eq 0 ]]; then echo "Layers: every include runs downward."; fi
exit $status
