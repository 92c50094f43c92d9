#!/usr/bin/env bash
# The pause popup's settings in whole runs of the program, across a restart: a preference file
# from before the settings plays as it always did, every setting tapped in the popup is saved,
# and the next start reads each of them back (tapping each once more traces the value that
# follows the stored one) and acts on them: vibration on a jump, and Jump under the left thumb.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }
run() {  # folder, input, trace
  "$program" --headless --scene MainGame --frames 200 --data-dir "$1" --input "$2" --trace "$3" >/dev/null
}
settings() { grep '"event":"setting"' "$1" | sed 's/.*"name":"\([^"]*\)","value":\([0-9]*\).*/\1=\2/' | tr '\n' ' '; }
count() { grep -c "$2" "$1" || true; }

# The input of a run: a press on the screen's bottom-left corner (Hold for a right-handed player,
# Jump for a left-handed one), then the pause popup with the given settings rows tapped in turn.
script() {  # file, rows...
  local file=$1 frame=123
  shift
  printf '90 mouse down 60 45\n100 mouse up 60 45\n120 click Canvas/button_pause\n' >"$file"
  for row in "$@"; do
    echo "$frame click Canvas/PopupPauseGame/panel/settings/$row" >>"$file"
    frame=$((frame + 1))
  done
  echo "140 click default" >>"$file"
}

mkdir -p "$work/data"
echo '{"IsFirst": 1, "sound_on": 1, "music_on": 1}' >"$work/data/prefs.json"
script "$work/first.in" music/down music/down music/down effects/down effects/down effects/down \
  flash shake vibration left_handed
run "$work/data" "$work/first.in" "$work/first.jsonl"
[ "$(count "$work/first.jsonl" '"event":"jump"')" = 0 ] || fail "the corner jumped for a right-handed player"
before=$(sed '/"name":"vibration_on"/q' "$work/first.jsonl")
[ "$(grep -c '"event":"vibrate"' <<<"$before" || true)" = 0 ] || fail "vibration before it was switched on"
grep -q '"event":"vibrate","cause":"pickup"' "$work/first.jsonl" || fail "pick-ups after it was switched on were not felt"
got=$(settings "$work/first.jsonl")
want="music_volume=90 music_volume=80 music_volume=70 effects_volume=90 effects_volume=80 effects_volume=70 flash_on=0 shake_on=0 vibration_on=1 left_handed=1 "
[ "$got" = "$want" ] || fail "first run's settings: $got"
for kv in '"music_volume": 70' '"effects_volume": 70' '"flash_on": 0' '"shake_on": 0' '"vibration_on": 1' '"left_handed": 1' '"sound_on": 1'; do
  grep -q "$kv" "$work/data/prefs.json" || fail "prefs.json lacks $kv: $(cat "$work/data/prefs.json")"
done

# The next start: the corner is Jump now and the jump is felt; each setting reads back as stored.
script "$work/second.in" music/down effects/up flash shake vibration left_handed
run "$work/data" "$work/second.in" "$work/second.jsonl"
[ "$(count "$work/second.jsonl" '"event":"jump"')" = 1 ] || fail "the corner did not jump for a left-handed player"
grep -q '"event":"vibrate","cause":"jump"' "$work/second.jsonl" || fail "the jump was not felt"
got=$(settings "$work/second.jsonl")
want="music_volume=60 effects_volume=80 flash_on=1 shake_on=1 vibration_on=0 left_handed=0 "
[ "$got" = "$want" ] || fail "second run's settings: $got"
echo "settings: ok"
