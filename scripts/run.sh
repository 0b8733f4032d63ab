#!/usr/bin/env bash
# Sets everything up, builds what playing needs (the game, its modules and the Resources tree)
# and runs it in a window. Extra arguments go to the game. The build folder and its options are
# the ones scripts/test.sh uses, so neither reconfigures the other.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
[ -f build/release/CMakeCache.txt ] || cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target skyrend_app skyrend_modules resources
exec build/release/bin/skyrend "$@"
