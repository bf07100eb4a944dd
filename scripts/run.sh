#!/usr/bin/env bash
# Installs what is missing, builds Tessaly and starts it from the repository root, where it finds
# its resource images (data/).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALY_BUILD_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target tessaly
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "Tessaly needs a graphical display, and none is available (DISPLAY and WAYLAND_DISPLAY are" >&2
  echo "unset). Start it on a desktop, or under Xvfb: xvfb-run scripts/run.sh" >&2
  exit 1
fi
exec build/release/tessaly "$@"
