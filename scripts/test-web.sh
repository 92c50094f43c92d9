#!/usr/bin/env bash
# Builds the web game and runs its browser tests in headless Chromium (web/tests/run.mjs):
# phone shapes with touch, the desktop program's pictures and traces to compare with.
#
#   bash scripts/test-web.sh [TEST NAME PART]
#
# Installs what it needs: Chromium and Xvfb from Debian, the test driver (puppeteer-core) from
# the npm registry into build/web-tests.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

bash scripts/web.sh --build
need=()
for p in chromium xvfb xauth; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
# The desktop program, for the pictures and traces the browser's must match.
cmake --build --preset release --target quillbox-trek >/dev/null

tests=$repo/build/web-tests
mkdir -p "$tests"
cp web/tests/package.json web/tests/package-lock.json web/tests/run.mjs web/tests/browser.mjs "$tests/"
(cd "$tests" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)

log=$(mktemp)
python3 web/serve.py build/web/web --port 0 >"$log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 50); do grep -q "served at" "$log" && break; sleep 0.1; done
url=$(sed -nE 's/.*served at (http[^ ]+).*/\1/p' "$log")
[ -n "$url" ] || { cat "$log"; echo "test-web: the server did not start"; exit 1; }

QB_WEB_URL=$url QB_DESKTOP=$repo/build/release/quillbox-trek QB_OUT=$tests/out \
  node "$tests/run.mjs" "$@"
