#!/usr/bin/env bash
# The whole loop from the start scene, headless, read from the trace and the save file:
#   launch 1: the start scene opens first; play; a run earns energy and unlocks Add_5_Live; game
#   over; back (the back key on the game-over popup) to the start scene; buy the wooden sword's
#   next level with the energy earned; tick Add_5_Live; the back key leaves the game.
#   launch 2, on that save with its last spin made a day old: the daily wheel opens by itself;
#   back cannot close it before the spin; spin; back closes it; play: the second run carries
#   Add_5_Live (two extra hearts on its first screen) and the upgraded sword (damage 13 at the
#   boss).
# The frames of the run's two popups are read from a first launch and the launch repeated with
# the same seed, so the script does not depend on how long the run takes.
set -euo pipefail
program=$1
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
work=${KEEP:-$(mktemp -d)}
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
has() { grep -q -- "$2" "$work/$1.jsonl" || fail "$1: no line matching $2"; }
hasnt() { ! grep -q -- "$2" "$work/$1.jsonl" || fail "$1: a line matching $2"; }
frame_of() { grep -m1 -- "$2" "$work/$1.jsonl" | sed -E 's/^\{"frame":([0-9]+).*/\1/' || true; }
save() { python3 -c "import json,sys; s=json.load(open('$work/data/data.bin')); print(eval(sys.argv[1]))" "$1"; }

# A save whose wheel was spun an hour ago, no energy, the how-to-play screen seen.
mkdir -p "$work/pristine"
printf '{\n  "sound_on": 1,\n  "IsFirst": 1\n}' >"$work/pristine/prefs.json"
python3 - "$work" <<'PY'
import json, sys, time
work = sys.argv[1]
def file_time(hours_ago):
    return int((time.time() - hours_ago * 3600) * 10**7) + 116444736000000000
save = {"version": "1.0", "HighScore": 0, "Energy": 0,
        "player": {"name": "", "currentWapon": 0, "currentTypeDameUpgrade": 0,
                   "listWaponUnlock": [{"typeWapons": 0, "currentTypeDameUpdate": 0}], "indexhair": 0, "indexSheild": 0},
        "ListSpecialItemDataUnlock": [], "ListSpecialItemPlayerUse": [],
        "timeSpinDailyReward": {"value": file_time(1)}, "maxCurrentLevel": 0, "currentMap": 0, "maxMapUnlock": 0}
json.dump(save, open(work + "/pristine/data.bin", "w"))
# Seven screens of stars at the knight's height (the first with the Add_5_Live carrier), then thorns.
def item(kind, x, y, special=0):
    return {"type": kind, "typeSpecialItem": special, "localPosition": {"x": x, "y": y, "z": 0},
            "localScale": {"x": 1, "y": 1, "z": 1}, "localRotation": {"x": 0, "y": 0, "z": 0, "w": 1},
            "animatorPosition": {"type": 0, "isMoveByTween": False, "delta": 0, "timeToMove": 0, "flipAtFirstTime": False}}
levels = []
for n in range(8):
    items = [item(3, x, -4) for x in range(-8, 9)]
    if n < 7:
        items += [item(0, -7 + 0.5 * i, -2.5) for i in range(29)]
        if n == 0:
            items.append(item(10, 7.5, -2.5, special=1))
    else:
        items += [item(9, x, -3) for x in range(-2, 9)]
    levels.append({"typeBoss": 0, "name": "Loop_%d" % n, "listItem": items, "scoreBonus": 0})
json.dump({"data": levels}, open(work + "/levels.json", "w"))
PY

# launch 1, NAME INPUT: a fresh copy of the pristine save each time.
launch1() {
  rm -rf "$work/data"; cp -r "$work/pristine" "$work/data"
  "$program" --headless --seconds 120 --seed 3 --data-dir "$work/data" --levels "$work/levels.json" \
    --input "$work/$2" --trace - >"$work/$1.jsonl"
}
printf '100 click Canvas/PlayGroup/Play\n' >"$work/a.in"
launch1 probe1 a.in
[ "$(grep -m1 '"event":"scene"' "$work/probe1.jsonl" | grep -c '"name":"Start"')" = 1 ] || fail "the first scene is not Start"
special=$(frame_of probe1 '"name":"PopupSpecialItem","state":"open"')
[ -n "$special" ] || fail "the run never unlocked its special item"
printf '%d click default\n' $((special + 10)) >>"$work/a.in"
launch1 probe2 a.in
over=$(frame_of probe2 '"name":"PopupGameOver","state":"open"')
[ -n "$over" ] || fail "the run never reached game over"
cat >>"$work/a.in" <<IN
$((over + 30)) key down Escape
$((over + 31)) key up Escape
$((over + 200)) click Canvas/WeaponsGroup/Weapons
$((over + 230)) click Canvas/MenuWapons/Panel/List/Grid/SWORD_WOOD
$((over + 260)) click Canvas/MenuWapons/Panel/Upgrade/Buy
$((over + 290)) key down Escape
$((over + 291)) key up Escape
$((over + 320)) key down Escape
$((over + 321)) key up Escape
$((over + 350)) click Canvas/SkillsGroup/Skills
$((over + 380)) click Canvas/MenuInventory/Panel/Grid/Add_5_Live/Tick
$((over + 410)) click Canvas/MenuInventory/Panel/Ok
$((over + 440)) key down Escape
IN
launch1 first a.in
hasnt first '"level":"error"'
energy=$(grep '"event":"energy"' "$work/first.jsonl" | tail -1 | sed -E 's/.*"value":([0-9]+).*/\1/')
[ "$energy" -gt 100 ] || fail "first: the run earned $energy energy, not enough for the 100 of the upgrade"
has first '"name":"PopupGameOver","state":"close","result":"menu"'
[ "$(grep '"event":"scene"' "$work/first.jsonl" | sed -E 's/.*"name":"([A-Za-z]+)".*/\1/' | tr '\n' ' ')" = "Start MainGame Start " ] \
  || fail "first: the scenes were not Start, MainGame, Start"
