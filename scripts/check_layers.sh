#!/usr/bin/env bash
# Fails on an include that crosses a layer the wrong way:
#   base <- core <- render, audio <- platform; the engine never includes the game;
#   SDL only in the backend sources; the game and the hosts include no SDL.
# The link-time half of the same rules is the layer-check libraries in engine/CMakeLists.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
complain() {
  echo "check_layers: $1" >&2
  status=1
}

# forbid FOLDER REGEX WHY: no source under FOLDER includes a path matching REGEX.
forbid() {
  local folder=$1 pattern=$2 why=$3 hits
  hits=$(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($pattern)" "$folder" || true)
  if [ -n "$hits" ]; then
    while IFS= read -r line; do complain "$line: $why"; done <<<"$hits"
  fi
}

forbid engine/base 'engine/(core|render|audio|platform)/' "base includes nothing above it"
forbid engine/core 'engine/(render|audio|platform)/' "core includes only base"
forbid engine/render 'engine/(audio|platform)/' "render includes only core and base"
forbid engine/audio 'engine/(render|platform)/' "audio includes only core and base"

# The engine includes engine headers by their engine/ path, never a game header.
for f in Classes/*.h; do
  forbid engine "$(basename "$f")\"" "the engine never includes the game"
done

# SDL: only the backends. The SDL headers may be named <SDL.h> or <SDL2/SDL.h>.
sdl='(SDL2/)?SDL[A-Za-z0-9_]*\.h'
backends='^engine/(render/Sdl[A-Za-z]*\.(cpp|h)|render/image/|render/font/|audio/mixer/|platform/(DesktopHost|DesktopInput|HeadlessHost|SdlLifetime|WindowIcon)\.cpp)'
hits=$(grep -rlE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]$sdl" engine Classes hosts || true)
for f in $hits; do
  [[ $f =~ $backends ]] || complain "$f includes SDL: only the engine's SDL backends may"
done

# The node API speaks no third-party types: a node describes itself through NodeDescription.
for f in engine/core/Node.h engine/core/NodeDescription.h; do
  if grep -n 'rapidjson\|SDL_\|pugi' "$f" >/dev/null; then complain "$f names a third-party type"; fi
done

if [ $status -eq 0 ]; then
  echo "check_layers: every include stays within its layer"
fi
exit $status
