#!/usr/bin/env bash
# Play-testing an edited level from the editor, headless: the level (its stone dragged two units
# right) runs alone in the game scene from its start, F5 brings the editor back with everything
# as it was (the level in the scene, the list, the undo history), and saving over the level then
# writes exactly the edit made before the play-test. Read from the trace and the files. The
# play-test plays on a throw-away save: in a fresh data folder it opens on no first-launch
# screen, and the player's save and preferences are neither read nor written.
set -euo pipefail
program=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$source_dir/assets/MainGame/data.json" "$work/levels.json"
cp "$work/levels.json" "$work/original.json"
mkdir -p "$work/save"
printf '{\n  "sound_on": 1,\n  "IsFirst": 1\n}' >"$work/save/prefs.json"  # the how-to-play screen was seen
cat >"$work/input.txt" <<'INPUT'
5 click Levels/row 3
8 click Levels/Edit
14 mouse move world -3 -2.6
16 mouse down world -3 -2.6
20 mouse move world -1 -2.6
22 mouse up world -1 -2.6
30 key down F5
31 key up F5
300 key down F5
301 key up F5
310 click Levels/Save over
INPUT
"$program" --headless --editor --levels "$work/levels.json" --data-dir "$work/save" --frames 320 \
  --input "$work/input.txt" --trace - >"$work/trace.jsonl"

python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
events = [json.loads(line) for line in open(f"{work}/trace.jsonl")]
errors = [e["text"] for e in events if e["event"] == "log" and e.get("level") == "error"]
assert not errors, f"errors logged: {errors[:3]}"
seen = [(e["event"], e.get("action") or e.get("name")) for e in events if e["event"] in ("editor", "scene")]
expected = [("scene", "Editor"), ("editor", "load_file"), ("editor", "edit"), ("editor", "move"), ("editor", "playtest"),
            ("scene", "MainGame"), ("editor", "return"), ("scene", "Editor"), ("editor", "restored"),
            ("editor", "save_over"), ("editor", "save")]
assert seen == expected, seen
frame = {a: e["frame"] for e in events if e["event"] == "editor" for a in [e["action"]]}
steps = [e for e in events if e["event"] == "camera_step_done" and frame["playtest"] < e["frame"] < frame["return"]]
assert steps, "the level was not played: no camera step between the play-test and the return"
restored = next(e for e in events if e.get("action") == "restored")
assert restored["items"] == 22 and restored["levels"] == 45 and restored["undo"] == 2, restored
assert restored["file_guarded"] is False, restored

played = json.load(open(f"{work}/save/editor-playtest/editor_playtest.json"))["data"]
before = json.loads(open(f"{work}/original.json", "rb").read())["data"]
after = json.loads(open(f"{work}/levels.json", "rb").read())["data"]
stone = dict(before[2]["listItem"][17], localPosition={"x": -1, "y": -3, "z": 0})
edited = dict(before[2], listItem=before[2]["listItem"][:17] + [stone] + before[2]["listItem"][18:])
assert played == [edited], "the play-test did not run the edited level alone"
assert after == before[:2] + [edited] + before[3:], "the save after the play-test is not exactly the edit"
print(f"played Meadow_3 alone ({len(steps)} camera step), back in the editor with 22 objects and 2 undo steps")
PY

# A level file that does not parse stays guarded across a play-test: saving afterwards asks first
# and the file keeps its bytes.
printf '{"data": [\n  {"typeBoss": 0,, }\n]}' >"$work/broken.json"
cp "$work/broken.json" "$work/broken_before.json"
cat >"$work/broken_input.txt" <<'INPUT'
5 click Palette/Ground
8 mouse move world 0 -4
10 mouse down world 0 -4
12 mouse up world 0 -4
20 key down F5
21 key up F5
60 key down F5
61 key up F5
70 click Levels/Save as new
INPUT
"$program" --headless --editor --levels "$work/broken.json" --data-dir "$work/save" --frames 80 \
  --input "$work/broken_input.txt" --trace - >"$work/broken_trace.jsonl"
cmp -s "$work/broken.json" "$work/broken_before.json" || { echo "FAIL: the unreadable level file was overwritten"; exit 1; }
python3 - "$work/broken_trace.jsonl" <<'PY'
import json, sys
edits = [e for e in map(json.loads, open(sys.argv[1])) if e["event"] == "editor"]
actions = [e["action"] for e in edits]
assert actions == ["load_failed", "place", "playtest", "return", "restored"], actions
assert edits[-1]["file_guarded"] is True, edits[-1]
print("an unreadable level file is still guarded after a play-test")
PY

# A fresh data folder: the play-test opens straight into play, and leaves no save of the player's.
fresh="$work/fresh"
cat >"$work/fresh_input.txt" <<'INPUT'
5 click Levels/row 3
8 click Levels/Edit
20 key down F5
21 key up F5
400 key down F5
401 key up F5
INPUT
"$program" --headless --editor --levels "$work/original.json" --data-dir "$fresh" --frames 420 \
  --input "$work/fresh_input.txt" --trace - >"$work/fresh_trace.jsonl"
python3 - "$work/fresh_trace.jsonl" "$fresh" <<'PY'
import json, os, sys
events = [json.loads(line) for line in open(sys.argv[1])]
fresh = sys.argv[2]
pauses = [e for e in events if e["event"] == "pause"]
assert not pauses, f"the play-test opened a pause screen: {pauses[:2]}"
actions = [e["action"] for e in events if e["event"] == "editor"]
assert actions[-3:] == ["playtest", "return", "restored"], actions
kept = sorted(n for n in os.listdir(fresh) if n != "editor-playtest")
assert kept == [], f"the player's folder holds {kept}"
print("a fresh folder: no first-launch screen, and the player's folder is still empty")
PY
