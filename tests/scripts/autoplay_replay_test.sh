#!/usr/bin/env bash
# A recorded seed-1 autoplay run to the winner, replayed without the built-in player: the same
# trace byte for byte (the recording holds the player's presses as input; without them the
# knight does not win, so nothing else plays). A recording made by another version says so and
# plays on; a recording that cannot be read and options the recording decides are refused (2).
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$program" --headless --scene MainGame --autoplay --seed 1 --now 2027-01-04T09:30:00Z --frames 20320 \
  --data-dir "$work/recorded" --trace "$work/recorded.jsonl" --record "$work/run.rec" >/dev/null 2>&1 ||
  fail "the autoplay run failed"
grep -q '"event":"game_over","winner":true' "$work/recorded.jsonl" || fail "the recorded run did not win"
grep -qx 'autoplay yes' "$work/run.rec" || fail "the recording does not say the run was autoplay"
grep -q '^bot [0-9]* press Jump ' "$work/run.rec" || fail "the recording holds no presses of the player"

"$program" --headless --replay "$work/run.rec" --data-dir "$work/replayed" --trace "$work/replayed.jsonl" \
  >/dev/null 2>&1 || fail "the replay failed"
cmp -s "$work/recorded.jsonl" "$work/replayed.jsonl" ||
  { diff "$work/recorded.jsonl" "$work/replayed.jsonl" | head -5; fail "the replay's trace is not the run's"; }

grep -v '^bot ' "$work/run.rec" >"$work/no-presses.rec"
"$program" --headless --replay "$work/no-presses.rec" --data-dir "$work/alone" --trace "$work/alone.jsonl" \
  >/dev/null 2>&1 || fail "the replay without presses failed"
! grep -q '"winner":true' "$work/alone.jsonl" || fail "a replay without the recorded presses won: something else played"

sed 's/^version .*/version 0.0.9/' "$work/run.rec" >"$work/old.rec"
"$program" --headless --replay "$work/old.rec" --data-dir "$work/old" --trace "$work/old.jsonl" >/dev/null 2>&1 ||
  fail "the replay of another version's recording failed"
grep -q 'Replay of a run recorded by version 0.0.9' "$work/old.jsonl" || fail "another version's recording is not named"
[ "$(grep -v 'recorded by version 0.0.9' "$work/old.jsonl" | cmp - "$work/recorded.jsonl" && echo same)" = same ] ||
  fail "another version's recording did not play on as the run"

refused() {
  local code=0
  "$program" --headless "$@" >/dev/null 2>&1 || code=$?
  [ "$code" -eq 2 ] || fail "'$*' gave exit $code, not 2"
}
refused --replay "$work/run.rec" --seed 2
refused --replay "$work/run.rec" --autoplay
refused --replay "$work/run.rec" --record "$work/again.rec"
printf 'run-recording 1\n1 dt 0.016\n2 jump high\n' >"$work/bad.rec"
refused --replay "$work/bad.rec"
printf 'not a recording\n' >"$work/bad.rec"
refused --replay "$work/bad.rec"
echo "autoplay replay: the same trace to the winner, without the built-in player"
