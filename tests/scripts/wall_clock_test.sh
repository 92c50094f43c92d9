#!/usr/bin/env bash
# The wall clock as an input: runs with the same seed and --now give the same trace byte for
# byte, seconds apart and in different data folders, from the start scene (a first launch, which
# opens the daily wheel, and a launch whose last spin is an hour before --now) and from a run;
# the trace's start-up lines name that clock; a --now that is not a UTC time is refused.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
now=2027-01-04T09:30:00Z

run() {  # name data-folder args...
  local name=$1 data=$2
  shift 2
  "$program" --headless --seed 7 --now "$now" --data-dir "$data" --trace "$work/$name.jsonl" "$@" >/dev/null 2>&1 ||
    fail "$name: the run failed"
}
same() {
  cmp -s "$work/$1.jsonl" "$work/$2.jsonl" || { diff "$work/$1.jsonl" "$work/$2.jsonl" | head -5; fail "$1 and $2 differ"; }
}

# First launches: the wheel opens, the time since the (never made) spin is logged.
run first-a "$(mktemp -d -p "$work")" --seconds 4
sleep 2
run first-b "$(mktemp -d -p "$work")" --seconds 4
same first-a first-b
grep -q '"name":"MenuDailyRewards","state":"open"' "$work/first-a.jsonl" || fail "a first launch did not open the wheel"
grep -q '"text":"20822.09:30:00.0166670     Day 20822"' "$work/first-a.jsonl" || fail "the time since the last spin is not --now's"
[ "$(grep -c '"event":"startup".*"now":"2027-01-04T09:30:00Z"' "$work/first-a.jsonl")" -gt 0 ] ||
  fail "the start-up lines do not name the wall clock"

# A launch whose last spin was an hour before --now: no wheel, and the same trace again.
for side in a b; do
  mkdir -p "$work/spun-$side"
  printf '{"version":"0.1.0","HighScore":0,"Energy":5,"player":{"name":"","currentWapon":0,"currentTypeDameUpgrade":0,"listWaponUnlock":[{"typeWapons":0,"currentTypeDameUpdate":0}],"indexhair":0,"indexSheild":0},"ListSpecialItemDataUnlock":[],"ListSpecialItemPlayerUse":[],"timeSpinDailyReward":{"value":%d},"maxCurrentLevel":0,"currentMap":0,"maxMapUnlock":0}' \
    $(((1799055000 - 3600) * 10000000 + 116444736000000000)) >"$work/spun-$side/data.bin"
done
run spun-a "$work/spun-a" --seconds 3
sleep 1
run spun-b "$work/spun-b" --seconds 3
same spun-a spun-b
! grep -q '"name":"MenuDailyRewards","state":"open"' "$work/spun-a.jsonl" || fail "the wheel opened an hour after a spin"
grep -q '"text":"01:00:00.0166670     Day 0"' "$work/spun-a.jsonl" || fail "the hour since the spin is not logged"

# Straight into a run.
run game-a "$(mktemp -d -p "$work")" --scene MainGame --autoplay --seconds 20
run game-b "$(mktemp -d -p "$work")" --scene MainGame --autoplay --seconds 20
same game-a game-b

for bad in 2027-13-01 yesterday 2027-01-04T09:30:00 ""; do
  code=0
  "$program" --headless --frames 1 --now "$bad" >/dev/null 2>&1 || code=$?
  [ "$code" -eq 2 ] || fail "--now '$bad' gave exit $code, not 2"
done
echo "wall clock: the same traces with --now $now"
