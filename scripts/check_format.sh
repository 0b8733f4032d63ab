#!/usr/bin/env bash
# Fails when a tracked C++ file does not follow .clang-format (clang-format -i FILE fixes it).
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! out=$(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 25 clang-format --dry-run -Werror 2>&1); then
  echo "$out" | grep -E '^[^ ].*: error:' | cut -d: -f1 | sort -u | sed 's/^/check_format: not formatted: /' >&2
  exit 1
fi
echo "check_format: ${#files[@]} files follow .clang-format"
