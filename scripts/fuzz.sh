#!/usr/bin/env bash
# Runs the fuzzers of the fuzz preset: every regression input once, then each harness for a
# bounded time from its seed corpus. Ends with one summary line per failure (harness, input or
# crash file, first sanitizer or invariant line, the first frames in our code) and exit status 1.
#   scripts/fuzz.sh [SECONDS_EACH [HARNESS...]]     (build first: cmake --preset fuzz && cmake --build --preset fuzz)
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-25}
shift $(( $# > 0 ? 1 : 0 ))
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=(tables profile atlas armature replay picture command_line)
bin=build/fuzz/fuzzers
runs=build/fuzz/runs
opts=(-rss_limit_mb=2560 -timeout=20)
# The profile and table harnesses write and fsync files on every input: keep them in memory, in a
# folder that goes at the end even when a harness crashed before cleaning up.
shm=/dev/shm
[ -d "$shm" ] && [ -w "$shm" ] || shm=${TMPDIR:-/tmp}
export TMPDIR=$(mktemp -d "$shm/skyrend-fuzz.XXXXXX")
trap 'rm -rf "$TMPDIR"' EXIT
failures=()

# The lines that say what went wrong, from a harness's log.
explain() {
  local what where
  what=$(grep -m1 -E "invariant broken|runtime error:|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|^SUMMARY:|Deadly signal" "$1" | cut -c1-200)
  where=$(grep -E "^ +#[0-9]+ .* (/[^ ]*)?/(engine|Classes|assets|fuzz)/" "$1" | grep -v -E "/fuzz/(FuzzSupport|[a-z_]+_fuzzer)\.cpp" |
          head -3 | sed -E 's/^ +#[0-9]+ 0x[0-9a-f]+ in //; s#[^ ]*/((engine|Classes|assets)/)#\1#' | paste -sd ';' -)
  [ -z "$where" ] && where=$(grep -E "^ +#[0-9]+ 0x[0-9a-f]+ in " "$1" | grep -v -E " in (fuzzer::|__|abort|raise|sky::fuzz::fail)" |
                             head -1 | sed -E 's/^ +#[0-9]+ 0x[0-9a-f]+ in //' | cut -c1-160)
  echo "${what:-no sanitizer line (see the log)}${where:+ | at $where}"
}

for h in "${harnesses[@]}"; do
  exe=$bin/fuzz_$h
  if [ ! -x "$exe" ]; then
    failures+=("$h: $exe is not built")
    continue
  fi
  mkdir -p "$runs/$h/corpus" "$runs/$h/crashes"
  failed=0
  for input in fuzz/regressions/"$h"/*; do
    [ -f "$input" ] || continue
    log="$runs/$h/regression-$(basename "$input").log"
    if ! timeout 300 "$exe" "${opts[@]}" "$input" >"$log" 2>&1; then
      failures+=("$h: regression input $input: $(explain "$log") [log: $log]")
      failed=$((failed + 1))
    fi
  done
  log="$runs/$h/fuzz.log"
  timeout $((seconds + 300)) "$exe" "${opts[@]}" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$runs/$h/crashes/" "$runs/$h/corpus" "fuzz/corpus/$h" >"$log" 2>&1
  status=$?
  execs=$(grep -m1 -oE "stat::number_of_executed_units: *[0-9]+" "$log" | grep -oE "[0-9]+$")
  if [ $status -ne 0 ]; then
    found=$(ls -t "$runs/$h/crashes" 2>/dev/null | head -1)
    failures+=("$h: fuzzing found ${found:+$runs/$h/crashes/$found}: $(explain "$log") [log: $log]")
    failed=$((failed + 1))
  fi
  echo "fuzz $h: ${execs:-?} runs in ${seconds} s, $(ls fuzz/regressions/"$h" 2>/dev/null | wc -l) regression inputs, $failed failure(s)"
done

if [ ${#failures[@]} -gt 0 ]; then
  echo "== fuzz failures (${#failures[@]})"
  printf '  %s\n' "${failures[@]}"
  exit 1
fi
echo "== fuzz: no failures"
