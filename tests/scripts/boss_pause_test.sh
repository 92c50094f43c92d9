#!/usr/bin/env bash
# A boss fight lost without input, read from the trace: the boss waits while the revive offer is
# open and attacks nothing behind it, nor behind the game-over popup; after a paid revive it
# fights on. The level file holds only the last level, so the seed-5 run meets its boss at once
# and loses its last life in the fight; the paid run is the same run with the offer's default
# button (watch the video) clicked a tenth of a second after it opens.
set -euo pipefail
exec python3 - "$1" "$(cd "$(dirname "$0")/../.." && pwd)" <<'PY'
import json, os, subprocess, sys, tempfile

program, source = sys.argv[1], sys.argv[2]
SECONDS = 100
LAST = SECONDS * 60  # the run's last frame: nothing need happen after game over to write a line
work = tempfile.TemporaryDirectory()
levels = os.path.join(work.name, "levels.json")
with open(os.path.join(source, "assets/MainGame/data.json")) as shipped, open(levels, "w") as out:
    json.dump({"data": [json.load(shipped)["data"][44]]}, out, separators=(",", ":"))

def run(name, script=None):
    """The trace of the seed-5 run from a fresh data folder, with its revive offer and attacks."""
    data = os.path.join(work.name, name)
    os.mkdir(data)
    with open(os.path.join(data, "prefs.json"), "w") as prefs:
        prefs.write('{\n  "sound_on": 1,\n  "IsFirst": 1\n}')
    options = []
    if script:
        with open(os.path.join(work.name, name + ".in"), "w") as f:
            f.write(script)
        options = ["--input", f.name]
    out = subprocess.run([program, "--headless", "--scene", "MainGame", "--seconds", str(SECONDS), "--seed", "5",
                          "--levels", levels, "--data-dir", data, "--trace", "-", *options],
                         check=True, capture_output=True, text=True).stdout
    events = [json.loads(line) for line in out.splitlines()]
    offer = [e for e in events if e["event"] == "popup" and e["name"] == "PopupRevive"]
    assert [e["state"] for e in offer] == ["open", "close"], f"{name}: the revive offer went {offer}"
    attacks = [e["frame"] for e in events if e["event"] == "boss_attack"]
    return events, offer[0]["frame"], offer[1], attacks

def between(attacks, first, last):
    return [f for f in attacks if first <= f <= last]

events, opened, closed, attacks = run("lost")
assert closed["result"] is False, f"lost: the offer closed with {closed['result']}"
before = between(attacks, 0, opened)
assert before, "lost: the boss never attacked before the offer"
behind = between(attacks, opened, closed["frame"])
assert not behind, f"lost: attacks behind the revive offer at {behind}"
over = next(e["frame"] for e in events if e["event"] == "game_over")
assert LAST - over >= 20 * 60, f"lost: only {LAST - over} frames after game over"
late = between(attacks, over, LAST)
assert not late, f"lost: attacks after game over at {late}"
print(f"lost: {len(before)} attacks before the offer, none behind it (frames {opened}-{closed['frame']}), "
      f"none in the {LAST - over} frames after game over", end="; ")

events, opened, closed, attacks = run("paid", f"{opened + 6} click default\n")
assert closed["result"] is True, f"paid: the offer closed with {closed['result']}"
behind = between(attacks, opened, closed["frame"])
assert not behind, f"paid: attacks behind the revive offer at {behind}"
after = between(attacks, closed["frame"], LAST)
assert after, "paid: the boss did not fight on after the revive"
print(f"paid: none behind the offer (frames {opened}-{closed['frame']}), {len(after)} after it")
PY
