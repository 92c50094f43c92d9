#!/usr/bin/env bash
# The headless program exits 0, its trace shows the start-up hooks and the first scene, and two
# runs with the same seed, input and wall clock (--now) print the same trace byte for byte.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {
  "$program" --headless --scene MainGame --frames 300 --seed 7 --now 2027-01-04T09:30:00Z --data-dir "$work/save-$1" --trace - >"$work/trace-$1.jsonl"
}
run a
run b

fail() { echo "FAIL: $*"; exit 1; }
cmp -s "$work/trace-a.jsonl" "$work/trace-b.jsonl" || {
  diff "$work/trace-a.jsonl" "$work/trace-b.jsonl" | head -20
  fail "two runs with the same seed gave different traces"
}
grep -q '"event":"startup","hook":"SceneManagers"' "$work/trace-a.jsonl" || fail "no startup event for SceneManagers"
grep -Eq '"frame":1,.*"event":"scene","name":"(Start|MainGame)"' "$work/trace-a.jsonl" || fail "the first scene is not traced at frame 1"
# Every line is one JSON object with frame, time and event.
python3 - "$work/trace-a.jsonl" <<'PY'
import json, sys
for n, line in enumerate(open(sys.argv[1]), 1):
    e = json.loads(line)
    assert {"frame", "t", "event"} <= e.keys(), f"line {n} lacks frame/t/event: {line}"
PY
echo "ok: $(wc -l < "$work/trace-a.jsonl") trace lines, identical across runs"
