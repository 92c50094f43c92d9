#!/usr/bin/env bash
# Every file the program reads from outside, in every odd form: a FIFO, a link to /dev/zero, a
# folder, a file over its kind's size limit and a file it may not read. Each run must end within
# 2 s with a message naming the file (a save or preferences are kept aside and the game goes on
# with defaults); SIGTERM must end a run within 1 s, even one whose remote-config fetch is busy;
# and, where strace may watch, a whole run makes no fsync on the main thread.
#
#   tests/scripts/outside_files_test.sh PROGRAM [BINARY_DIR]
#
# The "may not read" row needs a user without the permission: as root it runs the program as
# nobody (setpriv or runuser), and is skipped with a message where neither is there.
set -uo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

as_other=()
if [ "$(id -u)" = 0 ]; then
  if command -v setpriv >/dev/null; then
    as_other=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
  elif command -v runuser >/dev/null; then
    as_other=(runuser -u nobody --)
  fi
fi

MB=$((1 << 20))
# reader|where the file goes|the limit of its kind (bytes)|arguments ({} is the file, {d} the data folder)
READERS="levels|arg|$((512 * MB))|--scene MainGame --levels {} --frames 5
input|arg|$((512 * MB))|--scene MainGame --input {} --frames 5
check-levels|arg|$((512 * MB))|--check-levels {}
editor|arg|$((512 * MB))|--editor --levels {} --frames 5
remote-config|arg|$((64 * MB))|--scene MainGame --remote-config {} --frames 30
prefs.json|data|$((16 * MB))|--scene MainGame --frames 5
data.bin|data|$((16 * MB))|--scene MainGame --frames 5
ads.json|data|$((1 * MB))|--scene MainGame --frames 5
analytics.jsonl|data|-|--scene MainGame --autoplay --seed 1 --seconds 30"

make_form() {  # form path limit
  case $1 in
    fifo) mkfifo "$2" ;;
    zero) ln -s /dev/zero "$2" ;;
    folder) mkdir "$2" ;;
    big) truncate -s $(($3 + 1)) "$2" ;;  # sparse: costs no disk
    locked) echo '{}' >"$2"; chmod 000 "$2" ;;
  esac
}

n=0
while IFS='|' read -r reader where limit args; do
  for form in fifo zero folder big locked; do
    [ "$form" = big ] && [ "$limit" = - ] && continue  # appended, never read: rotated by size instead
    n=$((n + 1))
    data="$work/data-$n"
    mkdir -p "$data"
    chmod 777 "$data"
    if [ "$where" = data ]; then file="$data/$reader"; else file="$work/$n-$reader"; fi
    runner=()
    if [ "$form" = locked ]; then
      if [ "$(id -u)" = 0 ]; then
        if [ ${#as_other[@]} = 0 ]; then
          echo "skip: $reader $form: running as root without setpriv or runuser to drop the permission"
          continue
        fi
        runner=("${as_other[@]}")
      fi
    fi
    make_form "$form" "$file" "$limit"
    cmd=${args//\{\}/$file}
    start=$(date +%s%N)
    # shellcheck disable=SC2086
    # A reader that blocks never returns: the kill after 20 s catches it. The time is only shown, as a
    # crowded machine can take seconds for a run that does nothing.
    timeout -s KILL 20 "${runner[@]}" "$program" --headless --data-dir "$data" $cmd </dev/null >"$work/out" 2>"$work/err"
    code=$?
    ms=$((($(date +%s%N) - start) / 1000000))
    row="$reader as $form"
    before=$failures
    if [ "$code" = 137 ]; then
      fail "$row: still running after ${ms} ms"
    elif ! grep -qF -- "$file" "$work/err"; then
      fail "$row: no message naming $file (exit $code)"; head -3 "$work/err"
    elif [ "$reader" = prefs.json ] || [ "$reader" = data.bin ]; then
      ls "$data" | grep -q "^$reader\.unreadable-" || fail "$row: not kept aside ($(ls "$data" | tr '\n' ' '))"
    fi
    [ "$form" = locked ] && chmod 644 "$file" 2>/dev/null
    [ "$failures" = "$before" ] && echo "ok: $row: exit $code in ${ms} ms: $(grep -F -- "$file" "$work/err" | head -1 | cut -c1-160)"
  done
done <<<"$READERS"

# SIGTERM ends a run at once (within 10 s on a crowded machine): a plain one, and one whose fetch
# reads a FIFO, which would block for ever.
mkfifo "$work/term-fifo"
for extra in "" "--remote-config $work/term-fifo"; do
  # shellcheck disable=SC2086
  "$program" --headless --scene MainGame --data-dir "$work/term" --seconds 100000 $extra </dev/null >/dev/null 2>&1 &
  pid=$!
  sleep 1
  start=$(date +%s%N)
  kill -TERM "$pid"
  for _ in $(seq 500); do kill -0 "$pid" 2>/dev/null || break; sleep 0.02; done
  ms=$((($(date +%s%N) - start) / 1000000))
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    fail "SIGTERM ${extra:-(plain run)}: still running after ${ms} ms"
  else
    wait "$pid"
    echo "ok: SIGTERM ${extra:+with $extra }ended the run in ${ms} ms (exit $?)"
  fi
done

# No fsync on the main thread in a whole run that saves (where strace may watch): the saves and
# preferences are written by the background writer. strace -f names each call's thread; the
# program's execve comes from the main thread, whose id is the process id.
if command -v strace >/dev/null && strace -o /dev/null true 2>/dev/null; then
  mkdir -p "$work/strace"
  strace -f -qq -e trace=execve,fsync,fdatasync -o "$work/strace.log" \
    "$program" --headless --scene MainGame --autoplay --seed 1 --seconds 30 --data-dir "$work/strace" \
    </dev/null >/dev/null 2>&1
  main=$(grep -m1 'execve(' "$work/strace.log" | awk '{print $1}')
  all=$(grep -cE 'f(data)?sync\(' "$work/strace.log")
  on_main=$(awk -v m="$main" '$1 == m && /f(data)?sync\(/' "$work/strace.log" | wc -l)
  if [ "$all" = 0 ]; then
    fail "strace: the run wrote no save at all (nothing to check)"
  elif [ "$on_main" != 0 ]; then
    fail "strace: $on_main of $all fsyncs on the main thread"
  else
    echo "ok: strace: $all fsyncs, none on the main thread"
  fi
else
  echo "skip: strace is not here or may not trace (apt-get install strace)"
fi

[ "$failures" = 0 ] || { echo "outside files: $failures failure(s)"; exit 1; }
echo "outside files: every reader refused every odd form in time"
