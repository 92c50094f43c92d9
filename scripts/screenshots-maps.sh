#!/usr/bin/env bash
# Pictures of each map as the built-in player runs through it, to look at every map's scenery:
# a seeded headless run finds the frame each map's music starts, then windowed runs (under one
# Xvfb, side by side) save the frame some seconds into every map at each shape.
# Usage: scripts/screenshots-maps.sh PROGRAM OUT_DIR [SECONDS_INTO_MAP] [SHAPES]
#   SHAPES defaults to "1280x720 1080x1920"; the pictures are OUT_DIR/map<N>-<shape>.png.
set -euo pipefail
program=$(realpath "$1")
out=$(mkdir -p "$2" && realpath "$2")
into=${3:-12}
shapes=${4:-1280x720 1080x1920}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run=(--scene MainGame --autoplay --seed 1 --fixed-dt 0.016666667)
"$program" --headless "${run[@]}" --seconds 900 --data-dir "$work/trace" --trace "$work/run.jsonl" >/dev/null 2>&1
# "<map> <frame>" for the frame each map's loop is first asked for.
python3 - "$work/run.jsonl" >"$work/starts" <<'PY'
import json, sys

first = {}
for line in open(sys.argv[1]):
    e = json.loads(line)
    if e.get("event") == "music" and e.get("state") in ("play", "off") and e["clip"].startswith("music_map"):
        first.setdefault(e["clip"], e["frame"])
for clip in sorted(first):
    print(clip[len("music_map"):], first[clip])
PY
[ -s "$work/starts" ] || { echo "FAIL: the run played no map's music"; exit 1; }

# Every shot is one line: the frame, the shape and the picture's file.
while read -r map frame; do
  for shape in $shapes; do echo "$((frame + into * 60)) $shape $out/map$map-$shape.png"; done
done <"$work/starts" >"$work/shots"

export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export SDL_AUDIODRIVER=dummy
# shellcheck disable=SC2016 # expanded by the inner shell
xvfb-run -a -s "-screen 0 2400x2400x24 -nolisten tcp" bash -c '
  program=$1 work=$2; shift 2
  pids=()
  while read -r at shape file; do
    "$program" "$@" --window "$shape" --data-dir "$work/data-$at-$shape" --screenshot "$file" --at-frame "$at" \
      >/dev/null 2>"$work/$at-$shape.log" &
    pids+=($!)
  done <"$work/shots"
  for pid in "${pids[@]}"; do wait "$pid" || true; done
' shots "$program" "$work" "${run[@]}"

failed=0
while read -r at shape file; do
  if [ -s "$file" ]; then
    echo "frame $at at $shape: $file"
  else
    echo "FAIL: no picture of frame $at at $shape"
    cat "$work/$at-$shape.log" 2>/dev/null || true
    failed=1
  fi
done <"$work/shots"
exit $failed
