#!/usr/bin/env bash
# Pictures of every screen a player meets, at the five screen shapes the layouts are made for:
# the start scene, the daily wheel, the weapons list and the upgrade panel just after a purchase,
# the skills with a description bubble open, the pause and how-to-play popups, the revive offer,
# game over, the winner and a boss fight. Each is one scripted run in a window of its own under
# Xvfb, from a fresh data folder; the frame of an in-game popup is read first from a headless run
# at the same shape with the same seed.
#
#   bash scripts/screenshots.sh [OUT_DIR] [PROGRAM]     # default build/screenshots, build/release
#   SHAPES="1080x1920" VIEWS="wheel pause" bash scripts/screenshots.sh   # a few of them
set -euo pipefail
# A display of its own: the whole script runs again under xvfb-run, which picks a free one.
if [ -z "${QB_SCREENSHOTS_UNDER_XVFB:-}" ]; then
  QB_SCREENSHOTS_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 2400x2000x24 -nolisten tcp" bash "$0" "$@"
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
out=$(realpath -m "${1:-$root/build/screenshots}")
program=$(realpath "${2:-$root/build/release/quillbox-trek}")
shapes=${SHAPES:-"1280x720 2340x1080 1080x1920 1024x768 480x270"}
views=${VIEWS:-"start wheel weapons upgrade skills pause howtoplay revive gameover winner boss"}
dt=0.0166667
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export SDL_AUDIODRIVER=dummy

# Saves: a wheel spun an hour ago (or two days ago), energy to spend, skills unlocked.
python3 - "$work" <<'PY'
import json, os, sys, time
work = sys.argv[1]
def file_time(hours_ago):
    return int((time.time() - hours_ago * 3600) * 10**7) + 116444736000000000
def save(name, spun_hours_ago, energy=0, unlocked=(), seen_help=True):
    os.makedirs(os.path.join(work, name))
    data = {"version": "1.0", "HighScore": 120, "Energy": energy,
            "player": {"name": "", "currentWapon": 0, "currentTypeDameUpgrade": 0,
                       "listWaponUnlock": [{"typeWapons": 0, "currentTypeDameUpdate": 0}], "indexhair": 0,
                       "indexSheild": 0},
            "ListSpecialItemDataUnlock": list(unlocked), "ListSpecialItemPlayerUse": list(unlocked[:1]),
            "timeSpinDailyReward": {"value": file_time(spun_hours_ago)}, "maxCurrentLevel": 0, "currentMap": 0,
            "maxMapUnlock": 0}
    json.dump(data, open(os.path.join(work, name, "data.bin"), "w"))
    prefs = {"sound_on": 1}
    if seen_help:
        prefs["IsFirst"] = 1
    json.dump(prefs, open(os.path.join(work, name, "prefs.json"), "w"))
save("spun", 1, energy=900, unlocked=[1, 2, 3, 4])
save("due", 48)
save("new", 1, seen_help=False)
# The winner and the boss fight: one flat screen, then the last boss on flat ground.
def item(kind, x, y):
    return {"type": kind, "typeSpecialItem": 0, "localPosition": {"x": x, "y": y, "z": 0},
            "localScale": {"x": 1, "y": 1, "z": 1}, "localRotation": {"x": 0, "y": 0, "z": 0, "w": 1},
            "animatorPosition": {"type": 0, "isMoveByTween": False, "delta": 0, "timeToMove": 0,
                                 "flipAtFirstTime": False}}
flat = [item(3, x, -4) for x in range(-8, 9)]
levels = [{"typeBoss": 0, "name": "Lead_in", "listItem": flat, "scoreBonus": 0},
          {"typeBoss": 6, "name": "Last_boss", "listItem": flat, "scoreBonus": 5},
          {"typeBoss": 0, "name": "After", "listItem": flat, "scoreBonus": 0}]
json.dump({"data": levels}, open(os.path.join(work, "boss.json"), "w"))
PY

# The first frame of a trace line matching $2 in a headless run: trace NAME PATTERN ARGS...
first_frame() {
  local pattern=$1; shift
  "$program" --headless --fixed-dt "$dt" "$@" --trace - 2>/dev/null | grep -m1 -- "$pattern" |
    sed -E 's/^\{"frame":([0-9]+).*/\1/' || true
}

# shot FILE SAVE FRAME INPUT ARGS...: a picture of FRAME of a windowed run (seed 1 unless SEED).
shot() {
  local file=$1 save=$2 frame=$3 input=$4; shift 4
  local data="$work/run-$(basename "$file" .png)"
  rm -rf "$data"; cp -r "$work/$save" "$data"
  printf '%b' "$input" >"$data.in"
  "$program" --fixed-dt "$dt" --seed "${SEED:-1}" --data-dir "$data" --input "$data.in" \
    --screenshot "$file" --at-frame "$frame" "$@" >/dev/null 2>"$data.log" ||
    { echo "no picture $file:"; tail -3 "$data.log"; }
}

for shape in $shapes; do
  for view in $views; do
    file="$out/$shape-$view.png"
    win=(--window "$shape")
    case $view in
      start) shot "$file" spun 150 "" "${win[@]}" ;;
      wheel) shot "$file" due 150 "" "${win[@]}" ;;
      weapons) shot "$file" spun 170 "130 click Canvas/WeaponsGroup/Weapons\n" "${win[@]}" ;;
      upgrade)
        shot "$file" spun 216 "130 click Canvas/WeaponsGroup/Weapons\n160 click Canvas/MenuWapons/Panel/List/Grid/SWORD_WOOD\n200 click Canvas/MenuWapons/Panel/Upgrade/Buy\n" "${win[@]}" ;;
      skills)
        shot "$file" spun 190 "130 click Canvas/SkillsGroup/Skills\n160 click Canvas/MenuInventory/Panel/Grid/Add_5_Live\n" "${win[@]}" ;;
      pause) shot "$file" spun 90 "60 click Canvas/button_pause\n" --scene MainGame "${win[@]}" ;;
      howtoplay) shot "$file" new 30 "" --scene MainGame "${win[@]}" ;;
      revive|gameover)
        rm -rf "$work/probe"; cp -r "$work/spun" "$work/probe"
        f=$(first_frame '"name":"PopupRevive","state":"open"' --scene MainGame --seed 5 --seconds 120 \
              --data-dir "$work/probe" "${win[@]}")
        [ -n "$f" ] || { echo "$shape: no revive offer in two minutes"; continue; }
        if [ "$view" = revive ]; then
          SEED=5 shot "$file" spun $((f + 40)) "" --scene MainGame "${win[@]}"
        else  # the offer times out after five seconds
          SEED=5 shot "$file" spun $((f + 360)) "" --scene MainGame "${win[@]}"
        fi ;;
      winner|boss)
        rm -rf "$work/probe"; cp -r "$work/spun" "$work/probe"
        if [ "$view" = winner ]; then pattern='"name":"PopupGameOver","state":"open"'; extra=30  # the built-in player replays soon after
        else pattern="\"event\":\"attack_item\""; extra=200; fi
        f=$(first_frame "$pattern" --scene MainGame --seed 1 --autoplay --seconds 240 --levels "$work/boss.json" \
              --data-dir "$work/probe" "${win[@]}")
        [ -n "$f" ] || { echo "$shape: no $view in four minutes of play"; continue; }
        shot "$file" spun $((f + extra)) "" --scene MainGame --autoplay --levels "$work/boss.json" "${win[@]}" ;;
    esac
    [ -s "$file" ] && echo "$file"
  done
done