for m in MenuWapons MenuUpgradeWapons MenuInventory; do
  has first "\"event\":\"menu\",\"name\":\"$m\",\"state\":\"open\""
  has first "\"event\":\"menu\",\"name\":\"$m\",\"state\":\"close\""
done
hasnt first '"name":"MenuDailyRewards"'
has first '"event":"upgrade","weapon":"SWORD_WOOD","level":"Dame_1","cost":100'
has first '"analytics","name":"Upgrade_Wapons_SWORD_WOOD_Dame_1"'
has first '"event":"inventory","chosen":\["Add_5_Live"\]'
has first '"event":"quit","by":"back"'
# The panel closed by back before the menu, the menu before the inventory opened.
[ "$(frame_of first '"name":"MenuUpgradeWapons","state":"close"')" -lt "$(frame_of first '"name":"MenuWapons","state":"close"')" ] \
  || fail "first: back did not close the upgrade panel before the weapons menu"
[ "$(save "s['Energy']")" = $((energy - 100)) ] || fail "first: the save does not hold the energy left after the upgrade"
[ "$(save "s['player']['listWaponUnlock']")" = "[{'typeWapons': 0, 'currentTypeDameUpdate': 1}]" ] || fail "first: the sword's level is not saved"
[ "$(save "(s['player']['currentWapon'], s['player']['currentTypeDameUpgrade'])")" = "(0, 1)" ] || fail "first: the carried weapon is not the upgraded sword"
[ "$(save "s['ListSpecialItemDataUnlock']")" = "[1]" ] || fail "first: Add_5_Live is not unlocked in the save"
[ "$(save "s['ListSpecialItemPlayerUse']")" = "[1]" ] || fail "first: Add_5_Live is not chosen in the save"

# launch 2: the last spin a day and an hour old; the shipped levels, the built-in player.
python3 -c "
import json, time
f='$work/data/data.bin'; s=json.load(open(f))
s['timeSpinDailyReward']['value'] = int((time.time() - 25 * 3600) * 10**7) + 116444736000000000
json.dump(s, open(f, 'w'))"
before=$(save "s['Energy']")
cat >"$work/b.in" <<IN
20 key down Escape
21 key up Escape
30 click Canvas/MenuDailyRewards/Spin
40 key down Escape
41 key up Escape
200 key down Escape
201 key up Escape
260 click Canvas/PlayGroup/Play
IN
"$program" --headless --autoplay --seconds 130 --seed 3 --data-dir "$work/data" --input "$work/b.in" --trace - >"$work/second.jsonl"
hasnt second '"level":"error"'
[ "$(frame_of second '"name":"MenuDailyRewards","state":"open"')" = 1 ] || fail "second: the wheel did not open with the start scene"
closed=$(frame_of second '"name":"MenuDailyRewards","state":"close"')
[ -n "$closed" ] && [ "$closed" -ge 200 ] || fail "second: back closed the wheel before its spin was over (frame $closed)"
has second '"analytics","name":"Spin_Daily_Reward"'
wheel=$(grep -m1 '"event":"wheel"' "$work/second.jsonl") || fail "second: no wheel line"
reward=$(sed -E 's/.*"reward":([0-9]+).*/\1/' <<<"$wheel")
roll=$(sed -E 's/.*"roll":([0-9]+).*/\1/' <<<"$wheel")
wedge=$(sed -E 's/.*"wedge":([0-9]+).*/\1/' <<<"$wheel")
python3 -c "
bounds=[0,40,58,70,80,88,94,98,100]; rewards=[10,20,30,40,50,60,70,100]
w=[i for i in range(8) if bounds[i] <= $roll < bounds[i+1]][0]
assert (w, rewards[w]) == ($wedge, $reward), 'roll $roll gave wedge $wedge and $reward'" || fail "second: the wheel's wedge does not follow its roll"
[ "$(save "s['Energy']")" -ge $((before + reward)) ] || fail "second: the save lacks the wheel's $reward energy"
python3 -c "
import json, time
s=json.load(open('$work/data/data.bin'))
age=time.time() - (s['timeSpinDailyReward']['value'] - 116444736000000000) / 1e7
# The run's wall clock moves with game time, which runs ahead of real time headless (130 s here).
assert -130 <= age < 600, age" || fail "second: the spin's time is not saved"
run=$(frame_of second '"event":"scene","name":"MainGame"')
[ -n "$run" ] || fail "second: play did not start a run"
# Add_5_Live: two extra hearts on the first screen; the knight, running, takes them.
# One awk, no early-closing pipe: under pipefail a reader that stops early fails the writer.
lives=$(awk -v f="$run" -F'"frame":' '{split($2,a,",")} a[1]+0 >= f && /"event":"lives"/ && ++n == 2 {print; exit}' "$work/second.jsonl")
grep -q '"value":5' <<<"$lives" || fail "second: no extra hearts from Add_5_Live ($lives)"
# The sword at Dame_1 deals 13.
has second '"event":"weapon_throw","damage":13'
hasnt second '"event":"weapon_throw","damage":10'
echo "start loop: energy $energy earned, upgrade bought, Add_5_Live chosen, wheel $reward, second run with both"
