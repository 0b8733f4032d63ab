#!/usr/bin/env bash
# Builds the .deb from the release build and checks it without installing it: its dependencies
# resolve, its desktop entry and metainfo validate, and its program, unpacked into a temporary
# root and run with the build folder renamed away, draws the menu exactly as the build's does.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
args=(--headless --seed 7 --frames 151 --window 640x960)

work=$(mktemp -d)
away="build.away.$$"
restore() {
  if [ -d "$away" ]; then mv "$away" build; fi
  rm -rf "$work"
}
trap restore EXIT

rm -f "$build"/package/skyrend_*.deb
cmake --build "$build" --target package >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$build"/package/skyrend_*_amd64.deb)

echo "package: $(basename "$deb")"
dpkg-deb -x "$deb" "$work/root"
(cd "$(dirname "$deb")" && apt-get install --simulate -qq "./$(basename "$deb")" >"$work/apt.log" 2>&1) || {
  cat "$work/apt.log"; echo "package: its dependencies do not resolve"; exit 1; }
desktop-file-validate "$work"/root/usr/share/applications/*.desktop
appstreamcli validate --no-net --no-color "$work"/root/usr/share/metainfo/*.metainfo.xml >"$work/appstream.log" || {
  cat "$work/appstream.log"; exit 1; }

"$build/bin/skyrend" "${args[@]}" --profile-dir "$work/p1" --screenshot "150:$work/build.png" 2>"$work/build.log"
mv build "$away"
"$work/root/usr/games/skyrend" "${args[@]}" --profile-dir "$work/p2" --screenshot "150:$work/installed.png" \
  2>"$work/installed.log" || { cat "$work/installed.log"; exit 1; }
mv "$away" build
if grep -E "not found|cannot|unreadable" "$work/installed.log"; then
  echo "package: the unpacked program misses files"; exit 1
fi
cmp "$work/build.png" "$work/installed.png" || { echo "package: the unpacked program draws another menu"; exit 1; }
echo "package: unpacked program draws frame 150 like the build's"
