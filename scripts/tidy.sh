#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the game's sources in src/. Findings of bugprone-* and
# clang-analyzer-* fail the run; the others are printed.
#   scripts/tidy.sh             every source file
#   scripts/tidy.sh BASE        only what changed since the git revision BASE: the changed .cpp
#                               files and every .cpp that includes a changed header, directly or
#                               not (everything when .clang-tidy or a CMakeLists.txt changed)
# It needs no build: the compile database of its own configuration (game sources only, without
# the tests and the sanitizers) is enough, as no header is generated.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/tidy
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DQB_BUILD_TESTS=OFF \
  -DQB_BUILD_BENCH=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null

list=$(mktemp)
trap 'rm -f "$list"' EXIT
python3 - "$build/compile_commands.json" "${1:-}" >"$list" <<'PY'
import json, os, re, subprocess, sys
root = os.path.realpath(os.getcwd())
src = os.path.join(root, "src")
files = {os.path.realpath(e["file"]) for e in json.load(open(sys.argv[1]))}
units = sorted(f for f in files if f.startswith(src + os.sep))
if not units:
    sys.exit("tidy: the compile database names no file of src/")
base = sys.argv[2]
if not base:
    print("\n".join(units))
    sys.exit()
git = subprocess.run(["git", "diff", "--name-only", base], check=True, capture_output=True, text=True)
changed = git.stdout.split()
if any(p in (".clang-tidy", "CMakeLists.txt", "src/CMakeLists.txt") for p in changed):
    print("\n".join(units))  # the checks or the flags changed: everything again
    sys.exit()
changed = {os.path.join(root, p) for p in changed if p.startswith("src/")}
# Who includes whom, from the quoted includes (all of them are relative to src/).
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
includers = {}
for folder, _, names in os.walk(src):
    for name in names:
        path = os.path.join(folder, name)
        if not name.endswith((".h", ".cpp")):
            continue
        for target in include.findall(open(path, encoding="utf-8", errors="replace").read()):
            includers.setdefault(os.path.join(src, target), set()).add(path)
reach, todo = set(changed), list(changed)
while todo:
    for up in includers.get(todo.pop(), ()):
        if up not in reach:
            reach.add(up)
            todo.append(up)
print("\n".join(u for u in units if u in reach))
PY
count=$(grep -c . "$list" || true)
if [ "$count" -eq 0 ]; then
  echo "tidy: no source file to check"
  exit 0
fi
echo "tidy: checking $count files"
set +e
xargs -a "$list" -P "$(nproc)" -n 1 clang-tidy-14 -p "$build" --quiet 2>&1 | grep -v -E '^[0-9]+ warnings? generated\.$'
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
  echo "tidy: failed (a bugprone or clang-analyzer finding above, or a file clang-tidy could not read)"
  exit 1
fi
echo "tidy: $count files checked"
