#!/bin/sh
# Measures the built music and a mixed 3-minute battle against their targets.
# Usage: scripts/measure_sound.sh [BUILD_DIR]   (default build/release, after a build)
set -eu
build=${1:-build/release}
sfxgen="$build/tools/sfxgen/sfxgen"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

lufs() { ffmpeg -nostats -hide_banner -i "$1" -af "$2" -f null - 2>&1 | awk '/^ +I:/ { v = $2 } END { print v }'; }

for name in "Star_Chaser" "Orbital Colossus_0"; do
  mp3="$build/Resources/$name.mp3"
  ffmpeg -v error -i "$mp3" -c:a pcm_s16le "$tmp/$name.wav"
  "$sfxgen" --measure "$tmp/$name.wav"
  full=$(lufs "$mp3" ebur128)
  phone=$(lufs "$mp3" highpass=f=300:poles=2,ebur128)
  echo "  ffmpeg ebur128: $full LUFS; through highpass=f=300 (2-pole Butterworth): $phone LUFS"
done

"$build/tools/mixcheck/mixcheck" --seconds 180 --seed 21 --out "$tmp/mix.wav" 2>/dev/null
echo "  ffmpeg ebur128 of the mix: $(lufs "$tmp/mix.wav" ebur128) LUFS"
sox "$tmp/mix.wav" -n stats 2>&1 | grep -E "Pk lev|RMS lev"
