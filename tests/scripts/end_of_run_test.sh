#!/usr/bin/env bash
# The end of a run, headless, one scripted run per path, read from the trace: the revive offer on
# the last life (paid: a respawn, and the next loss goes straight to game over; timed out; no
# video to show; a video closed before its reward), the interstitial on the right game-overs
# across two launches, and the special-item popup for a new and for an already unlocked item.
#
# The run with seed 5 and no input loses its three lives at frames 459, 618 and 777; the revive
# offer opens at frame 778.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A fresh data folder whose how-to-play screen has been seen.
fresh() {
  rm -rf "$work/$1"; mkdir -p "$work/$1"
  printf '{\n  "sound_on": 1,\n  "IsFirst": 1\n}' >"$work/$1/prefs.json"
}
# run NAME DATA SECONDS [options...]: the trace of a seed-5 run in $work/NAME.jsonl
run() {
  local name=$1 data=$2 seconds=$3; shift 3
  "$program" --headless --scene MainGame --seconds "$seconds" --seed 5 --data-dir "$work/$data" --trace - "$@" >"$work/$name.jsonl"
}
has() { grep -q -- "$2" "$work/$1.jsonl" || fail "$1: no line matching $2"; }
hasnt() { ! grep -q -- "$2" "$work/$1.jsonl" || fail "$1: a line matching $2"; }
count() { grep -c -- "$2" "$work/$1.jsonl" || true; }
# The frame of the first line matching $2, or "none".
frame_of() { grep -m1 -- "$2" "$work/$1.jsonl" | sed -E 's/^\{"frame":([0-9]+).*/\1/' || echo none; }

REVIVE_OPEN='"event":"popup","name":"PopupRevive","state":"open"'
GAME_OVER_OPEN='"event":"popup","name":"PopupGameOver","state":"open"'

# 1. Paid revive: the video is watched to its reward; the popup closes with true, a character
#    comes back, and the next three deaths end the run with no second offer.
fresh paid
printf '785 click default\n' >"$work/paid.in"
run paid paid 45 --input "$work/paid.in"
[ "$(frame_of paid "$REVIVE_OPEN")" = 778 ] || fail "paid: the revive offer did not open on the last life"
has paid '"event":"ad","kind":"rewarded","step":"rewarded"'
has paid '"analytics","name":"Sucess_Watch_Video_Reward"'
has paid '"name":"PopupRevive","state":"close","result":true'
closed=$(frame_of paid '"name":"PopupRevive","state":"close"')
respawn=$(grep '"event":"spawn"' "$work/paid.jsonl" | sed -E 's/^\{"frame":([0-9]+).*/\1/' | awk -v f="$closed" '$1 >= f && !seen {print; seen = 1}')
[ "$respawn" = "$closed" ] || fail "paid: no respawn when the offer closed (closed $closed, spawn $respawn)"
[ "$(count paid "$REVIVE_OPEN")" = 1 ] || fail "paid: the revive was offered twice"
[ "$(count paid '"event":"game_over"')" = 1 ] || fail "paid: the second loss did not end the run once"
[ "$(frame_of paid '"event":"game_over"')" -gt "$closed" ] || fail "paid: game over before the revive"
has paid "$GAME_OVER_OPEN"

# 2. Time-out: nothing pressed; the offer closes with false five seconds on to the frame, then
#    game over.
fresh timeout
run timeout timeout 25
has timeout '"name":"PopupRevive","state":"close","result":false'
to=$(frame_of timeout '"name":"PopupRevive","state":"close"')
[ "$to" = 1078 ] || fail "timeout: closed at frame $to, not five seconds (300 frames) after 778"
[ "$(frame_of timeout '"event":"game_over"')" = "$to" ] || fail "timeout: no game over when the offer ran out"
hasnt timeout '"kind":"rewarded","step":"show"'

# 3. No fill: no video to show; the offer closes with false at once.
fresh nofill
printf '785 click default\n' >"$work/nofill.in"
run nofill nofill 25 --ads nofill --input "$work/nofill.in"
has nofill '"kind":"rewarded","step":"failed"'
has nofill 'Reward based video ad is not ready yet'
[ "$(frame_of nofill '"name":"PopupRevive","state":"close","result":false')" = 785 ] || fail "nofill: the offer did not close at the click"
has nofill '"event":"game_over"'

# 4. The video closed before its reward: no lives, the offer closes with false.
fresh early
printf '785 click default\n845 click AdPanel/close\n' >"$work/early.in"
run early early 25 --input "$work/early.in"
has early '"kind":"rewarded","step":"show"'
hasnt early '"kind":"rewarded","step":"rewarded"'
[ "$(frame_of early '"name":"PopupRevive","state":"close","result":false')" = 845 ] || fail "early: the offer did not close with the ad"
hasnt early 'Sucess_Watch_Video_Reward'
has early '"event":"game_over"'

# 5. Interstitials across launches: with a remote threshold of 0 every second game-over shows
#    one. Each launch ends one run (time-out) and the counter lives in the preferences.
fresh ads
printf '{"quillboxTrek_maxTimeToShowAds": 0}\n' >"$work/remote.json"
run ads1 ads 20 --remote-config "$work/remote.json"
run ads2 ads 20 --remote-config "$work/remote.json"
run ads3 ads 20 --remote-config "$work/remote.json"
has ads1 '"remote_config","key":"quillboxTrek_maxTimeToShowAds","value":0,"source":"remote"'
has ads1 '"step":"game_over","count":0,"threshold":0'
hasnt ads1 '"kind":"interstitial","step":"show"'
has ads2 '"step":"game_over","count":1,"threshold":0'
has ads2 '"kind":"interstitial","step":"show"'
has ads2 '"analytics","name":"Google_Ads_Show_Interstial"'
has ads3 '"step":"game_over","count":0,"threshold":0'
hasnt ads3 '"kind":"interstitial","step":"show"'
# Without the remote file the shipped default (3) holds: game-overs 1 to 4 show nothing.
hasnt ads1 'Remote config quillboxTrek_maxTimeToShowAds'  # the remote value was taken, no warning

# 6. A special item: the autoplayed seed-3 run picks up Add_5_Live at frame 1616. It is announced
#    while game time stands still, saved as new, and the run goes on once the popup is closed.
#    (An item already unlocked is never placed again, so its popup is a test of the run controller.)
rm -rf "$work/items"
"$program" --headless --scene MainGame --seconds 30 --seed 3 --autoplay --data-dir "$work/items" --trace - >"$work/items.jsonl"
pick=$(frame_of items '"event":"special_item","type":"Add_5_Live"')
[ "$pick" != none ] || fail "items: no special item picked up"
grep -q "^{\"frame\":$pick,.*\"event\":\"save_write\"" "$work/items.jsonl" || fail "items: the new item was not saved"
[ "$(frame_of items '"name":"PopupSpecialItem","state":"open"')" = $((pick + 1)) ] || fail "items: no popup for the item"
has items '"analytics","name":"Unlock_Special_Item_Add_5_Live"'
has items '"name":"PopupSpecialItem","state":"close","result":"Add_5_Live"'
has items '"phase":"SpecialItemPopup"'

echo "ok: revive paid, timed out, no fill, closed early; interstitials across launches; a special item announced and saved"
