#!/usr/bin/env python3
"""How far players of different skill get: the built-in player with each timing profile.

Plays the whole game headless (--autoplay PROFILE, fresh data folder, one run per seed and
profile, at most 6 programs at a time) and prints, per profile: how the runs ended (won, or the
level where the last life went), the furthest level reached, and the deaths on each level
(boss fights apart). Only the first run of each trace counts: after a game over the built-in
player plays again.

    scripts/profile-report.py                                  # every profile, seeds 1-20
    scripts/profile-report.py --profiles late,clumsy --seeds 1-5
    scripts/profile-report.py --levels /tmp/tuned.json         # a level file instead of the shipped one

Levels are named as the level file names them, with their 1-based number in the file.
"""

import argparse
import collections
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys
import tempfile

PROFILES = ["bot", "steady", "sloppy", "late", "clumsy"]
MAX_PROGRAMS = 6  # other work shares the machine


def play(program, profile, seed, seconds, levels):
    with tempfile.TemporaryDirectory() as work:
        command = [program, "--headless", "--scene", "MainGame", "--autoplay", profile, "--seed", str(seed),
                   "--seconds", str(seconds), "--data-dir", os.path.join(work, "save"), "--trace", "-"]
        if levels:
            command += ["--levels", levels]
        out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    return [json.loads(line) for line in out.splitlines() if line.strip()]


def level_names(path):
    with open(path) as f:
        return [level.get("nameLevel") or level.get("name") or f"level {i + 1}"
                for i, level in enumerate(json.load(f)["data"])]


class Run:
    """The first run of a trace. The level counter is 0 on the starting screen and n while level n
    (1-based in the file) is on screen."""

    def __init__(self, events):
        self.deaths = collections.Counter()        # level -> deaths outside boss fights
        self.fight_deaths = collections.Counter()  # level -> deaths in its boss fight
        self.furthest = 0
        self.ended = None  # "won" or "lost"
        self.end_level = 0
        self.end_time = None
        level, in_fight = 0, False
        for e in events:
            kind = e["event"]
            if kind == "level":
                level = e["value"]
                self.furthest = max(self.furthest, level)
            elif kind == "boss_show":
                in_fight = True
            elif kind == "boss_dead":
                in_fight = False
            elif kind == "death":
                (self.fight_deaths if in_fight else self.deaths)[level] += 1
            elif kind == "game_over":
                self.ended = "won" if e["winner"] else "lost"
                self.end_level, self.end_time = level, e["t"]
                break


def parse_seeds(text):
    if "-" in text:
        a, b = text.split("-")
        return list(range(int(a), int(b) + 1))
    return [int(s) for s in text.split(",")]


def name_of(names, level):
    if level <= 0:
        return "start"
    return f"{level} {names[level - 1]}" if level <= len(names) else str(level)


def report(profile, runs, names, seeds):
    won = sum(r.ended == "won" for r in runs)
    lost = [r for r in runs if r.ended == "lost"]
    unfinished = len(runs) - won - len(lost)
    furthest = [r.furthest for r in runs]
    deaths, fights = collections.Counter(), collections.Counter()
    for r in runs:
        deaths.update(r.deaths)
        fights.update(r.fight_deaths)
    print(f"== {profile}: {len(runs)} runs (seeds {seeds}): won {won}, lost {len(lost)}"
          + (f", still running {unfinished}" if unfinished else ""))
    print(f"   furthest level: median {statistics.median(furthest):g}, lowest {min(furthest)}, highest {max(furthest)}"
          f" (of {len(names)})")
    ends = collections.Counter(r.end_level for r in lost)
    if lost:
        times = sorted(r.end_time for r in lost)
        print(f"   lost runs end (level: runs): " + ", ".join(f"{name_of(names, l)}: {n}" for l, n in sorted(ends.items()))
              + f"; median at {statistics.median(times):.0f} s of game time")
    maps = collections.Counter()
    for level, n in deaths.items():
        maps[(max(level, 1) - 1) // 15] += n
    print(f"   deaths {sum(deaths.values())} outside fights (map 1/2/3: {maps[0]}/{maps[1]}/{maps[2]}),"
          f" {sum(fights.values())} in boss fights")
    if deaths:
        print("   deaths per level: " + ", ".join(f"{name_of(names, l)}: {n}" for l, n in sorted(deaths.items())))
    if fights:
        print("   boss fight deaths: " + ", ".join(f"{name_of(names, l)}: {n}" for l, n in sorted(fights.items())))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", default="build/release/quillbox-trek")
    parser.add_argument("--profiles", default=",".join(PROFILES), help="comma list of " + ", ".join(PROFILES))
    parser.add_argument("--seeds", default="1-20", help="a range A-B or a comma list")
    parser.add_argument("--seconds", type=float, default=1200, help="game time of each run")
    parser.add_argument("--levels", help="a level file instead of the shipped one")
    parser.add_argument("--jobs", type=int, default=MAX_PROGRAMS, help=f"programs at a time, at most {MAX_PROGRAMS}")
    args = parser.parse_args()

    profiles = [p for p in args.profiles.split(",") if p]
    unknown = [p for p in profiles if p not in PROFILES]
    if unknown:
        parser.error(f"unknown profile {', '.join(unknown)} (known: {', '.join(PROFILES)})")
    seeds = parse_seeds(args.seeds)
    here = os.path.dirname(os.path.abspath(__file__))
    names = level_names(args.levels or os.path.join(here, "..", "assets", "MainGame", "data.json"))
    jobs = max(1, min(args.jobs, MAX_PROGRAMS))

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {(p, s): pool.submit(play, args.program, p, s, args.seconds, args.levels)
                   for p in profiles for s in seeds}
        runs = {key: Run(f.result()) for key, f in futures.items()}
    for p in profiles:
        report(p, [runs[(p, s)] for s in seeds], names, args.seeds)
    return 0


if __name__ == "__main__":
    sys.exit(main())
