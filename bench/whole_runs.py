#!/usr/bin/env python3
"""Times whole processes from outside: each run a fresh process with a fresh data folder, pinned
to one core, and with a second command the two in turn (A B A B ...) so that the machine's load
hits both alike. Prints the median and the spread (min to max) of wall time, CPU time of every
thread (user + system of the process and its children) and peak resident memory, and with --vs
the ratio A/B pair by pair.

In a command, {data} stands for a fresh empty folder made for that run and {trace} for a file in
it. With --same-ending every run's trace must end on the same line (a reused save plays another
run: with every special item already found it loses instead of winning), and that line is
printed; --game-seconds S also prints game time over wall time.

    # a whole autoplay run of seed 1 to the winner
    python3 bench/whole_runs.py --runs 11 --same-ending --game-seconds-from-trace -- \\
        build/release/quillbox-trek --headless --scene MainGame --autoplay --seconds 900 --seed 1 \\
        --data-dir {data} --trace {trace}
    # 10,000 levels of the shipped size to the first frame
    python3 bench/make_levels.py --levels 10000 --output /tmp/levels_10000.json
    python3 bench/whole_runs.py --runs 11 -- build/release/quillbox-trek --headless --scene MainGame \\
        --levels /tmp/levels_10000.json --frames 1 --data-dir {data}
"""
import argparse
import json
import os
import resource
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def run_once(command, cpu):
    folder = tempfile.mkdtemp(prefix="qb-run-")
    data = os.path.join(folder, "data")
    trace = os.path.join(folder, "trace.jsonl")
    os.mkdir(data)
    argv = [a.replace("{data}", data).replace("{trace}", trace) for a in command]
    if cpu is not None:
        argv = ["taskset", "-c", str(cpu)] + argv
    start = time.perf_counter()
    # Each run its own wait4: the kernel's figures of that process and everything it waited for.
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    last = None
    if os.path.exists(trace):
        with open(trace, "rb") as f:
            lines = f.read().splitlines()
        last = lines[-1].decode() if lines else None
    shutil.rmtree(folder, ignore_errors=True)
    return {
        "wall": wall,
        "cpu": usage.ru_utime + usage.ru_stime,
        "rss_mb": usage.ru_maxrss / 1024.0,
        "exit": child.returncode,
        "last": last,
    }


def spread(values, digits=3):
    return "median %.*f  (min %.*f, max %.*f)" % (digits, statistics.median(values), digits, min(values), digits,
                                                  max(values))


def game_seconds(line):
    try:
        return float(json.loads(line)["t"])
    except (TypeError, ValueError, KeyError):
        return None


def report(name, runs, args):
    print("%s: %d runs, exit codes %s" % (name, len(runs), sorted({r["exit"] for r in runs})))
    print("  wall s   %s" % spread([r["wall"] for r in runs], 4))
    print("  cpu s    %s" % spread([r["cpu"] for r in runs], 4))
    print("  peak MB  %s" % spread([r["rss_mb"] for r in runs], 1))
    endings = {r["last"] for r in runs}
    if args.same_ending:
        if len(endings) != 1 or None in endings:
            print("  DIFFERENT RUNS: the traces end on %d different lines" % len(endings))
            return False
        print("  every trace ends: %s" % next(iter(endings)))
    if args.game_seconds_from_trace:
        t = game_seconds(runs[0]["last"])
        if t:
            print("  game seconds %.3f, times real time %s" % (t, spread([t / r["wall"] for r in runs], 0)))
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=11, help="counted runs of each command (default 11)")
    parser.add_argument("--warmup", type=int, default=1, help="runs of each not counted, first (default 1)")
    parser.add_argument("--cpu", type=int, default=None, help="pin every run to this core (taskset -c)")
    parser.add_argument("--vs", default=None, help="a second command, run in turn with the first")
    parser.add_argument("--same-ending", action="store_true", help="every trace must end on the same line")
    parser.add_argument("--game-seconds-from-trace", action="store_true",
                        help="game time (the trace's last t) over wall time")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command")
    other = shlex.split(args.vs) if args.vs else None
    a, b = [], []
    for i in range(args.warmup + args.runs):
        ra = run_once(command, args.cpu)
        rb = run_once(other, args.cpu) if other else None
        if i < args.warmup:
            continue
        a.append(ra)
        if rb:
            b.append(rb)
    ok = report("A", a, args)
    if other:
        ok = report("B", b, args) and ok
        for key, label in (("wall", "wall"), ("cpu", "cpu"), ("rss_mb", "peak memory")):
            ratios = [x[key] / y[key] for x, y in zip(a, b) if y[key] > 0]
            print("A/B %-12s %s" % (label, spread(ratios, 3)))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
