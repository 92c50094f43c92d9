#!/usr/bin/env bash
# Opens the level editor on the game's own level file (assets/MainGame/data.json of this source
# tree), so that what is saved is what ships. Builds the release program first when it is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program="$root/build/release/quillbox-trek"
if [[ ! -x "$program" ]]; then
  cmake --preset release >/dev/null && cmake --build --preset release
fi
exec "$program" --editor --levels "$root/assets/MainGame/data.json" --window "${1:-1600x900}"
