#!/usr/bin/env bash
# Whatever the files and the command line hold, the whole program ends as it should: damaged
# preferences and saves are moved aside and the game starts (again and again), a broken level
# file exits 1 with its position, bad option numbers are refused, the trace stays valid UTF-8
# and names no data folder, temporaries of a cut-short save are removed at start, a missing
# content folder is an error, and SIGINT or SIGTERM save, flush the trace and exit 128+signal.
set -euo pipefail
program=$1
work=$(mktemp -d)
child=""
trap '[ -n "$child" ] && kill -9 "$child" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# run ARGS...: runs the program headless for a few frames; sets $code, messages in $work/err.
run() {
  code=0
  "$program" --headless --scene MainGame "$@" </dev/null >"$work/out" 2>"$work/err" || code=$?
}
said() { grep -qF -- "$1" "$work/err" || { head -5 "$work/err"; fail "no '$1' in the messages"; }; }
aside() { ls "$1" | grep -q "^$2\.corrupt-" || { ls -a "$1"; fail "$2 was not moved aside in $1"; }; }

# Options: NaN, infinities and non-positive times are refused, and the window's range is told.
while IFS='|' read -r option message; do
  run --frames 1 --data-dir "$work/options" $option
  [ "$code" != 0 ] || fail "$option was accepted"
  said "$message"
done <<'CASES'
--seconds nan|--seconds: expected a finite number of seconds above 0, not 'nan'
--seconds inf|--seconds: expected a finite number of seconds above 0
--seconds 0|--seconds: expected a finite number of seconds above 0
--fixed-dt nan|--fixed-dt: expected a finite number of seconds above 0, not 'nan'
--fixed-dt -0.5|--fixed-dt: expected a finite number of seconds above 0
--fixed-dt 1e39|--fixed-dt: expected a finite number of seconds above 0
--window 8x8|--window: expected WxH with W and H from 64 to 16384
--at-frame 0|--at-frame: expected a frame number from 1
CASES

# Damaged preferences and saves: moved aside, and every later start works too.
deep=$(python3 -c "print('[' * 100000 + ']' * 100000)")
case_dir() { rm -rf "$work/d"; mkdir -p "$work/d"; echo "$work/d"; }
while IFS='|' read -r file text; do
  d=$(case_dir)
  printf '%s' "${text//DEEP/$deep}" >"$d/$file"
  for start in first second; do
    run --frames 30 --data-dir "$d"
    [ "$code" = 0 ] || { head -5 "$work/err"; fail "$file '${text:0:30}': the $start start exited $code"; }
  done
  aside "$d" "$file"
done <<'CASES'
prefs.json|{"IsFirst":1,"sound_on":1e400}
prefs.json|DEEP
data.bin|{"version":"x","Energy":1e400}
data.bin|{"a":DEEP}
CASES

# A level file with a number no double holds: exit 1 with the file and position.
printf '{"data":[{"scoreBonus":1e400}]}' >"$work/levels.json"
run --frames 5 --data-dir "$work/levels" --levels "$work/levels.json"
[ "$code" = 1 ] || fail "a level file with 1e400 exited $code, expected 1"
said "$work/levels.json:1:24: number overflow"

# A save that is not UTF-8: moved aside, and the trace that quotes it is still UTF-8 JSON.
d=$(case_dir)
printf '{"version":"\xfe"}' >"$d/data.bin"
run --frames 60 --data-dir "$d" --trace "$work/utf8.jsonl"
[ "$code" = 0 ] || fail "a run after a save that is not UTF-8 exited $code"
aside "$d" data.bin
python3 - "$work/utf8.jsonl" <<'PY'
import json, sys
text = open(sys.argv[1], encoding="utf-8", errors="strict").read()  # raises on a bad byte
lines = [json.loads(line) for line in text.splitlines()]
assert any("\ufffd" in e.get("text", "") for e in lines), "the bad byte is not shown as U+FFFD"
PY

