#!/usr/bin/env bash
# A designer's whole session in the level editor, headless, driven by scripted input through its
# buttons, keys, the mouse and its wheel: a new level with several objects placed (one in a zoomed
# and moved view), two of them box-selected, dragged, nudged and copied, undo and redo to every
# depth, saved as new; a duplicate, a swap and a deletion of other levels; an old level given the
# copies and saved over, then saved again as a new level; the window closed and opened again.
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
python3 - "$work/input.txt" <<'GEN'
import sys
# (frames after the last line, event): the session as a designer would go through it.
steps = []
def at(wait, *events):
    for i, e in enumerate(events):
        steps.append((wait if i == 0 else 1, e))
def click(x, y, wait=4):
    at(wait, f"mouse move world {x} {y}", f"mouse down world {x} {y}", f"mouse up world {x} {y}")
def key(name, wait=3):
    at(wait, f"key down {name}", f"key up {name}")
def save_anyway(button):
    at(4, f"click Levels/{button}")
    at(6, "click Save?/Save anyway")

at(5, "click Levels/New")
# Three stars placed one after another, then a life in a zoomed and moved view.
at(4, "click Palette/Star")
click(1, 0); click(2, 0.5); click(3, 1)
key("Escape")
at(3, "mouse move world 0 0", "mouse wheel 2")
at(3, "key down Left Ctrl"); key("Up"); at(2, "key up Left Ctrl")
at(4, "click Palette/Live")
click(-1, 1)
key("Escape"); key("0")
# A box around the first two stars, dragged one unit down, nudged a grid step right and a
# tenth of one more, and copied.
at(4, "mouse move world 0.4 -0.6", "mouse down world 0.4 -0.6", "mouse move world 1.5 0.2",
   "mouse move world 2.4 0.9", "mouse up world 2.4 0.9")
at(4, "mouse move world 1 0", "mouse down world 1 0", "mouse move world 1 -0.5", "mouse move world 1 -1",
   "mouse up world 1 -1")
key("Right")
at(3, "key down Left Shift"); key("Right"); at(2, "key up Left Shift")
at(3, "key down Left Ctrl"); key("C")
# Every edit undone (one undo more finds nothing), then all redone.
for _ in range(8): key("Z")
for _ in range(7): key("Y")
at(2, "key up Left Ctrl")
save_anyway("Save as new")
# Level 2 twice, levels 5 and 7 swapped, level 10 deleted.
for line in ["row 2", "Duplicate", "row 5", "Swap 1", "row 7", "Swap 2", "Swap", "row 10", "Delete"]:
    at(4, f"click Levels/{line}")
# Level 4 gets the two copied stars and one more, and is saved over; with a fourth star it is
# saved as a new level too.
at(4, "click Levels/row 4"); at(4, "click Levels/Edit")
at(4, "key down Left Ctrl"); key("V"); at(2, "key up Left Ctrl")
at(4, "click Palette/Star"); click(-1, 1.5); key("Escape")
save_anyway("Save over")
at(4, "click Palette/Star"); click(0, 2); key("Escape")
save_anyway("Save as new")
at(6, "close")
frame = 0
with open(sys.argv[1], "w") as out:
    for wait, event in steps:
        frame += wait
        out.write(f"{frame} {event}\n")
GEN
"$program" --headless --editor --levels "$work/levels.json" --data-dir "$work/save" --frames 600 \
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
# Four placings, the drag and two nudges: seven edits, each undone and redone.
assert undos == [6, 5, 4, 3, 2, 1, 0] and redos == undos, f"undo left {undos}, redo left {redos}"
selects = [e["count"] for e in session if e["action"] == "select"]
assert selects == [2], f"the box selected {selects}"
moves = [e["count"] for e in session if e["action"] == "move"]
assert moves == [2], f"moves {moves}"
zooms = [e["zoom"] for e in session if e["action"] == "zoom"]
assert len(zooms) == 2 and abs(zooms[0] - 1.5625) < 1e-4 and zooms[1] == 1, zooms
pastes = [(e["count"], e["offset"]) for e in session if e["action"] == "paste"]
assert pastes == [(2, 0)], f"pastes {pastes}"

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
def near(item, kind, x, y):
    p = item["localPosition"]
    return item["type"] == kind and abs(p["x"] - x) < 1e-4 and abs(p["y"] - y) < 1e-4

# The new level: exactly the placed objects, the two boxed stars moved, nudged by 0.5 and 0.05.
new = after[45]
made = [(0, 1.55, -1), (0, 2.55, -0.5), (0, 3, 1), (1, -1, 1)]
assert len(new["listItem"]) == 4 and all(near(i, *m) for i, m in zip(new["listItem"], made)), new["listItem"]
assert new["listItem"][2] == star(3, 1), new["listItem"][2]
assert new["typeBoss"] == 0 and new["scoreBonus"] == 0
# Level 3 saved over with the two copied stars where they stood in the new level, and one star more.
edited = after[3]
assert edited["name"] == before[2]["name"], edited["name"]
old = len(before[2]["listItem"])
assert edited["listItem"][:old] == before[2]["listItem"], "level 3's own objects changed"
assert edited["listItem"][old:old + 2] == new["listItem"][:2], "the pasted stars differ from the copied"
assert len(edited["listItem"]) == old + 3 and pos(edited["listItem"][-1]) == (0, -1, 1.5), edited["listItem"][old:]
# Level 3 with a fourth star, as a new level.
second = after[46]
assert second["listItem"][:-1] == edited["listItem"] and pos(second["listItem"][-1]) == (0, 0, 2), second
assert len({l["name"] for l in after[45:]} | {l["name"] for l in after[:45]}) >= 46

assert session[-1]["action"] != "close_asked", "closing asked about edits, yet everything was saved"
reopened = events(f"{work}/reopen.jsonl")
assert not [e for e in reopened if e["action"] == "restore_asked"], "reopened, the editor offers edits to restore"
loads = [e for e in reopened if e["action"] == "load_file"]
assert loads and loads[0]["levels"] == 47, loads
views = [e for e in reopened if e["action"] == "edit"]
assert views and views[0]["position"] == 47, views
assert open(f"{work}/levels.json", "rb").read() == open(f"{work}/after_session.json", "rb").read()
print("session: 47 levels as made; 42 levels untouched byte for byte; reopened with nothing to restore")
PY
[[ ! -e "$work/levels.json.unsaved" ]] || { echo "FAIL: everything is saved, yet unsaved edits are kept"; exit 1; }
