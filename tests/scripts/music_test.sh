#!/usr/bin/env bash
# Music through the sound manager's music channel, with a real audio device (SDL's dummy driver)
# in a window under Xvfb: the map's loop starts with the run, the pause popup's sound switch
# pauses and resumes it and writes "music_on", a player who had turned sound off hears none, and
# a boss fight has its own loop that gives way to the next map's after the boss.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
# X and the GL stack keep some memory to the end; that is theirs, not ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

fail() { echo "FAIL: $*"; exit 1; }
music() { grep '"event":"music"' "$1" | sed 's/.*"clip":"\([^"]*\)","state":"\([^"]*\)".*/\1 \2/' | tr '\n' ';'; }

windowed() {  # folder, input, trace
  timeout 300 xvfb-run -a -s "-screen 0 1280x720x24" "$program" --scene MainGame --window 640x360 --fixed-dt 0.016666667 \
    --frames 200 --data-dir "$1" --input "$2" --trace "$3" >/dev/null
}

# A player who has seen the help: the loop plays; the switch pauses it, then resumes it.
mkdir -p "$work/on"
echo '{"IsFirst": 1}' >"$work/on/prefs.json"
printf '60 click Canvas/button_pause\n90 click Canvas/PopupPauseGame/panel/button_sound\n' >"$work/off.in"
windowed "$work/on" "$work/off.in" "$work/on.jsonl"
got=$(music "$work/on.jsonl")
[ "$got" = "music_map1 play;music_map1 pause;" ] || fail "switching music off: $got"
grep -q '"music_on": 0' "$work/on/prefs.json" || fail "the switch did not write music_on 0: $(cat "$work/on/prefs.json")"

# The next start keeps it off; switching on resumes the loop asked for.
printf '60 click Canvas/button_pause\n90 click Canvas/PopupPauseGame/panel/button_sound\n' >"$work/on.in"
windowed "$work/on" "$work/on.in" "$work/again.jsonl"
got=$(music "$work/again.jsonl")
[ "$got" = "music_map1 off;music_map1 play;" ] || fail "switching music back on: $got"
grep -q '"music_on": 1' "$work/on/prefs.json" || fail "the switch did not write music_on 1"

# Sound turned off before music existed: music stays off too.
mkdir -p "$work/quiet"
echo '{"IsFirst": 1, "sound_on": 0}' >"$work/quiet/prefs.json"
: >"$work/none.in"
windowed "$work/quiet" "$work/none.in" "$work/quiet.jsonl"
got=$(music "$work/quiet.jsonl")
[ "$got" = "music_map1 off;" ] || fail "with sound off: $got"

# Through the first boss: its loop from the end of its entrance, the second map's after it.
"$program" --headless --scene MainGame --autoplay --seed 3 --seconds 150 --data-dir "$work/boss" --trace "$work/boss.jsonl"
got=$(music "$work/boss.jsonl")
[ "$got" = "music_map1 play;music_map1 stop;music_boss play;music_boss stop;music_map2 play;" ] ||
  fail "around the first boss: $got"
echo "music: ok"
