#!/usr/bin/env bash
# Runs played in a real window under Xvfb with real key and mouse events (xdotool), at the
# window's own frame times, recorded with --record, then replayed headless in fresh data folders:
# each replay's trace must be the recorded run's, byte for byte.
#   run         a run with a mouse click on the pause button, the back key, jumps and a held
#               knight, to game over (then stopped by SIGTERM, which the replay repeats)
#   editor      a level editor session: a level chosen and edited, a star placed and dragged,
#               typed text, undo and redo, Save over; the replay's level file must be the same
#   background  a run whose window loses its focus to another window and gets it back, and is
#               sent to the background and back (scripted, as a phone does it)
# Every recording is also kept in the data folder's replays/ as the newest run.
set -euo pipefail
program=$1
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
xvfb_pid=""
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v xdotool >/dev/null || fail "xdotool is missing (scripts/install-deps.sh installs it)"

display=""
for n in $(seq 141 190); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=$n; break; fi
done
[ -n "$display" ] || fail "no free X display number"
Xvfb ":$display" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
[ -e "/tmp/.X11-unix/X$display" ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=":$display" SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

seen_first() {  # a data folder whose how-to-play screen was seen
  mkdir -p "$1"
  printf '{\n  "sound_on": 1,\n  "IsFirst": 1\n}' >"$1/prefs.json"
}
window_of() {  # pid: sets window to the program's visible window, once it is there (90 s at most)
  window=""
  for _ in $(seq 1 900); do
    window=$(xdotool search --onlyvisible --pid "$1" --name 'Quillbox Trek' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && return 0
    sleep 0.1
  done
  return 1
}
start() {  # name data-folder args...: the program in its window, in the background
  local name=$1 data=$2
  shift 2
  "$program" --data-dir "$data" --trace "$work/$name.jsonl" --record "$work/$name.rec" "$@" >"$work/$name.log" 2>&1 &
  game=$!
  pids+=("$game")
  window_of "$game" || fail "$name: no window"
  sleep 1
  xdotool windowfocus --sync "$window"
}
at() { xdotool mousemove --window "$window" "$1" "$2"; sleep "${3:-0.25}"; }
finish() {  # name: stop the windowed run, then check its recording and replay it headless
  local name=$1
  shift
  kill -TERM "$game"
  local code=0
  wait "$game" || code=$?
  [ "$code" -eq 143 ] || { tail -5 "$work/$name.log"; fail "$name: the windowed run ended with $code"; }
  grep -q '"event":"stop","signal":"SIGTERM"' "$work/$name.jsonl" || fail "$name: no stop line"
  head -1 "$work/$name.rec" | grep -qx 'run-recording 1' || fail "$name: no recording"
  local steps
  steps=$(grep -cE '^[0-9]+ dt ' "$work/$name.rec")
  [ "$steps" -ge 10 ] || fail "$name: only $steps different frame times: the window's own were not kept"
  "$program" --headless --replay "$work/$name.rec" --data-dir "$(mktemp -d -p "$work")" \
    --trace "$work/$name-replay.jsonl" "$@" >/dev/null 2>&1 || fail "$name: the replay failed"
  cmp -s "$work/$name.jsonl" "$work/$name-replay.jsonl" ||
    { diff "$work/$name.jsonl" "$work/$name-replay.jsonl" | head -6; fail "$name: the replay's trace differs"; }
  echo "$name: $(wc -l <"$work/$name.jsonl") trace lines, $steps frame times, the same replayed headless"
}

# A run to game over.
seen_first "$work/run-data"
start run "$work/run-data" --scene MainGame
at 50 40
xdotool click 1  # the pause button
sleep 0.8
xdotool key Escape  # back: resumes
sleep 0.4
for pause in 0.5 0.9 0.3 1.2 0.6 0.4; do
  xdotool key space
  sleep "$pause"
done
xdotool keydown a
sleep 0.6
xdotool keyup a
for _ in $(seq 1 900); do  # the knight runs on by himself until his lives are gone
  grep -qs 'Dead_at_level' "$work/run-data/analytics.jsonl" && break
  sleep 0.1
done
sleep 0.5
finish run
grep -q '"event":"pause","state":"open"' "$work/run.jsonl" || fail "run: the click did not pause"
grep -q '"event":"jump"' "$work/run.jsonl" || fail "run: no jump"
grep -q '"event":"game_over"' "$work/run.jsonl" || fail "run: no game over"
newest=$(ls "$work/run-data/replays" | tail -1)
cmp -s "$work/run.rec" "$work/run-data/replays/$newest" || fail "run: the data folder's newest recording is not the run's"

# A level editor session.
cp "$source_dir/assets/MainGame/data.json" "$work/levels.json"
cp "$work/levels.json" "$work/levels-replay.json"
start editor "$(mktemp -d -p "$work")" --editor --levels "$work/levels.json"
at 120 170 && xdotool click 1     # the level list's third row
at 71 526 && xdotool click 1      # Edit
at 1081 260 && xdotool click 1    # the palette's Star
at 600 300 && xdotool click 1     # placed
sleep 0.3
at 600 300 0.1
xdotool mousedown 1
at 650 320 0.1
at 700 340 0.1
xdotool mouseup 1                 # dragged
at 1185 64 && xdotool click 1     # the level's name
xdotool type 'Hi'
xdotool key Return
at 640 600 && xdotool click 1
xdotool key ctrl+z
sleep 0.3
xdotool key ctrl+y
sleep 0.3
at 50 630 && xdotool click 1      # Save over
sleep 1
finish editor --levels "$work/levels-replay.json"
grep -q '"action":"place"' "$work/editor.jsonl" || fail "editor: nothing was placed"
grep -q '"action":"save"' "$work/editor.jsonl" || fail "editor: nothing was saved"
cmp -s "$work/levels.json" "$work/levels-replay.json" || fail "editor: the replay saved another level file"

# Focus lost to another window and back; sent to the background and back.
printf '60 background\n90 foreground\n' >"$work/away.in"
seen_first "$work/away-data"
start background "$work/away-data" --scene MainGame --input "$work/away.in"
main=$window
xdotool key space
"$program" --scene RenderTest --data-dir "$(mktemp -d -p "$work")" --frames 100000000 >/dev/null 2>&1 &
other=$!
pids+=("$other")
window_of "$other" || fail "background: no second window"
sleep 0.5
xdotool windowfocus --sync "$window"
sleep 1
xdotool windowfocus --sync "$main"
window=$main
sleep 0.5
xdotool key space
sleep 4
kill "$other" 2>/dev/null || true
finish background
grep -qE '^[0-9]+ focus lost$' "$work/background.rec" || fail "background: the focus was not lost"
grep -qE '^[0-9]+ focus gained$' "$work/background.rec" || fail "background: the focus did not come back"
grep -q '"frame":60,.*Save Game Complete' "$work/background.jsonl" || fail "background: going away did not save"
echo "window replays: all the same"
