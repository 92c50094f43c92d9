#!/usr/bin/env bash
# Which level file the editor edits and what it leaves beside it, headless:
# - without --levels it edits the data folder's MainGame/data.json, made from the shipped file
#   on first use, and the program's own content is not written;
# - --levels NEW.json starts a new file (the game itself still needs an existing one);
# - what a save cut short left beside the level file is gone after the next start;
# - when the unsaved-edits file cannot be written, the status line says so and Save elsewhere
#   keeps the edits in another file.
set -euo pipefail
program=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
shipped="$source_dir/assets/MainGame/data.json"
shipped_sum=$(sha256sum "$shipped")

# The data folder's copy.
# A star placed in level 2, then what each case does with it.
cat >"$work/place.txt" <<'INPUT'
5 click Levels/row 2
8 click Levels/Edit
12 click Palette/Star
16 mouse move world 1 0
18 mouse down world 1 0
20 mouse up world 1 0
INPUT
{ cat "$work/place.txt"; echo "24 click Levels/Save over"; } >"$work/save_over.txt"
"$program" --headless --editor --data-dir "$work/data" --frames 30 --input "$work/save_over.txt" >/dev/null 2>&1
[[ "$(sha256sum "$shipped")" == "$shipped_sum" ]] || fail "the shipped level file was written"
python3 - "$work/data/MainGame/data.json" "$shipped" <<'PY'
import json, sys
edited, shipped = (json.load(open(p))["data"] for p in sys.argv[1:])
assert len(edited) == len(shipped) and edited[0] == shipped[0] and edited[2:] == shipped[2:]
assert len(edited[1]["listItem"]) == len(shipped[1]["listItem"]) + 1, "the star was not saved into level 2"
print("--editor alone edits <data>/MainGame/data.json, made from the shipped file")
PY

# A new file.
cat >"$work/new.txt" <<'INPUT'
5 click Palette/Ground
8 mouse move world 0 -4
10 mouse down world 0 -4
12 mouse up world 0 -4
16 click Levels/Save as new
22 click Save?/Save anyway
INPUT
"$program" --headless --editor --levels "$work/new/levels.json" --data-dir "$work/data" --frames 30 \
  --input "$work/new.txt" >/dev/null 2>&1 || fail "the editor refused a new level file"
python3 -c 'import json,sys; d=json.load(open(sys.argv[1]))["data"]; assert len(d)==1 and d[0]["listItem"][0]["type"]==3, d' \
  "$work/new/levels.json" || fail "the new file does not hold the new level"
set +e
"$program" --headless --levels "$work/missing.json" --frames 1 >/dev/null 2>"$work/err.txt"
code=$?
set -e
[[ $code == 2 ]] && grep -q "does not exist" "$work/err.txt" || fail "the game took a missing level file ($code)"
echo "--editor --levels NEW.json starts a new file; the game still refuses a missing one"

# Leftovers of a cut-short save.
mkdir -p "$work/left"
cp "$shipped" "$work/left/levels.json"
head -c 1000 "$shipped" >"$work/left/.levels.json.tmp-AbC123"
head -c 1000 "$shipped" >"$work/left/.levels.json.bak.tmp-x0Y9z8"
echo keep >"$work/left/.other.json.tmp-AbC123"
"$program" --headless --editor --levels "$work/left/levels.json" --data-dir "$work/data" --frames 3 >/dev/null 2>&1
[[ ! -e "$work/left/.levels.json.tmp-AbC123" && ! -e "$work/left/.levels.json.bak.tmp-x0Y9z8" ]] ||
  fail "a temporary file of the level file is still there"
[[ -e "$work/left/.other.json.tmp-AbC123" ]] || fail "another file's temporary was removed"
echo "the temporaries of the level file are gone after the next start, others stay"

# The unsaved-edits file cannot be written (its name is taken by a folder).
mkdir -p "$work/stuck/levels.json.unsaved"
echo "not the editor's" >"$work/stuck/levels.json.unsaved/note.txt"
cp "$shipped" "$work/stuck/levels.json"
{ cat "$work/place.txt"; echo "26 click Levels/Save elsewhere"; } >"$work/stuck.txt"
"$program" --headless --editor --levels "$work/stuck/levels.json" --data-dir "$work/data" --frames 32 \
  --input "$work/stuck.txt" --trace - >"$work/stuck.jsonl"
python3 - "$work/stuck.jsonl" "$work/data/elsewhere-levels.json" "$shipped" <<'PY'
import json, sys
events = [json.loads(line) for line in open(sys.argv[1])]
errors = [e["text"] for e in events if e["event"] == "log" and e.get("level") == "error"]
assert any("Unsaved edits are not kept" in t for t in errors), errors
actions = [e["action"] for e in events if e["event"] == "editor"]
assert actions[-1] == "save_elsewhere", actions
kept, shipped = json.load(open(sys.argv[2]))["data"], json.load(open(sys.argv[3]))["data"]
assert kept[:-1] == shipped and len(kept[-1]["listItem"]) == len(shipped[1]["listItem"]) + 1, "the edit is not kept"
print("an unsaved-edits file that cannot be written is told, and Save elsewhere keeps the edits")
PY
cmp -s "$work/stuck/levels.json" "$shipped" || fail "the level file changed without a save"
