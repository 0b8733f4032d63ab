#!/usr/bin/env bash
# Sets everything up, then builds and runs every test in the normal, sanitizer and clang builds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)
echo "== include check"
scripts/check_layers.sh
# release and asan build with GCC, clang with clang; each treats warnings as errors.
for preset in release asan clang; do
  cmake --preset "$preset" >/dev/null
  cache="build/$preset/CMakeCache.txt"
  cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$cache")
  werror=$(grep -q '^SKYREND_WERROR:BOOL=ON' "$cache" && echo ", -Werror" || true)
  echo "== $preset build ($("$cxx" --version | head -1)$werror)"
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
  if [ "$preset" = release ]; then
    echo "== package"
    scripts/check-package.sh
  fi
done
# Last, so a finding in the fuzzers never hides the tests' results.
echo "== fuzz build"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
echo "== fuzz"
scripts/fuzz.sh "${SKYREND_FUZZ_SECONDS:-20}"
