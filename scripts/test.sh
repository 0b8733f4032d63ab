#!/usr/bin/env bash
# Sets everything up, then builds and runs every test in the normal, sanitizer and clang builds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)
echo "== include check"
scripts/check_layers.sh
echo "== format check"
scripts/check_format.sh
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

# ThreadSanitizer over the render tests and a drawn headless game (the picture workers). It needs
# vm.mmap_rnd_bits at 28 or less; as root it is lowered for the step and put back.
echo "== tsan"
tsan_bits=$(sysctl -n vm.mmap_rnd_bits 2>/dev/null || echo unknown)
tsan_run=yes
if [ "$tsan_bits" = unknown ]; then
  echo "== tsan SKIPPED: cannot read vm.mmap_rnd_bits, so ThreadSanitizer may not start"
  tsan_run=no
elif [ "$tsan_bits" -gt 28 ]; then
  if [ "$(id -u)" = 0 ] && sysctl -qw vm.mmap_rnd_bits=28 2>/dev/null; then
    trap 'sysctl -qw vm.mmap_rnd_bits='"$tsan_bits" EXIT
    echo "vm.mmap_rnd_bits lowered from $tsan_bits to 28 for this step"
  else
    echo "== tsan SKIPPED: vm.mmap_rnd_bits is $tsan_bits; ThreadSanitizer needs 28 or less (as root: sysctl -w vm.mmap_rnd_bits=28)"
    tsan_run=no
  fi
fi
if [ "$tsan_run" = yes ]; then
  cmake --preset tsan >/dev/null
  cmake --build --preset tsan -j "$jobs" --target render_tests skyrend_app resources
  export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp halt_on_error=1 exitcode=66"
  build/tsan/tests/render_tests --gtest_brief=1
  tsan_dir=$(mktemp -d)
  for tsan_game in "--frames 600" "--scene battle --autoplay --seed 3 --frames 600"; do
    echo "-- skyrend --headless $tsan_game"
    # shellcheck disable=SC2086
    build/tsan/bin/skyrend --headless $tsan_game --profile-dir "$tsan_dir/profile" >"$tsan_dir/log" 2>&1 ||
      { tail -n 80 "$tsan_dir/log"; exit 1; }
  done
  rm -rf "$tsan_dir"
  unset TSAN_OPTIONS
fi

# Last, so a finding in the fuzzers never hides the tests' results.
echo "== fuzz build"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
echo "== fuzz"
scripts/fuzz.sh "${SKYREND_FUZZ_SECONDS:-20}"
