#!/usr/bin/env bash
# Pictures of every screen a player meets, at the five screen shapes the layouts are made for:
# the start scene, the daily wheel, the weapons list and the upgrade panel just after a purchase,
# the skills with a description bubble open, the pause and how-to-play popups, the revive offer,
# game over, the winner and a boss fight. Each is one scripted run in a window of its own under
# Xvfb, from a fresh data folder. The frame of each picture is read from the trace: a headless run
# at the same shape with the same seed, save and input finds the event that opens the screen, and
# the picture is taken a set time after it, once the screen's opening animation is over. The
# windowed run writes its own trace, which must show the same event at the same frame: a picture
# of anything else is an error, not a picture. Any picture not saved is named at the end and the
# script exits 1.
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

# The first frame of a trace line matching PATTERN in a headless run: first_frame PATTERN TRACE
first_frame() {
  grep -m1 -- "$1" "$2" | sed -E 's/^\{"frame":([0-9]+).*/\1/' || true
}

failed=()
fail() {  # fail FILE REASON...: say why FILE is missing and remember it
  local file=$1; shift
  echo "no picture $file: $*" >&2
  rm -f "$file"
  failed+=("$(basename "$file")")
}

# shot FILE SAVE INPUT PATTERN AFTER SECONDS ARGS...: a picture taken AFTER frames past the first
# trace event matching PATTERN, looked for in SECONDS of a headless run (seed 1 unless SEED).
shot() {
  local file=$1 save=$2 input=$3 pattern=$4 after=$5 seconds=$6; shift 6
  local name data run=(--fixed-dt "$dt" --seed "${SEED:-1}") f g
  name=$(basename "$file" .png)
  data="$work/$name"
  printf '%b' "$input" >"$data.in"
  rm -rf "$data.probe"; cp -r "$work/$save" "$data.probe"
  "$program" --headless "${run[@]}" --data-dir "$data.probe" --input "$data.in" --seconds "$seconds" "$@" \
    --trace "$data.probe.trace" >/dev/null 2>"$data.probe.log" ||
    { fail "$file" "the headless run failed: $(tail -1 "$data.probe.log")"; return; }
  if grep -q '"text":"Scripted click found no button' "$data.probe.trace"; then
    fail "$file" "$(grep -m1 -o 'Scripted click found no button at [^"]*' "$data.probe.trace")"; return
  fi
  f=$(first_frame "$pattern" "$data.probe.trace")
  [ -n "$f" ] || { fail "$file" "no $pattern in $seconds s of a headless run"; return; }
  rm -rf "$data"; cp -r "$work/$save" "$data"
  "$program" "${run[@]}" --data-dir "$data" --input "$data.in" --screenshot "$file" --at-frame $((f + after)) "$@" \
    --trace "$data.trace" >/dev/null 2>"$data.log" ||
    { fail "$file" "the windowed run failed: $(tail -1 "$data.log")"; return; }
  [ -s "$file" ] || { fail "$file" "the windowed run saved nothing at frame $((f + after))"; return; }
  g=$(first_frame "$pattern" "$data.trace")
  [ "$g" = "$f" ] || { fail "$file" "the windowed run met $pattern at frame ${g:-never}, the headless one at $f"; return; }
  echo "$file (frame $((f + after)): $after after $pattern)"
}

menu='"event":"menu","name":'
popup='"event":"popup","name":'
for shape in $shapes; do
  for view in $views; do
    file="$out/$shape-$view.png"
    win=(--window "$shape")
    case $view in
      # The knight lands and stands; the wheel turns in.
      start) shot "$file" spun "" '"event":"scene","name":"Start"' 150 5 "${win[@]}" ;;
      wheel) shot "$file" due "" "$menu\"MenuDailyRewards\",\"state\":\"open\"" 60 5 "${win[@]}" ;;
      weapons) shot "$file" spun "130 click Canvas/WeaponsGroup/Weapons\n" "$menu\"MenuWapons\",\"state\":\"open\"" 40 5 \
        "${win[@]}" ;;
      upgrade)
        shot "$file" spun "130 click Canvas/WeaponsGroup/Weapons\n160 click Canvas/MenuWapons/Panel/List/Grid/SWORD_WOOD\n200 click Canvas/MenuWapons/Panel/Upgrade/Buy\n" \
          '"event":"upgrade","weapon":"SWORD_WOOD"' 16 5 "${win[@]}" ;;
      skills)  # the bubble opens on the click, 30 frames after the menu
        shot "$file" spun "130 click Canvas/SkillsGroup/Skills\n160 click Canvas/MenuInventory/Panel/Grid/Add_5_Live\n" \
          "$menu\"MenuInventory\",\"state\":\"open\"" 60 5 "${win[@]}" ;;
      pause) shot "$file" spun "60 click Canvas/button_pause\n" '"event":"pause","state":"open","screen":"pause"' 30 5 \
        --scene MainGame "${win[@]}" ;;
      howtoplay) shot "$file" new "" '"event":"pause","state":"open","screen":"how_to_play"' 30 5 --scene MainGame \
        "${win[@]}" ;;
      revive) SEED=5 shot "$file" spun "" "$popup\"PopupRevive\",\"state\":\"open\"" 40 120 --scene MainGame "${win[@]}" ;;
      gameover) SEED=5 shot "$file" spun "" "$popup\"PopupGameOver\",\"state\":\"open\"" 40 120 --scene MainGame \
        "${win[@]}" ;;
      # The built-in player replays soon after the winner's popup opens.
      winner) shot "$file" spun "" '"event":"game_over","winner":true' 30 240 --scene MainGame --autoplay \
        --levels "$work/boss.json" "${win[@]}" ;;
      boss) shot "$file" spun "" '"event":"attack_item"' 200 240 --scene MainGame --autoplay --levels "$work/boss.json" \
        "${win[@]}" ;;
      *) fail "$file" "no view called $view" ;;
    esac
  done
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "screenshots.sh: ${#failed[@]} pictures not saved: ${failed[*]}" >&2
  exit 1
fi
