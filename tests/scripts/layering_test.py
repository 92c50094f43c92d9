#!/usr/bin/env python3
"""Fails on any include that runs against the floor order of src/.

Each floor may include its own folder and any folder on a floor below it; folders that share a
floor stand side by side and include nothing of each other. The engine's floors come first and
never include the game's.

    python3 tests/scripts/layering_test.py [SRC_DIR]
    python3 tests/scripts/layering_test.py --wrong-include   # shows that a wrong include fails
"""
import pathlib
import re
import shutil
import sys
import tempfile

# Lowest first.
FLOORS = [
    # the engine
    ["engine/base"],  # math, log, UTF-8, files, clock, random, stop signals, input state
    ["engine/serialization"],  # fields and their JSON
    ["engine/platform"],  # resources, preferences, trace
    ["engine/core"],  # objects, components, the world, templates and their instantiation
    ["engine/physics", "engine/tween", "engine/animation"],
    ["engine/audio", "engine/render"],
    ["engine/ui"],
    ["engine/sdk"],
    ["engine"],  # engine_setup: the whole engine put together
    # the game
    ["data"],
    ["audio", "services"],
    ["effects"],
    ["player"],
    ["level_objects", "bosses"],
    ["popups"],
    ["gameplay"],
    ["menus", "editor", "autoplay"],
    ["app"],
]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def room_of(path, rooms):
    """The longest room (folder) that holds `path`, a path relative to src/."""
    best = None
    for room in rooms:
        if path.startswith(room + "/") and (best is None or len(room) > len(best)):
            best = room
    return best


def check(src):
    floor_of = {room: n for n, floor in enumerate(FLOORS) for room in floor}
    rooms = list(floor_of)
    problems = []
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp") or not file.is_file():
            continue
        rel = file.relative_to(src).as_posix()
        here = room_of(rel, rooms)
        if here is None:
            problems.append(f"{rel}: in no known folder (add it to the floors)")
            continue
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            if not (src / target).exists():
                continue  # a library's header, or one beside the file
            there = room_of(target, rooms)
            if there is None or there == here:
                continue
            if floor_of[there] >= floor_of[here]:
                side = "beside" if floor_of[there] == floor_of[here] else "above"
                problems.append(f"{rel}:{number}: includes {target}, a folder {side} {here}'s floor")
    return problems


def wrong_include(src):
    """A copy of the tree whose lowest floor includes the world must fail, naming the line."""
    with tempfile.TemporaryDirectory() as tmp:
        copy = pathlib.Path(tmp) / "src"
        shutil.copytree(src, copy)
        log = copy / "engine/base/log.h"
        lines = log.read_text(encoding="utf-8").count("\n")
        with log.open("a", encoding="utf-8") as f:
            f.write('#include "engine/core/world.h"\n')
        problems = check(copy)
    expected = f"engine/base/log.h:{lines + 1}: includes engine/core/world.h"
    if len(problems) == 1 and problems[0].startswith(expected):
        print("layering: a wrong include is caught:", problems[0])
        return 0
    print("layering: the wrong include was not caught as expected:", problems)
    return 1


def main():
    args = sys.argv[1:]
    default_src = pathlib.Path(__file__).resolve().parents[2] / "src"
    if args and args[0] == "--wrong-include":
        return wrong_include(pathlib.Path(args[1]) if len(args) > 1 else default_src)
    src = pathlib.Path(args[0]) if args else default_src
    problems = check(src.resolve())
    for p in problems:
        print(p)
    if problems:
        print(f"layering: {len(problems)} include(s) against the floor order")
        return 1
    print("layering: every include runs down the floors")
    return 0


if __name__ == "__main__":
    sys.exit(main())
