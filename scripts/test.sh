#!/usr/bin/env bash
# Installs what is missing, builds the developer configuration (AddressSanitizer, UBSan,
# warnings as errors) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --preset dev "$@"
