#!/usr/bin/env bash
# A designer's whole session in the level editor, headless, driven by scripted input through its
# buttons, keys and the mouse: a new level with several objects placed, undo and redo to every
# depth, saved as new; a duplicate, a swap and a deletion of other levels; an old level edited
# and saved over, then saved again as a new level; the window closed and the editor opened again.
# The file must hold exactly that session, and every level the session did not edit must keep
# its text byte for byte.
set -euo pipefail
program=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$source_dir/assets/MainGame/data.json" "$work/levels.json"
cp "$work/levels.json" "$work/original.json"
# Each save of this session meets a problem of the whole file (a new level without ground, two
# levels of one name after the duplicate) and waits for Save anyway.
cat >"$work/input.txt" <<'INPUT'
5 click Levels/New
# Three objects of the new level: two stars and a life.
8 click Palette/Star
12 mouse move world 1 0
13 mouse down world 1 0
14 mouse up world 1 0
18 click Palette/Star
22 mouse move world 2 0.5
23 mouse down world 2 0.5
24 mouse up world 2 0.5
28 click Palette/Live
32 mouse move world 3 1
33 mouse down world 3 1
34 mouse up world 3 1
# Undo every placing (one more undo has nothing left), then redo them all.
40 key down Left Ctrl
42 key down Z
43 key up Z
46 key down Z
47 key up Z
50 key down Z
51 key up Z
54 key down Z
55 key up Z
58 key down Y
59 key up Y
62 key down Y
63 key up Y
66 key down Y
67 key up Y
68 key up Left Ctrl
72 click Levels/Save as new
78 click Save?/Save anyway
# Level 2 twice, levels 5 and 7 swapped, level 10 deleted.
84 click Levels/row 2
88 click Levels/Duplicate
92 click Levels/row 5
96 click Levels/Swap 1
100 click Levels/row 7
104 click Levels/Swap 2
108 click Levels/Swap
112 click Levels/row 10
116 click Levels/Delete
# Level 4 gets a star and is saved over; with a second star it is saved as a new level too.
120 click Levels/row 4
124 click Levels/Edit
128 click Palette/Star
132 mouse move world -1 1.5
133 mouse down world -1 1.5
134 mouse up world -1 1.5
138 click Levels/Save over
144 click Save?/Save anyway
150 click Palette/Star
154 mouse move world 0 2
155 mouse down world 0 2
156 mouse up world 0 2
160 click Levels/Save as new
166 click Save?/Save anyway
172 close
INPUT
"$program" --headless --editor --levels "$work/levels.json" --data-dir "$work/save" --frames 400 \
  --input "$work/input.txt" --trace - >"$work/trace.jsonl"
cp "$work/levels.json" "$work/after_session.json"
# Opened again and closed: nothing to restore, nothing written.
cat >"$work/reopen.txt" <<'INPUT'
5 click Levels/Position
8 text 47
10 key down Return
11 key up Return
14 click Levels/Edit
20 close
INPUT
"$program" --headless --editor --levels "$work/levels.json" --data-dir "$work/save" --frames 100 \
  --input "$work/reopen.txt" --trace - >"$work/reopen.jsonl"

python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]

def level_texts(path):
    """The text of each level of a level file, exactly as the file holds it."""
    text = open(path, encoding="utf-8").read()
    start = text.index("[", text.index('"data"')) + 1
    texts, depth, begin, in_string, escaped = [], 0, None, False, False
    for i in range(start, len(text)):
        c = text[i]
        if in_string:
            escaped = not escaped and c == "\\"
            if c == '"' and not escaped:
                in_string = False
            elif c != "\\":
                escaped = False
            continue
        if c == '"':
            in_string = True
        elif c == "{":
            if depth == 0:
                begin = i
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                texts.append(text[begin:i + 1])
        elif c == "]" and depth == 0:
            break
    return texts

def events(path, kind="editor"):
    return [json.loads(line) for line in open(path) if json.loads(line)["event"] == kind]

for trace in ("trace.jsonl", "reopen.jsonl"):
    errors = [e["text"] for e in events(f"{work}/{trace}", "log") if e.get("level") == "error"]
    assert not errors, f"{trace}: errors logged: {errors[:3]}"
session = events(f"{work}/trace.jsonl")
undos = [e["left"] for e in session if e["action"] == "undo"]
redos = [e["left"] for e in session if e["action"] == "redo"]
assert undos == [2, 1, 0] and redos == [2, 1, 0], f"undo left {undos}, redo left {redos}"

original = level_texts(f"{work}/original.json")
final = level_texts(f"{work}/after_session.json")
before = [json.loads(t) for t in original]
after = [json.loads(t) for t in final]
assert len(before) == 45, len(before)
assert len(after) == 47, f"{len(after)} levels after the session"

def star(x, y):
    return {"type": 0, "typeSpecialItem": 0, "localPosition": {"x": x, "y": y, "z": 0},
            "localScale": {"x": 1, "y": 1, "z": 1}, "localRotation": {"x": 0, "y": 0, "z": 0, "w": 1},
            "animatorPosition": {"type": 0, "isMoveByTween": False, "delta": 0, "timeToMove": 0,
                                 "flipAtFirstTime": False}}

def pos(item):
    return (item["type"], item["localPosition"]["x"], item["localPosition"]["y"])

# Old positions: the duplicate of level 2 at 2 and 3, 5 and 7 swapped, level 10 gone.
kept = [0, None, None, 2, 5, 4, 3, 6, 7] + list(range(9, 45))
for at, was in enumerate(kept):
    if was is not None and was != 2:
        assert final[at] == original[was], f"level {at + 1} is not level {was + 1}'s text byte for byte"
# The duplicate: one record at both positions, renamed, its items as they were.
assert after[1] == after[2], "the duplicate differs from its original"
assert {k: v for k, v in after[1].items() if k != "name"} == {k: v for k, v in before[1].items() if k != "name"}
# Level 3 saved over with one star more.
edited = after[3]
assert edited["name"] == before[2]["name"], edited["name"]
assert edited["listItem"][:-1] == before[2]["listItem"], "level 3's own objects changed"
assert pos(edited["listItem"][-1]) == (0, -1, 1.5), edited["listItem"][-1]
# The new level: exactly the three placed objects.
new = after[45]
assert [pos(i) for i in new["listItem"]] == [(0, 1, 0), (0, 2, 0.5), (1, 3, 1)], new["listItem"]
assert new["listItem"][0] == star(1, 0), new["listItem"][0]
assert new["typeBoss"] == 0 and new["scoreBonus"] == 0
# Level 3 with both stars, as a new level.
second = after[46]
assert second["listItem"][:-1] == edited["listItem"] and pos(second["listItem"][-1]) == (0, 0, 2), second
assert len({l["name"] for l in after[45:]} | {l["name"] for l in after[:45]}) >= 46

reopened = events(f"{work}/reopen.jsonl")
loads = [e for e in reopened if e["action"] == "load_file"]
assert loads and loads[0]["levels"] == 47, loads
views = [e for e in reopened if e["action"] == "edit"]
assert views and views[0]["position"] == 47, views
assert open(f"{work}/levels.json", "rb").read() == open(f"{work}/after_session.json", "rb").read()
print("session: 47 levels as made; 42 levels untouched byte for byte; reopened with nothing to restore")
PY
[[ ! -e "$work/levels.json.unsaved" ]] || { echo "FAIL: everything is saved, yet unsaved edits are kept"; exit 1; }
