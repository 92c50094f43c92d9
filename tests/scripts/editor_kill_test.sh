#!/usr/bin/env bash
# Kills the editor (SIGKILL) at random moments while it saves over a level again and again: the
# level file is always the old or a new whole file (every other level byte for byte as before,
# the edited level with some of the stars placed), and the next start leaves no temporary file
# beside it. 20 kills in ctest; more by the third argument (e.g. 120).
#   tests/scripts/editor_kill_test.sh build/release/quillbox-trek '' 120
set -euo pipefail
program=$1
kills=${3:-20}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cp "$source_dir/assets/MainGame/data.json" "$work/original.json"
{
  echo "3 click Levels/row 2"
  echo "5 click Levels/Edit"
  for k in $(seq 0 23); do
    f=$((10 + k * 12))
    x=$(python3 -c "print(-6 + 0.5 * $k)")
    echo "$f click Palette/Star"
    echo "$((f + 3)) mouse move world $x 0"
    echo "$((f + 4)) mouse down world $x 0"
    echo "$((f + 5)) mouse up world $x 0"
    echo "$((f + 8)) click Levels/Save over"
  done
} >"$work/input.txt"

# Prints how many stars the file holds beyond the original; fails when it is neither.
cat >"$work/check.py" <<'PY'
import sys
text, original = (open(p, "rb").read() for p in sys.argv[1:])
if text != original:
    import json
    now, was = json.loads(text)["data"], json.loads(original)["data"]
    assert len(now) == len(was) and now[0] == was[0] and now[2:] == was[2:], "other levels changed"
    added = now[1]["listItem"][len(was[1]["listItem"]):]
    assert now[1]["listItem"][: len(was[1]["listItem"])] == was[1]["listItem"] and added, "level 2 is not the edit"
    assert all(item["type"] == 0 for item in added), added
    # Every level but the edited one is the original text itself.
    head = original[: original.index(b'},{"typeBoss"') + 2]
    tail = original[original.index(b'},{"typeBoss"', len(head)) + 1 :]
    assert text.startswith(head) and text.endswith(tail), "a level not edited is not byte for byte as it was"
    print(len(added))
else:
    print(0)
PY
saved=0
removed=0
for i in $(seq 1 "$kills"); do
  dir="$work/run"
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$work/original.json" "$dir/levels.json"
  "$program" --headless --editor --levels "$dir/levels.json" --data-dir "$dir/data" --frames 320 \
    --input "$work/input.txt" >/dev/null 2>&1 &
  pid=$!
  sleep "$(python3 -c "import random; print(round(random.uniform(0.05, 1.6), 3))")"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  stars=$(python3 "$work/check.py" "$dir/levels.json" "$work/original.json") ||
    fail "kill $i: the level file is neither the old nor a new one"
  # The next start removes what the kill left; one frame is enough.
  "$program" --headless --editor --levels "$dir/levels.json" --data-dir "$dir/data" --frames 2 --trace "$dir/next.log" \
    >/dev/null 2>&1 ||
    fail "kill $i: the editor did not start again"
  leftovers=$(find "$dir" -maxdepth 1 -name '.levels.json*.tmp-*' | wc -l)
  [[ $leftovers == 0 ]] || fail "kill $i: $leftovers temporary file(s) after the next start"
  [[ $stars == 0 ]] || saved=$((saved + 1))
  removed=$((removed + $(grep -c 'left by a save that was cut short' "$dir/next.log" || true)))
done
echo "$kills kills during saves ($saved after a save, $removed temporary file(s) left by a kill and removed at the next start):"
echo "the old or a new whole file every time, no temporary after the next start"
