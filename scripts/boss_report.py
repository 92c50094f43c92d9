#!/usr/bin/env python3
"""How the built-in player fares against the bosses.

Plays the shipped levels headless with --autoplay, once per seed, and prints one line per boss
fight: the boss's kind, how long the fight lasted in game time (from the end of the boss's
entrance to its death), the hits it took, the character's deaths during it, and how the run
ended. Traces already written can be read instead of playing (--traces).

    scripts/boss_report.py                      # seeds 1-20 with build/release/quillbox-trek
    scripts/boss_report.py --seeds 1-5 --program build/dev/quillbox-trek
    scripts/boss_report.py --traces run1.jsonl run2.jsonl

Exits 1 when a run does not end with the winner, or a fight lasts outside --min..--max seconds.
"""

import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile


def play(program, seed, seconds, levels):
    with tempfile.TemporaryDirectory() as work:
        command = [program, "--headless", "--scene", "MainGame", "--autoplay", "--seed", str(seed), "--seconds", str(seconds),
                   "--data-dir", os.path.join(work, "save"), "--trace", "-"]
        if levels:
            command += ["--levels", levels]
        out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    return [json.loads(line) for line in out.splitlines() if line.strip()]


def add_run_options(parser, seeds):
    """The options of a report over autoplay runs: which program, seeds, length, levels, or traces."""
    parser.add_argument("--program", default="build/release/quillbox-trek")
    parser.add_argument("--seeds", default=seeds, help="a range A-B or a comma list")
    parser.add_argument("--seconds", type=float, default=1500)
    parser.add_argument("--levels", help="a level file instead of the shipped one")
    parser.add_argument("--traces", nargs="*", help="read these traces instead of playing")


def runs_of(args):
    """(name, events) of each run: the traces given, or one autoplay run per seed, side by side."""
    if args.traces:
        return [(path, [json.loads(l) for l in open(path) if l.strip()]) for path in args.traces]
    if "-" in args.seeds:
        a, b = args.seeds.split("-")
        seeds = list(range(int(a), int(b) + 1))
    else:
        seeds = [int(s) for s in args.seeds.split(",")]
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        traces = list(pool.map(lambda s: play(args.program, s, args.seconds, args.levels), seeds))
    return [(f"seed {s}", t) for s, t in zip(seeds, traces)]


def fights(events):
    """The first run of a trace: its fights and how it ended."""
    result, current, ended = [], None, None
    for e in events:
        kind = e["event"]
        if kind == "boss_show":
            current = {"kind": e["kind"], "level": e["level"], "shown": e["t"], "start": None,
                       "hits": 0, "deaths": 0, "duration": None}
            result.append(current)
        elif current and kind == "phase" and e["phase"] == "BossFight":
            current["start"] = e["t"]
        elif current and kind == "boss_hit":
            current["hits"] += 1
        elif current and kind == "death" and current["duration"] is None:
            current["deaths"] += 1
        elif current and kind == "boss_dead" and current["duration"] is None:
            current["duration"] = e["t"] - (current["start"] if current["start"] is not None else current["shown"])
        elif kind == "game_over":
            ended = "winner" if e["winner"] else "lost"
            break
    return result, ended or "still running"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    add_run_options(parser, seeds="1-20")
    parser.add_argument("--min", type=float, default=20, help="shortest fight expected, seconds")
    parser.add_argument("--max", type=float, default=60, help="longest fight expected, seconds")
    args = parser.parse_args()

    runs = runs_of(args)

    ok = True
    print(f"{'run':<10} {'boss':<14} {'level':>5} {'fight s':>8} {'hits':>5} {'deaths':>6}  end")
    for name, events in runs:
        result, ended = fights(events)
        if ended != "winner":
            ok = False
        for f in result:
            duration = "-" if f["duration"] is None else f"{f['duration']:.1f}"
            if f["duration"] is not None and not args.min <= f["duration"] <= args.max:
                ok = False
            print(f"{name:<10} {f['kind']:<14} {f['level']:>5} {duration:>8} {f['hits']:>5} {f['deaths']:>6}  "
                  f"{ended if f is result[-1] else ''}")
        if not result:
            print(f"{name:<10} {'(no boss)':<14} {'':>5} {'':>8} {'':>5} {'':>6}  {ended}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
