#!/usr/bin/env python3
"""Writes a level data file scaled up from the shipped one, for the benchmarks and for runs
with --levels: the shipped levels repeated to --levels N levels (a boss level still ends each
block of 15), and each star repeated --stars K times, spread along x around where it was.

    python3 bench/make_levels.py --levels 10000 --output /tmp/levels_10000.json
    python3 bench/make_levels.py --stars 100 --output /tmp/stars_100.json
"""
import argparse
import copy
import json
import os

STAR = 0  # TypeItem::Star

def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--source", default=os.path.join(here, "..", "assets", "MainGame", "data.json"))
    parser.add_argument("--levels", type=int, default=0, help="levels in the file (default: as many as the source)")
    parser.add_argument("--stars", type=int, default=1, help="copies of each star")
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    with open(args.source) as f:
        shipped = json.load(f)["data"]
    count = args.levels or len(shipped)
    levels = []
    for i in range(count):
        level = copy.deepcopy(shipped[i % len(shipped)])
        if i >= len(shipped):
            level["name"] = "%s_%d" % (level["name"], i // len(shipped))
        items = []
        for item in level["listItem"]:
            if item["type"] != STAR or args.stars <= 1:
                items.append(item)
                continue
            for k in range(args.stars):
                star = copy.deepcopy(item)
                star["localPosition"]["x"] += (k - args.stars / 2) * (0.9 / args.stars)
                items.append(star)
        level["listItem"] = items
        levels.append(level)
    with open(args.output, "w") as f:
        json.dump({"data": levels}, f, separators=(",", ":"))

if __name__ == "__main__":
    main()
