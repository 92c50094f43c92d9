#!/usr/bin/env bash
# Installs what is missing, builds the developer configuration (AddressSanitizer, UBSan,
# warnings as errors) and runs every test, then fuzzes every reader of outside text for a few
# seconds (the fuzz preset; a crash fails the run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/format-check.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --preset dev "$@"
bash scripts/fuzz.sh all 5
