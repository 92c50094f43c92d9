#!/usr/bin/env bash
# The web build's budgets, measured from outside as a player's browser sees the page:
#   the page's headless run of a whole seeded game against the desktop program's same run,
#   the first drawn frame at a phone's portrait shape, cold and warm,
#   the compressed download;
# each figure printed with its budget, PASS or MISS. A benchmark: it judges, it does not fail.
#
#   bash bench/web/web_bench.sh [--runs K] [--rounds R] [--loads N] [--long S]
#
#   --runs K     whole runs in each round, page and desktop (5)
#   --rounds R   rounds, page and desktop alternated (5)
#   --loads N    cold and warm loads for the first frame, of each kind (5)
#   --long S     also one S-second run a side in each round, for the speed once started (3600; 0: none)
#
# Needs the web build (bash scripts/web.sh --build), the desktop release build
# (cmake --build --preset release --target quillbox-trek), Chromium and the browser tests' driver
# (bash scripts/test-web.sh installs both). Another build folder: QB_BUILD_DIR=/path/to/build.
# The machine's load is printed before and after: other work on it slows the figures.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${QB_BUILD_DIR:-$repo/build}
page_dir=${QB_WEB_PAGE_DIR:-$build/web/web}
desktop=${QB_DESKTOP:-$build/release/quillbox-trek}
modules=${QB_WEB_MODULES:-$build/web-tests/node_modules}

missing() {
  echo "web_bench: $1" >&2
  exit 2
}
if [ ! -f "$page_dir/index.html" ] || [ ! -f "$page_dir/quillbox-trek.wasm" ]; then
  missing "no web build in $page_dir: bash scripts/web.sh --build (or QB_BUILD_DIR)"
fi
[ -x "$desktop" ] || missing "no desktop program at $desktop: cmake --build --preset release --target quillbox-trek"
[ -d "$modules/puppeteer-core" ] || missing "no puppeteer-core in $modules: bash scripts/test-web.sh installs it"
command -v node >/dev/null || missing "no node"
if [ -z "${QB_CHROMIUM:-}" ] && ! command -v chromium >/dev/null && ! command -v chromium-browser >/dev/null; then
  missing "no chromium: apt-get install chromium"
fi

work=$(mktemp -d)
server=
# shellcheck disable=SC2317  # run by the trap
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The request log tells what a first visit fetches, the offline copy's install included.
QB_SERVE_LOG=1 python3 "$repo/web/serve.py" "$page_dir" --port 0 >"$work/serve.out" 2>"$work/requests.log" &
server=$!
for _ in $(seq 100); do grep -q "served at" "$work/serve.out" && break; sleep 0.1; done
url=$(sed -nE 's/.*served at (http[^ ]+).*/\1/p' "$work/serve.out")
[ -n "$url" ] || { cat "$work/serve.out" "$work/requests.log"; missing "the server did not start"; }

version=$(sed -nE 's/^const VERSION = "([^"]+)".*/\1/p' "$page_dir/sw.js")
browser=${QB_CHROMIUM:-$(command -v chromium || command -v chromium-browser)}
echo "machine: $(nproc) processors, $(uptime | sed 's/^ *//')"
echo "web build $page_dir (version ${version:-?}, built $(date -r "$page_dir/quillbox-trek.wasm" '+%F %T'))"
echo "desktop program $desktop (built $(date -r "$desktop" '+%F %T'))"
echo "browser: $("$browser" --version 2>/dev/null | head -1)"
echo "served at $url"

status=0
QB_WEB_URL=$url QB_DESKTOP=$desktop QB_WEB_MODULES=$modules QB_SERVER_LOG=$work/requests.log \
  node "$here/web_bench.mjs" all "$@" || status=$?
echo "machine after: $(uptime | sed 's/^ *//')"
exit "$status"
