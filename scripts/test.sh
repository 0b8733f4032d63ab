#!/usr/bin/env bash
# Sets everything up, then builds and runs every test in the normal and the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)
for preset in release asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
# Last, so a finding in the fuzzers never hides the tests' results.
echo "== fuzz build"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
echo "== fuzz"
scripts/fuzz.sh "${SKYREND_FUZZ_SECONDS:-20}"
