#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it: in a window when a display exists,
# otherwise a short headless demo whose trace is written to a file.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
program=build/release/quillbox-trek
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$@"
fi
trace=build/release/demo-trace.jsonl
echo "No display found: running a 20-second headless demo with the built-in player instead."
"$program" --headless --scene MainGame --autoplay --seconds 20 --data-dir build/release/demo-save --trace "$trace" "$@"
echo "Demo finished. Its trace (one JSON event a line, $(wc -l < "$trace") events) is in $trace"
