#!/usr/bin/env python3
"""Finds, for each level, the Hold presses that carry the built-in player across it.

The autoplay (`--autoplay`) jumps by itself but does not yet wait for movers; where it dies,
this tool searches Hold windows (press at frame a, release at frame b) that, added to the
autoplay as scripted input, bring the knight across the level's screen without a death, and
writes them as the level's passage script, tests/content/passage/level_NN.txt. The content
test replays every level with its script (none: the autoplay alone) and fails on a death.

    find_holds.py --program build/dev/quillbox-trek 20 27      # these levels
    find_holds.py --program build/dev/quillbox-trek --all      # every level

A level's run: the level file holds that level alone, the program runs headless with a fixed
step of 1/60 s and seed 1 from a fresh save folder; the level is crossed when the camera has
finished its second step (start screen -> the level -> the next screen) with no life lost.
Python 3 standard library only.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
LEVEL_FILE = os.path.join(HERE, "..", "..", "assets", "MainGame", "data.json")
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
PASSAGE = os.path.join(ROOT, "tests", "content", "passage")
FIXED_DT = "0.016666667"
# A normal screen is crossed in about 7 s of game time; a boss fight takes up to a minute.
SECONDS = {"normal": 14, "boss": 120}


def script_text(holds):
    return "".join(f"{a} press Hold\n{b} release Hold\n" for a, b in sorted(holds))


def crossing(trace_path):
    """('ok', frame) when the level was crossed, ('dead', frame) at the first life lost."""
    steps, lives = 0, None
    with open(trace_path, encoding="utf-8") as f:
        for line in f:
            e = json.loads(line)
            if e["event"] == "camera_step_done":
                steps += 1
                if steps == 2:
                    return "ok", e["frame"]
            elif e["event"] == "game_over" and e.get("winner"):
                return "ok", e["frame"]
            elif e["event"] == "lives":
                if lives is not None and e["value"] < lives:
                    return "dead", e["frame"]
                lives = e["value"]
    return "stuck", 0


class Level:
    def __init__(self, program, number, work):
        self.program = program
        self.number = number
        self.work = os.path.join(work, str(number))
        os.makedirs(self.work, exist_ok=True)
        self.file = os.path.join(self.work, "level.json")
        # The level alone, as the level file holds it.
        with open(LEVEL_FILE, encoding="utf-8") as f:
            level = json.load(f)["data"][number - 1]
        with open(self.file, "w", encoding="utf-8") as f:
            json.dump({"data": [level]}, f, separators=(",", ":"))
        self.boss = level["typeBoss"] != 0

    def run(self, holds, tag):
        script = os.path.join(self.work, f"in_{tag}.txt")
        trace = os.path.join(self.work, f"trace_{tag}.jsonl")
        data = os.path.join(self.work, f"save_{tag}")
        with open(script, "w", encoding="utf-8") as f:
            f.write(script_text(holds))
        shutil.rmtree(data, ignore_errors=True)
        subprocess.run([self.program, "--headless", "--scene", "MainGame", "--autoplay", "--seed", "1", "--fixed-dt", FIXED_DT,
                        "--seconds", str(SECONDS["boss" if self.boss else "normal"]), "--levels", self.file,
                        "--data-dir", data, "--input", script, "--trace", trace],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
        return crossing(trace)

    def search(self, rounds=5):
        """Greedy: at each death, try Hold windows shortly before it; keep one that crosses, or
        the one that dies latest, and go on from there."""
        holds = []
        for _ in range(rounds):
            result, frame = self.run(holds, "base")
            if result == "ok":
                return holds
            if result != "dead":
                return None
            after = max((b for _, b in holds), default=0)
            candidates = [(a, a + w) for a in range(max(50, frame - 150, after + 1), frame - 4, 8)
                          for w in (8, 16, 30, 45, 60, 90)]
            with ThreadPoolExecutor(os.cpu_count() or 4) as pool:
                results = list(pool.map(lambda ic: (ic[1], self.run(holds + [ic[1]], str(ic[0]))),
                                        enumerate(candidates)))
            crossed = [c for c, r in results if r[0] == "ok"]
            if crossed:
                return holds + [min(crossed, key=lambda c: c[1] - c[0])]
            later = [(r[1], c) for c, r in results if r[0] == "dead" and r[1] > frame + 20]
            if not later:
                return None
            holds.append(max(later)[1])
        return None


def main(argv):
    parser = argparse.ArgumentParser(description="Find the Hold presses that carry the autoplay across levels.")
    parser.add_argument("levels", nargs="*", type=int)
    parser.add_argument("--all", action="store_true")
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "dev", "quillbox-trek"))
    parser.add_argument("--out", default=PASSAGE)
    args = parser.parse_args(argv)
    with open(os.path.join(ROOT, "assets", "MainGame", "data.json"), encoding="utf-8") as f:
        count = len(json.load(f)["data"])
    numbers = list(range(1, count + 1)) if args.all else args.levels
    os.makedirs(args.out, exist_ok=True)
    failed = []
    with tempfile.TemporaryDirectory(prefix="qb-holds-") as work:
        for n in numbers:
            level = Level(args.program, n, work)
            path = os.path.join(args.out, f"level_{n:02d}.txt")
            holds = level.search()
            if holds is None:
                print(f"level {n}: no Hold presses found that cross it", file=sys.stderr)
                failed.append(n)
                continue
            if holds:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(script_text(holds))
            elif os.path.exists(path):
                os.remove(path)
            print(f"level {n}: {'autoplay alone' if not holds else 'Hold ' + ', '.join(f'{a}-{b}' for a, b in holds)}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
