#!/usr/bin/env bash
# The built-in player plays the shipped levels headless for three minutes (the first boss fight
# among them): no crash, at least ten screens crossed, and the trace shows pick-ups, deaths and
# respawns. It plays with a clumsy player's timing: with its own it crosses the meadow unhurt.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$program" --headless --scene MainGame --autoplay clumsy --seconds 180 --seed 3 --data-dir "$work/save" --trace - >"$work/trace.jsonl"
python3 - "$work/trace.jsonl" <<'PY'
import json, sys
events = [json.loads(line) for line in open(sys.argv[1])]
count = lambda name: sum(1 for e in events if e["event"] == name)
steps, pickups, deaths, spawns = count("camera_step_done"), count("pickup"), count("death"), count("spawn")
errors = [e["text"] for e in events if e["event"] == "log" and e.get("level") == "error"]
print(f"screens crossed {steps}, pick-ups {pickups}, deaths {deaths}, spawns {spawns}")
assert not errors, f"errors logged: {errors[:3]}"
assert steps >= 10, "fewer than ten screens crossed"
assert pickups > 0, "nothing picked up"
assert deaths > 0 and spawns > 1, "no death and respawn in three minutes"
PY
