#!/usr/bin/env bash
# The mix check over the shipped sounds: every event of the table of sounds has its clip, two
# effects over any music loop stay below full scale, and the boss's warning stands out of the
# music. Then that the check can fail: on a table naming a clip the build did not make, and on
# the mix without its headroom and limiter (as the mixer once summed it).
set -euo pipefail
build=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
check="$build/tools/mix-check"
sounds="$build/assets/sounds"
table="$source_dir/assets/sounds/README.md"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

fail() { echo "FAIL: $*"; exit 1; }

"$check" "$table" "$sounds" | tee "$work/mix.txt" || fail "the shipped mix"
grep -q "^music_map1: " "$work/mix.txt" || fail "the check measured no music loop"

# An event whose clip was never made.
sed 's/| `LifeLost` |/| `LifeLost`, `LifeLostTwice` |/' "$table" >"$work/missing.md"
grep -q LifeLostTwice "$work/missing.md" || fail "the test's table edit did not take"
if "$check" "$work/missing.md" "$sounds" >"$work/missing.txt"; then fail "a missing clip passed"; fi
grep -q 'FAIL: the event "life lost" has no clip .*LifeLostTwice.wav' "$work/missing.txt" ||
  fail "the missing clip was not named: $(cat "$work/missing.txt")"

# The bare sum of the same clips reaches full scale.
if "$check" --bare "$table" "$sounds" >"$work/bare.txt"; then fail "the bare mix passed"; fi
grep -q "FAIL: music_map1: the mix reaches full scale" "$work/bare.txt" || fail "the bare mix: $(cat "$work/bare.txt")"
