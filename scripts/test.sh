#!/usr/bin/env bash
# Installs what is missing, checks that every include runs down the layers, builds with warnings
# as errors and runs every test; then builds and runs the tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer (leaks included), and runs every fuzz target for a bounded time. The
# atlas files are loaded in Phaser, PixiJS and Godot after the first build's tests, and its
# installation and Debian package are checked.
#   scripts/test.sh           all of it
#   scripts/test.sh --quick   the plain build, its tests, the engine and install checks only
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check_layers.sh

jobs=$(nproc)
run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DTESSALY_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

# The benchmarks are built (not run) so they keep compiling.
run_suite build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSALY_BUILD_BENCH=ON
# The atlas files, loaded by the engines they are written for.
scripts/engine-check.sh build/test/tessaly-cli
# The installed programs, the desktop files and the Debian package.
scripts/install-check.sh build/test
if [[ "${1:-}" != "--quick" ]]; then
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  run_suite build/sanitize -DCMAKE_BUILD_TYPE=Debug -DTESSALY_SANITIZE=ON
  scripts/fuzz.sh 90
fi
echo "All tests passed."
