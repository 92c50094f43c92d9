#!/usr/bin/env bash
# Four seeded headless runs whose traces a reshaping of the code must leave as they are:
#   autoplay   the built-in player from a fresh data folder to the winner (seed 1)
#   losing     a run that loses its lives, lets the revive offer run out and ends at game over
#   start-loop the start scene's whole loop (tests/scripts/start_loop_test.sh), both launches
#   editor     the level editor driven by scripted input: a drag, a placed star, saves, undo
# Usage: scripts/reference-runs.sh PROGRAM OUT_DIR
# Compare two programs with: diff -r OUT_A OUT_B. Lines that read the wall clock (the time since
# the last spin) and the start-up line are left out: they differ between any two runs.
set -euo pipefail
program=$(realpath "$1")
out=$2
source_dir=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

steady() { grep -v -e '"event":"startup"' -e 'Day [0-9]' "$1" >"$2"; }

"$program" --headless --scene MainGame --autoplay --seconds 900 --seed 1 --data-dir "$work/auto" \
  --trace "$work/autoplay.jsonl" >/dev/null 2>&1
steady "$work/autoplay.jsonl" "$out/autoplay.jsonl"

mkdir -p "$work/lose"
printf '{\n  "sound_on": 1,\n  "IsFirst": 1\n}' >"$work/lose/prefs.json"
"$program" --headless --scene MainGame --seconds 45 --seed 5 --data-dir "$work/lose" \
  --trace "$work/losing.jsonl" >/dev/null 2>&1
steady "$work/losing.jsonl" "$out/losing.jsonl"

mkdir -p "$work/loop"
KEEP="$work/loop" bash "$source_dir/tests/scripts/start_loop_test.sh" "$program" >/dev/null
steady "$work/loop/first.jsonl" "$out/start-loop-first.jsonl"
steady "$work/loop/second.jsonl" "$out/start-loop-second.jsonl"

cp "$source_dir/assets/MainGame/data.json" "$work/levels.json"
cat >"$work/editor.in" <<'INPUT'
5 click Levels/row 3
8 click Levels/Edit
14 mouse move world -3 -2.6
16 mouse down world -3 -2.6
18 mouse move world -2 -2.6
22 mouse up world -1.1 -2.6
26 click Palette/Star
30 mouse move world 1 0
32 mouse down world 1 0
34 mouse up world 1 0
38 click Levels/Save over
44 click Levels/Undo
50 key down Delete
51 key up Delete
56 click Levels/Save over
INPUT
"$program" --headless --editor --levels "$work/levels.json" --data-dir "$work/edit" --frames 64 \
  --input "$work/editor.in" --trace "$work/editor.jsonl" >/dev/null 2>&1
steady "$work/editor.jsonl" "$out/editor.jsonl"
cp "$work/levels.json" "$out/editor-levels.json"

for f in "$out"/*.jsonl; do printf '%s %s lines\n' "$(basename "$f")" "$(wc -l <"$f")"; done
