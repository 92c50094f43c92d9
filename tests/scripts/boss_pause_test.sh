#!/usr/bin/env bash
# A boss fight lost without input, read from the trace: the boss waits while the revive offer is
# open and attacks nothing behind it, nor behind the game-over popup; after a paid revive it
# fights on. The level file holds only the last level, so the seed-5 run meets its boss at once
# and loses its last life in the fight (frame 3003); the revive offer opens at frame 3004.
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
# run NAME [options...]: 80 s of the seed-5 run from a fresh data folder, in $work/NAME.jsonl
run() {
  local name=$1; shift
  mkdir -p "$work/$name"
  printf '{\n  "sound_on": 1,\n  "IsFirst": 1\n}' >"$work/$name/prefs.json"
  "$program" --headless --scene MainGame --seconds 80 --seed 5 --levels "$work/levels.json" \
    --data-dir "$work/$name" --trace - "$@" >"$work/$name.jsonl"
}
run lost
printf '3010 click default\n' >"$work/paid.in"
run paid --input "$work/paid.in"
python3 - "$work/lost.jsonl" "$work/paid.jsonl" <<'PY'
import json, sys

def read(path):
    events = [json.loads(line) for line in open(path)]
    offer = [e for e in events if e["event"] == "popup" and e["name"] == "PopupRevive"]
    assert [e["state"] for e in offer] == ["open", "close"], f"{path}: the revive offer went {offer}"
    attacks = [e["frame"] for e in events if e["event"] == "boss_attack"]
    return events, offer[0]["frame"], offer[1], attacks

def between(attacks, first, last):
    return [f for f in attacks if first <= f <= last]

events, opened, closed, attacks = read(sys.argv[1])
assert closed["result"] is False, f"lost: the offer closed with {closed['result']}"
assert between(attacks, 0, opened), "lost: the boss never attacked before the offer"
assert not between(attacks, opened, closed["frame"]), f"lost: attacks behind the revive offer at {between(attacks, opened, closed['frame'])}"
over = next(e["frame"] for e in events if e["event"] == "game_over")
end = 80 * 60  # the run's last frame: nothing need happen after game over to write a line
assert end - over >= 20 * 60, f"lost: only {end - over} frames after game over"
assert not between(attacks, over, end), f"lost: attacks after game over at {between(attacks, over, end)}"
lost = (len(between(attacks, 0, opened)), opened, closed["frame"], over, end)

events, opened, closed, attacks = read(sys.argv[2])
assert closed["result"] is True, f"paid: the offer closed with {closed['result']}"
assert not between(attacks, opened, closed["frame"]), f"paid: attacks behind the revive offer at {between(attacks, opened, closed['frame'])}"
after = between(attacks, closed["frame"], 80 * 60)
assert after, "paid: the boss did not fight on after the revive"
print(f"lost: {lost[0]} attacks before the offer (frames {lost[1]}-{lost[2]}), none behind it, none in the "
      f"{lost[4] - lost[3]} frames after game over; paid: none behind the offer (frames {opened}-{closed['frame']}), "
      f"{len(after)} after it")
PY
