#!/usr/bin/env bash
# The level editor, headless, driven by scripted input through its own buttons and the mouse:
# it loads level 3, drags its stone two units right, places a star from the palette, saves over
# the level, then undoes the two edits (a save is not an edit of its own) and saves again. The first save (kept by the second as
# the backup) holds exactly that change and passes the level checks; the second gives back the
# original file byte for byte.
set -euo pipefail
program=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cp "$source_dir/assets/MainGame/data.json" "$work/levels.json"
cp "$work/levels.json" "$work/original.json"
cat >"$work/input.txt" <<'INPUT'
5 click Levels/row 3
8 click Levels/Edit
14 mouse move world -3 -2.6
16 mouse down world -3 -2.6
18 mouse move world -2 -2.6
20 mouse move world -1.1 -2.6
22 mouse up world -1.1 -2.6
26 click Palette/Star
30 mouse move world 1 0
32 mouse down world 1 0
34 mouse up world 1 0
38 click Levels/Save over
44 click Levels/Undo
48 click Levels/Undo
56 click Levels/Save over
INPUT
"$program" --headless --editor --levels "$work/levels.json" --data-dir "$work/save" --frames 64 \
  --input "$work/input.txt" --trace - >"$work/trace.jsonl"

python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
events = [json.loads(line) for line in open(f"{work}/trace.jsonl")]
errors = [e["text"] for e in events if e["event"] == "log" and e.get("level") == "error"]
assert not errors, f"errors logged: {errors[:3]}"
actions = [e["action"] for e in events if e["event"] == "editor"]
assert actions == ["load_file", "edit", "move", "place", "save_over", "save", "undo", "undo", "save_over", "save"], actions

original = open(f"{work}/original.json", "rb").read()
final = open(f"{work}/levels.json", "rb").read()
assert final == original, "undoing the edits and saving did not give back the original file"

before = json.loads(original)["data"]
after = json.loads(open(f"{work}/levels.json.bak", "rb").read())["data"]
assert len(after) == len(before), f"{len(after)} levels after the first save, {len(before)} before"
for i, (a, b) in enumerate(zip(after, before)):
    if i != 2:
        assert a == b, f"level {i + 1} changed"
level, was = after[2], before[2]
assert {k: v for k, v in level.items() if k != "listItem"} == {k: v for k, v in was.items() if k != "listItem"}
items, old = level["listItem"], was["listItem"]
assert len(items) == len(old) + 1, f"{len(items)} items, {len(old)} before"
moved = [k for k in range(len(old)) if items[k] != old[k]]
assert moved == [17], f"items changed: {moved}"
stone = dict(old[17], localPosition={"x": -1, "y": -3, "z": 0})
assert items[17] == stone, f"the stone is {items[17]}"
star = items[-1]
assert star["type"] == 0 and star["localPosition"] == {"x": 1, "y": 0, "z": 0}, f"the new star is {star}"
assert star["typeSpecialItem"] == 0 and star["animatorPosition"]["timeToMove"] == 0
print("level 3: stone moved to x -1, a star placed at (1, 0); undo and save give back the original file")
PY
cp "$work/levels.json.bak" "$work/first_save.json"
"$program" --check-levels "$work/first_save.json" || fail "the first save does not pass the level checks"
[[ ! -e "$work/levels.json.unsaved" ]] || fail "everything is saved, yet unsaved edits are kept"

# Closed without saving: the file is untouched and the edit is kept beside it, the list with the
# edited level last.
cat >"$work/unsaved_input.txt" <<'INPUT'
5 click Levels/row 3
8 click Levels/Edit
14 mouse move world -3 -2.6
16 mouse down world -3 -2.6
20 mouse move world -1 -2.6
22 mouse up world -1 -2.6
INPUT
"$program" --headless --editor --levels "$work/levels.json" --data-dir "$work/save" --frames 30 \
  --input "$work/unsaved_input.txt" >/dev/null 2>&1
cmp -s "$work/levels.json" "$work/original.json" || fail "the level file changed without a save"
python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
before = json.load(open(f"{work}/original.json"))["data"]
kept = json.load(open(f"{work}/levels.json.unsaved"))["data"]
assert kept[:45] == before and len(kept) == 46, f"{len(kept)} levels kept"
assert kept[45]["listItem"][17]["localPosition"] == {"x": -1, "y": -3, "z": 0}, kept[45]["listItem"][17]
print("closed without saving: the edited level is kept in levels.json.unsaved")
PY
