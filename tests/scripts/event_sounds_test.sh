#!/usr/bin/env bash
# The run's events are heard: headless runs with sound on write every event sound they play to
# the trace. A run that loses every life hears each life lost, the revive countdown's seconds and
# the lost game; stars picked up quickly one after another climb their scale; a boss fight hears
# the boss's releases and the bonus stars reaching the energy counter. With sound off, nothing.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }
sounds() { grep '"event":"sound"' "$1" | sed 's/.*"clip":"\([^"]*\)".*/\1/' || true; }
count() { sounds "$1" | grep -c -x "$2" || true; }

# No input: the character runs into the first deadly object until every life is gone, the revive
# offer counts down to nothing and the game is lost.
mkdir -p "$work/lose"
echo '{"sound_on": 1, "IsFirst": 1}' >"$work/lose/prefs.json"
"$program" --headless --scene MainGame --seconds 45 --seed 5 --data-dir "$work/lose" --trace "$work/lose.jsonl" >/dev/null
deaths=$(grep -c '"event":"death"' "$work/lose.jsonl")
[ "$(count "$work/lose.jsonl" LifeLost)" = "$deaths" ] || fail "$deaths deaths, $(count "$work/lose.jsonl" LifeLost) lives lost heard"
ticks=$(count "$work/lose.jsonl" CountdownTick)
[ "$ticks" -ge 5 ] || fail "the revive countdown ticked $ticks times"
[ "$(count "$work/lose.jsonl" GameLost)" = 1 ] || fail "the lost game heard $(count "$work/lose.jsonl" GameLost) times"
# The lost game comes after the last tick, with the popup.
[ "$(sounds "$work/lose.jsonl" | tail -1)" = GameLost ] || fail "the last sound is $(sounds "$work/lose.jsonl" | tail -1)"

# The built-in player through the first boss.
mkdir -p "$work/boss"
echo '{"sound_on": 1, "IsFirst": 1}' >"$work/boss/prefs.json"
"$program" --headless --scene MainGame --autoplay --seed 3 --seconds 150 --data-dir "$work/boss" --trace "$work/boss.jsonl" >/dev/null
for clip in BossShot PickEnergy1 PickEnergy2 PickStar1 PickStar2 PickStar3; do
  [ "$(count "$work/boss.jsonl" "$clip")" -ge 1 ] || fail "$clip never heard around the first boss"
done
[ "$(grep -c '"event":"pickup","type":"Star"' "$work/boss.jsonl")" = "$(sounds "$work/boss.jsonl" | grep -c '^PickStar')" ] ||
  fail "not every star picked up was heard"
# A streak climbs one step at a time: a step above the first follows the step below it.
sounds "$work/boss.jsonl" | grep '^PickStar' | awk '{ n = substr($0, 9) + 0
  if (n > 1 && n != last && n != last + 1) { print "PickStar" n " after PickStar" last; bad = 1 }
  last = n } END { exit bad }' || fail "a star streak skipped a step"

# Sound off: the same run plays nothing.
mkdir -p "$work/quiet"
echo '{"sound_on": 0, "IsFirst": 1}' >"$work/quiet/prefs.json"
"$program" --headless --scene MainGame --seconds 45 --seed 5 --data-dir "$work/quiet" --trace "$work/quiet.jsonl" >/dev/null
[ -z "$(sounds "$work/quiet.jsonl")" ] || fail "sound off, yet heard: $(sounds "$work/quiet.jsonl" | sort -u | tr '\n' ' ')"
echo "event sounds: $deaths lives lost, $ticks countdown seconds, boss releases and streaks heard"
