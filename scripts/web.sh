#!/usr/bin/env bash
# Builds the game for the browser and serves it on 127.0.0.1 (the address is printed).
#
#   bash scripts/web.sh            build, then serve on port 8080 (QB_WEB_PORT to change it)
#   bash scripts/web.sh --build    build only (the page lands in build/web/web/)
#
# From a fresh Debian 12: installs what it needs (scripts/install-deps.sh for the build machine's
# tools, scripts/web-deps.sh for Emscripten and the libraries built from Debian's sources), builds
# the build machine's sound synthesiser, then the program for the browser.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

bash scripts/install-deps.sh
bash scripts/web-deps.sh "$repo/build/web-deps"
if ! dpkg-query -W -f='${Status}' librsvg2-bin 2>/dev/null | grep -q "install ok installed"; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends librsvg2-bin >/dev/null
fi
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
[ -x /usr/bin/python3 ] && export EMSDK_PYTHON=/usr/bin/python3

# The sounds are synthesised on this machine, by its own build of the synthesiser.
cmake --preset release >/dev/null
cmake --build --preset release --target sfxgen >/dev/null

cmake -S . -B build/web -G Ninja --toolchain cmake/web/toolchain.cmake -DQB_WEB_DEPS_PREFIX="$repo/build/web-deps/prefix" \
  -DCMAKE_BUILD_TYPE=Release -DQB_WARNINGS_AS_ERRORS=ON \
  -DQB_HOST_SFXGEN="$repo/build/release/tools/sfxgen" >/dev/null
cmake --build build/web

[ "${1:-}" = "--build" ] && exit 0
exec python3 web/serve.py build/web/web --port "${QB_WEB_PORT:-8080}"
