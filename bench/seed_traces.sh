#!/usr/bin/env bash
# Traces of headless autoplay runs of seeds 1 to 20 (or FIRST..LAST), each from a fresh data
# folder, for a change that must leave every decision of the game and the built-in player as it
# was: run it with the program before and after, then diff -r the two folders.
#   bash bench/seed_traces.sh PROGRAM OUT_DIR [FIRST LAST]
# The start-up line reads the wall clock and is left out. Runs go three at a time.
set -euo pipefail
program=$(realpath "$1")
out=$2
first=${3:-1}
last=${4:-20}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
  local seed=$1
  "$program" --headless --scene MainGame --autoplay --seconds 900 --seed "$seed" --data-dir "$work/data-$seed" \
    --trace "$work/seed-$seed.jsonl" >/dev/null 2>&1 || true
  grep -v '"event":"startup"' "$work/seed-$seed.jsonl" >"$out/seed-$seed.jsonl"
}
export -f run
export program work out
seq "$first" "$last" | xargs -P 3 -I{} bash -c 'run {}'
for seed in $(seq "$first" "$last"); do
  printf 'seed %s: %s lines, last frame %s\n' "$seed" "$(wc -l <"$out/seed-$seed.jsonl")" \
    "$(tail -1 "$out/seed-$seed.jsonl" | sed -n 's/.*"frame":\([0-9]*\).*/\1/p')"
done
