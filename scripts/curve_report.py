#!/usr/bin/env python3
"""How hard the shipped levels are for the built-in player, map by map.

Plays the whole game headless with --autoplay, once per seed, and prints one line per run: the
lives lost on each map's levels (and in its boss fight), the fewest lives held on each map, the
lives left at the end and how the run ended; then the same summed over all runs, and the levels
that cost the most lives. Traces already written can be read instead of playing (--traces).

    scripts/curve_report.py                      # seeds 1-10 with build/release/quillbox-trek
    scripts/curve_report.py --seeds 1-3 --program build/dev/quillbox-trek

Exits 1 when a run does not end with the winner. A map whose levels cost the built-in player no life
is only named: how hard the maps are for people is measured with human timings by
scripts/profile-report.py.
"""

import argparse
import collections
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from boss_report import add_run_options, runs_of  # noqa: E402  (one way to run the program for both reports)

LEVELS_PER_MAP = 15
MAPS = 3


def map_of(level):
    """The map of the level on screen: the counter is 0 on the starting screen and n on level n - 1."""
    return min(max(level - 1, 0) // LEVELS_PER_MAP, MAPS - 1)


def curve(events):
    """The first run of a trace: deaths by level, in boss fights or not, and the lives over time."""
    level, lives, in_fight = 0, None, False
    deaths, fight_deaths = collections.Counter(), collections.Counter()
    lowest = {}
    ended = None
    for e in events:
        kind = e["event"]
        if kind == "level":
            level = e["value"]
        elif kind == "boss_show":
            in_fight = True
        elif kind == "boss_dead":
            in_fight = False
        elif kind == "lives":
            lives = e["value"]
            m = map_of(level)
            lowest[m] = min(lowest.get(m, lives), lives)
        elif kind == "death":
            (fight_deaths if in_fight else deaths)[level] += 1
        elif kind == "game_over":
            ended = "winner" if e["winner"] else "lost"
            break
    return deaths, fight_deaths, lowest, lives, ended or "still running"


def per_map(counter):
    out = [0] * MAPS
    for level, n in counter.items():
        out[map_of(level)] += n
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    add_run_options(parser, seeds="1-10")
    args = parser.parse_args()

    runs = runs_of(args)

    ok = True
    total, total_fights, by_level = [0] * MAPS, [0] * MAPS, collections.Counter()
    print(f"{'run':<10} {'deaths map 1/2/3':<17} {'in fights':<10} {'fewest lives':<13} {'lives at end':>12}  end")
    for name, events in runs:
        deaths, fights, lowest, lives, ended = curve(events)
        if ended != "winner":
            ok = False
        d, f = per_map(deaths), per_map(fights)
        total = [a + b for a, b in zip(total, d)]
        total_fights = [a + b for a, b in zip(total_fights, f)]
        by_level.update(deaths)
        low = "/".join(str(lowest.get(m, "-")) for m in range(MAPS))
        print(f"{name:<10} {'/'.join(map(str, d)):<17} {'/'.join(map(str, f)):<10} {low:<13} {lives!s:>12}  {ended}")
    print(f"{'all':<10} {'/'.join(map(str, total)):<17} {'/'.join(map(str, total_fights)):<10}")
    easy = [str(m + 1) for m, n in enumerate(total) if n == 0]
    if easy:
        print(f"maps whose levels cost the built-in player no life: {', '.join(easy)}")
    costly = ", ".join(f"{max(level, 1)}: {n}" for level, n in sorted(by_level.items(), key=lambda x: (-x[1], x[0]))[:8])
    print(f"levels costing the most lives (level number: deaths): {costly}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