# The same run (seed, input, wall clock) in two folders gives the same trace; the debug log keeps the real folder.
printf '30 background\n31 foreground\n' >"$work/away.txt"
for n in 1 2; do
  run --frames 40 --seed 4 --now 2027-01-04T09:30:00Z --data-dir "$work/folder-$n" --input "$work/away.txt" --trace "$work/trace-$n.jsonl"
  [ "$code" = 0 ] || fail "the run in folder $n exited $code"
  said "Save Game Complete! $work/folder-$n"
done
cmp -s "$work/trace-1.jsonl" "$work/trace-2.jsonl" || { diff "$work/trace-1.jsonl" "$work/trace-2.jsonl" | head; fail "two folders, two traces"; }
grep -qF '"text":"Save Game Complete! <data>"' "$work/trace-1.jsonl" || fail "the save is not in the trace"

# Temporaries of a save cut short before its rename are removed at start; nothing else is.
d=$(case_dir)
touch "$d/.data.bin.tmp-AbC123" "$d/.prefs.json.tmp-x1Y2z3" "$d/keep.tmp-abcdef" "$d/.data.bin.tmp-abc" "$d/notes.txt"
run --frames 2 --data-dir "$d"
[ "$code" = 0 ] || fail "the start with stale temporaries exited $code"
left=$(cd "$d" && ls -A | grep -v -e '^prefs.json$' -e '^replays$' | sort | tr '\n' ' ')
[ "$left" = ".data.bin.tmp-abc keep.tmp-abcdef notes.txt " ] || fail "left in the folder: $left"

# SIGINT and SIGTERM: the game saves as when sent to the background, the trace ends with a
# whole line, and the exit code is 128 + the signal.
for sig in INT:130 TERM:143; do
  name=${sig%%:*} expected=${sig##*:}
  d=$(case_dir)
  trace="$work/stop-$name.jsonl"
  "$program" --headless --scene MainGame --autoplay --seconds 100000 --data-dir "$d" --trace "$trace" \
    </dev/null >/dev/null 2>"$work/err" &
  child=$!
  for _ in $(seq 1 300); do
    [ "$(wc -l 2>/dev/null <"$trace" || echo 0)" -gt 40 ] && break
    sleep 0.1
  done
  kill -s "$name" "$child"
  code=0
  wait "$child" || code=$?
  child=""
  [ "$code" = "$expected" ] || fail "SIG$name: exited $code, expected $expected"
  # (a shell reports a death by the signal as 128 + signal too: the trace tells them apart)
  python3 - "$trace" "SIG$name" <<'PY'
import json, sys
text = open(sys.argv[1]).read()
assert text.endswith("\n"), "the last line is cut"
events = [json.loads(line) for line in text.splitlines()]
names = [e["event"] for e in events]
assert "stop" in names, "no stop event"
stop = events[names.index("stop")]
assert stop["signal"] == sys.argv[2], f"stopped by {stop['signal']}"
after = names[names.index("stop"):]
assert "save_write" in after, "no save after the signal"
PY
  [ -s "$d/data.bin" ] || fail "SIG$name: no save written"
done

# The content folder: missing, or empty.
mkdir -p "$work/bare"
ln "$program" "$work/bare/quillbox-trek" 2>/dev/null || cp "$program" "$work/bare/quillbox-trek"
program="$work/bare/quillbox-trek"
# The plain start, which opens the start scene.
bare() {
  code=0
  "$program" --headless "$@" </dev/null >"$work/out" 2>"$work/err" || code=$?
}
bare --frames 5 --data-dir "$work/bare-data"
[ "$code" = 1 ] || fail "without a content folder the program exited $code"
said "the game's content folder $work/bare/assets is missing"
mkdir "$work/bare/assets"
bare --frames 5 --data-dir "$work/bare-data"
[ "$code" = 1 ] || fail "with an empty content folder the program exited $code"
said "missing asset 'scenes/Start'"
echo "ok: outside input handled"
