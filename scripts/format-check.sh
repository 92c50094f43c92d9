#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from .clang-format and names each such file.
# To mend them: git ls-files '*.h' '*.cpp' | xargs clang-format-14 -i
set -euo pipefail
cd "$(dirname "$0")/.."
count=$(git ls-files '*.h' '*.cpp' | wc -l)
bad=$(git ls-files -z '*.h' '*.cpp' | xargs -0 -P "$(nproc)" -n 40 clang-format-14 --dry-run -Werror 2>&1 |
  sed -nE 's/^([^:]+):[0-9]+:[0-9]+: error: code should be clang-formatted.*/\1/p' | sort -u || true)
if [ -n "$bad" ]; then
  sed 's/^/format: differs from .clang-format: /' <<<"$bad"
  echo "format: $(wc -l <<<"$bad") of $count files differ (mend: git ls-files '*.h' '*.cpp' | xargs clang-format-14 -i)"
  exit 1
fi
echo "format: all $count C++ files follow .clang-format"
