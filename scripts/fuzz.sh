#!/usr/bin/env bash
# Builds every libFuzzer target (fuzz/*_fuzzer.cpp) with clang in build/fuzz and runs each for a
# share of a bounded time.
#   scripts/fuzz.sh          60 seconds in all
#   scripts/fuzz.sh 600      600 seconds in all
# Exits non-zero when a fuzzer finds a crash; the input is left in build/fuzz/artifacts/. Copy it
# to fuzz/regressions/<name>/ (the fuzzer's name without "_fuzzer") so the tests replay it.
set -euo pipefail
cd "$(dirname "$0")/.."
total_seconds=${1:-60}

fuzzers=()
for source in fuzz/*_fuzzer.cpp; do
  name=$(basename "$source" _fuzzer.cpp)
  fuzzers+=("$name")
done

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTESSALY_BUILD_FUZZ=ON -DTESSALY_BUILD_TESTS=OFF -DTESSALY_BUILD_GUI=OFF >/dev/null
cmake --build build/fuzz -j "${FUZZ_BUILD_JOBS:-2}" --target "${fuzzers[@]/%/_fuzzer}"

seconds_each=$(( total_seconds / ${#fuzzers[@]} ))
(( seconds_each > 0 )) || seconds_each=1
mkdir -p build/fuzz/artifacts
for name in "${fuzzers[@]}"; do
  # New inputs go to a work copy of the seeds, so the repository's corpus stays as committed.
  work=build/fuzz/corpus/$name
  mkdir -p "$work" fuzz/corpus/"$name" fuzz/regressions/"$name"
  cp -n fuzz/corpus/"$name"/* "$work"/ 2>/dev/null || true
  echo "Fuzzing $name for $seconds_each s"
  build/fuzz/fuzz/"$name"_fuzzer "$work" fuzz/regressions/"$name" \
    -max_total_time="$seconds_each" -max_len=65536 -rss_limit_mb=2048 \
    -artifact_prefix=build/fuzz/artifacts/"$name"- -print_final_stats=1
done
echo "No crash found."
