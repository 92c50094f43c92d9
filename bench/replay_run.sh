#!/usr/bin/env bash
# The game alone, without the built-in player: a seed-1 autoplay run to the winner is recorded,
# its replay checked against the recorded trace, then the replay (the game with the bot's presses
# as input, no bot) timed as a whole process against the recorded autoplay run (game and bot),
# alternated pair by pair by farm-bench, each run in a fresh data folder. Prints how many times
# faster than real time the game alone runs (budget: at least 1,000).
#
#   bash bench/replay_run.sh [PROGRAM] [RUNS]      (PROGRAM: build/release/quillbox-trek)
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
program=$(realpath "${1:-$source_dir/build/release/quillbox-trek}")
runs=${2:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
now=2027-01-04T09:30:00Z
# The run ends a few frames after the winner's game over, found in a first run.
"$program" --headless --scene MainGame --autoplay --seed 1 --now "$now" --seconds 1500 \
  --data-dir "$work/probe" --trace "$work/probe.jsonl" >/dev/null 2>&1 || true
winner=$(grep -m1 '"event":"game_over","winner":true' "$work/probe.jsonl" | sed 's/^{"frame":\([0-9]*\).*/\1/')
[ -n "$winner" ] || { echo "seed 1 does not reach the winner"; exit 1; }
frames=$((winner + 6))

"$program" --headless --scene MainGame --autoplay --seed 1 --now "$now" --frames "$frames" \
  --data-dir "$work/recorded" --trace "$work/recorded.jsonl" --record "$work/run.rec" >/dev/null 2>&1
grep -q '"event":"game_over","winner":true' "$work/recorded.jsonl" || { echo "the run did not reach the winner"; exit 1; }
"$program" --headless --replay "$work/run.rec" --data-dir "$work/replayed" --trace "$work/replayed.jsonl" >/dev/null 2>&1
cmp -s "$work/recorded.jsonl" "$work/replayed.jsonl" || { echo "the replay's trace is not the run's"; exit 1; }
game_seconds=$(awk -v f="$frames" 'BEGIN { printf "%.2f", f / 60 }')
echo "recorded: $frames frames ($game_seconds s of game time) to the winner; the replay gives the same trace"

# Each timed run in a fresh data folder of its own, as a player's first launch.
cat >"$work/replay.sh" <<RUN
exec "$program" --headless --replay "$work/run.rec" --data-dir "\$(mktemp -d -p "$work")" >/dev/null 2>&1
RUN
cat >"$work/autoplay.sh" <<RUN
exec "$program" --headless --scene MainGame --autoplay --seed 1 --now $now --frames $frames \\
  --data-dir "\$(mktemp -d -p "$work")" >/dev/null 2>&1
RUN
echo "A: the replay, without the built-in player; B: the autoplay run it was recorded from"
farm-bench -n "$runs" --timeout 600 --vs "bash $work/autoplay.sh" -- bash "$work/replay.sh" | tee "$work/report.txt"
wall=$(awk '$1 == "A" && $2 == "wall" { print $5; exit }' "$work/report.txt")
[ -n "$wall" ] && awk -v g="$game_seconds" -v w="$wall" \
  'BEGIN { printf "the game alone (the replay, median wall %s s): %.0f times faster than real time\n", w, g / w }'
