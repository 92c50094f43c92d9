#!/usr/bin/env bash
# Builds the fuzz targets (cmake --preset fuzz) and fuzzes them:
#
#   bash scripts/fuzz.sh all 60                  every target for 60 seconds, side by side
#   bash scripts/fuzz.sh level_data_text 3600    one target for an hour
#   bash scripts/fuzz.sh list                    the target names
#
# Each target first reads the inputs that once crashed it (tests/fuzz/crashes/<target>/), then
# fuzzes from its seed corpus (generated from the assets) and what earlier runs found
# (build/fuzz/fuzz/runs/<target>/corpus). A crash, a broken property, a leak or an input slower
# than 25 s is saved to build/fuzz/fuzz/runs/<target>/crashes/ and fails the run. The summary
# gives executions per second, executions and new inputs of each target.
set -euo pipefail
cd "$(dirname "$0")/.."

what=${1:-}
seconds=${2:-60}
if [ -z "$what" ]; then
  sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi

mkdir -p build
if ! { cmake --preset fuzz && cmake --build --preset fuzz; } >build/fuzz-build.log 2>&1; then
  tail -40 build/fuzz-build.log >&2
  echo "fuzz.sh: the fuzz preset did not build (build/fuzz-build.log)" >&2
  exit 1
fi

bin=build/fuzz/fuzz
targets=()
for f in "$bin"/fuzz_*; do
  name=${f##*/fuzz_}
  [ "$name" = seed_corpus ] && continue
  [ -x "$f" ] && targets+=("$name")
done
if [ "$what" = list ]; then
  printf '%s\n' "${targets[@]}"
  exit 0
fi
if [ "$what" != all ]; then
  if [ ! -x "$bin/fuzz_$what" ]; then
    echo "fuzz.sh: no target '$what' (bash scripts/fuzz.sh list)" >&2
    exit 2
  fi
  targets=("$what")
fi

# Runs one target; its log, corpus and crashes stay under runs/<target>.
run_one() {
  local name=$1 run="$bin/runs/$1"
  mkdir -p "$run/corpus" "$run/crashes"
  local dict=tests/fuzz/json.dict
  [ -f "tests/fuzz/$name.dict" ] && dict="tests/fuzz/$name.dict"
  : >"$run/log"
  local known=(tests/fuzz/crashes/"$name"/*)
  if [ -e "${known[0]}" ]; then
    if ! "$bin/fuzz_$name" -artifact_prefix="$run/crashes/" "${known[@]}" >>"$run/log" 2>&1; then
      echo "regression" >"$run/result"
      return
    fi
  fi
  if "$bin/fuzz_$name" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 -dict="$dict" \
      -artifact_prefix="$run/crashes/" "$run/corpus" "$bin/corpus/$name" >>"$run/log" 2>&1; then
    echo "ok" >"$run/result"
  else
    echo "crash" >"$run/result"
  fi
}

for name in "${targets[@]}"; do
  rm -f "$bin/runs/$name/result"
  run_one "$name" &
done
wait

failed=0
printf '%-28s %10s %12s %8s  %s\n' target exec/s executions new result
for name in "${targets[@]}"; do
  run="$bin/runs/$name"
  result=$(cat "$run/result" 2>/dev/null || echo "no result")
  stat_of() { sed -n "s/^stat::$1: *//p" "$run/log" | tail -1; }
  printf '%-28s %10s %12s %8s  %s\n' "$name" "$(stat_of average_exec_per_sec)" "$(stat_of number_of_executed_units)" \
    "$(stat_of new_units_added)" "$result"
  if [ "$result" != ok ]; then
    failed=1
    [ "$result" = regression ] && grep '^Running:' "$run/log" | tail -1 | sed 's/^Running:/    known input that crashes again:/'
    sed -n '/^==[0-9]*==ERROR\|^\*\*\* fuzz property\|SUMMARY:\|what():\|Test unit written/p' "$run/log" |
      head -6 | sed 's/^/    /'
    echo "    log: $run/log"
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz.sh: a target crashed (inputs under $bin/runs/<target>/crashes/)" >&2
  exit 1
fi
