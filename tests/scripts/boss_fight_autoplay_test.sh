#!/usr/bin/env bash
# The built-in player fights the last boss alone (its level picked from the level file, so the
# run is short): the arena closes, the boss comes and falls to thrown weapons, and the run ends
# with the winner; no error is logged on the way.
set -euo pipefail
program=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$source_dir/assets/MainGame/data.json" "$work/levels.json" <<'PY'
import json, sys
level = json.load(open(sys.argv[1]))["data"][44]
json.dump({"data": [level]}, open(sys.argv[2], "w"), separators=(",", ":"))
PY
"$program" --headless --scene MainGame --autoplay --seconds 75 --seed 2 --levels "$work/levels.json" --data-dir "$work/save" \
  --trace - >"$work/trace.jsonl"
python3 - "$work/trace.jsonl" <<'PY'
import json, sys
events = [json.loads(line) for line in open(sys.argv[1])]
names = [e["event"] for e in events]
errors = [e["text"] for e in events if e["event"] == "log" and e.get("level") == "error"]
assert not errors, f"errors logged: {errors[:3]}"
assert "boss_show" in names, "no boss came"
shown = next(e for e in events if e["event"] == "boss_show")
assert shown["kind"].endswith("_High"), f"the last level's boss is {shown['kind']}"
arena = [e["state"] for e in events if e["event"] == "arena"]
assert arena[:1] == ["closed"] and "open" in arena, f"arena went {arena}"
dead = names.index("boss_dead") if "boss_dead" in names else None
hits = [e for e in events[:dead] if e["event"] == "boss_hit"]
assert dead is not None, f"the boss still stands after {len(hits)} hits"
over = [e for e in events if e["event"] == "game_over"]
assert over and over[0]["winner"] is True, f"the run ended {over[:1]}"
assert names.index("game_over") > dead
print(f"boss {shown['kind']} beaten with {len(hits)} hits; the run ends with the winner")
PY
