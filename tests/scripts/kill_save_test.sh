#!/usr/bin/env bash
# Saves survive a kill: the program writes the save and the preferences every frame
# (--save-soak, which journals each version before writing it) while the built-in player plays;
# it is killed with SIGKILL at a random moment of those writes and started again, over and over.
# After every kill each of data.bin and prefs.json must be the old or a new complete version:
# there (once it was), equal to the file before the run or to a version the journal holds
# (so it parses and is not half written), its counter not gone back and nothing moved aside as
# damaged (not reset). After the next start no temporary file of the killed run may be left.
# The run's recording (replays/run-NNNNNN.rec, written every frame under --save-soak) must be
# a complete version the journal holds, and the newest recordings of the runs before it must be
# there as they were.
# The writes run on the background writer (the thread named "qb-writer"): it must be there at the
# kills, so that they land during background writes; the count of those in the middle of a write
# is printed.
#
#   tests/scripts/kill_save_test.sh PROGRAM [BINARY_DIR] [KILLS]     (ctest runs 30 kills)
#   bash tests/scripts/kill_save_test.sh build/dev/quillbox-trek build/dev 500    the long form
#
# KILL_TEST_SEED=N replays the same kill moments.
set -euo pipefail
program=$1
kills=${3:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$program" "$kills" "$work" <<'PY'
import glob, json, os, random, signal, subprocess, sys, time

program, kills, work = sys.argv[1], int(sys.argv[2]), sys.argv[3]
seed = int(os.environ.get("KILL_TEST_SEED", str(time.time_ns() % 1_000_000)))
rng = random.Random(seed)
data = os.path.join(work, "save")
os.makedirs(data)
FILES = {"data.bin": "HighScore", "prefs.json": "soak_writes"}


def read(name):
    try:
        with open(os.path.join(data, name), "rb") as f:
            return f.read().decode("utf-8", "replace")
    except FileNotFoundError:
        return None


def counter(name, text):
    try:
        value = json.loads(text)
        return value.get(FILES[name]) if isinstance(value, dict) else None
    except ValueError:
        return None


def temporaries():
    return set(glob.glob(os.path.join(data, ".*.tmp-*")) + glob.glob(os.path.join(data, "replays", ".*.tmp-*")))


KEPT_BEFORE = 4  # the newest recordings a new run never removes (five with its own)


def recordings():
    found = {}
    for path in sorted(glob.glob(os.path.join(data, "replays", "run-*.rec"))):
        with open(path, "rb") as f:
            found[os.path.basename(path)] = f.read().decode("utf-8", "replace")
    return found


def journal(path):
    """Versions each file may have on disk: every complete line (a torn last line was never written)."""
    versions = {name: set() for name in FILES}
    versions["recordings"] = set()
    try:
        with open(path, "rb") as f:
            for line in f.read().decode("utf-8", "replace").split("\n"):
                try:
                    entry = json.loads(line)
                except ValueError:
                    continue
                if entry.get("file") in versions:
                    versions[entry["file"]].add(entry["text"])
                elif str(entry.get("file", "")).startswith("run-"):
                    versions["recordings"].add(entry["text"])
    except FileNotFoundError:
        pass
    return versions


def background_writer_running(pid):
    """Whether the process has its background writer thread (Linux: /proc names its threads)."""
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/comm") as f:
                if f.read().strip() == "qb-writer":
                    return True
    except OSError:
        pass
    return False


def start(run):
    log = os.path.join(work, f"journal-{run}.jsonl")
    proc = subprocess.Popen(
        [program, "--headless", "--scene", "MainGame", "--autoplay", "--seed", str(run), "--seconds", "100000",
         "--data-dir", data, "--save-soak", log],
        # A file, not a pipe: a pipe nobody reads fills up and stops the program's frames.
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "stderr"), "wb"))
    return proc, log


def wait_for_writes(proc, log, least):
    """Until the journal holds `least` records (the run is past start-up and writing)."""
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        if proc.poll() is not None:
            sys.exit(f"the program stopped by itself (exit {proc.returncode}): {open(os.path.join(work, 'stderr'), 'rb').read().decode()[-2000:]}")
        try:
            with open(log, "rb") as f:
                if f.read().count(b"\n") >= least:
                    return
        except FileNotFoundError:
            pass
        time.sleep(0.005)
    sys.exit("the program wrote nothing for 60 seconds")


counts = {"lost": 0, "half": 0, "reset": 0, "recordings": 0}
problems = []
mid_write = 0
with_writer = 0
mid_background_write = 0
left_by_last_kill = set()
stale = set()
for run in range(1, kills + 1):
    before = {name: read(name) for name in FILES}
    recorded_before = recordings()
    proc, log = start(run)
    wait_for_writes(proc, log, 1)
    # The next start must have cleared what the last kill left half done.
    for tmp in sorted((left_by_last_kill & temporaries()) - stale):
        stale.add(tmp)
        problems.append(f"kill {run - 1}: {os.path.basename(tmp)} still there after the next start")
    # A random moment of the writes: anywhere from the first few to a few hundred of them.
    wait_for_writes(proc, log, rng.randint(1, 8))
    time.sleep(rng.uniform(0, 0.25))
    writer = background_writer_running(proc.pid)
    proc.send_signal(signal.SIGKILL)
    proc.wait()

    mid_write += bool(temporaries() - left_by_last_kill)
    if writer:
        with_writer += 1
        mid_background_write += bool(temporaries() - left_by_last_kill)
    left_by_last_kill = temporaries()
    versions = journal(log)
    for name in FILES:
        now = read(name)
        where = f"kill {run}: {name}"
        if now is None:
            if before[name] is not None:
                counts["lost"] += 1
                problems.append(f"{where} is gone")
            continue
        if now != before[name] and now not in versions[name]:
            counts["half"] += 1
            problems.append(f"{where} is neither the old nor a written version: {now[:120]!r}")
            continue
        # A file that never held the counter (the first run's start-up writes come before the soak's)
        # may still lack it; one that held it must keep it and never count back.
        old, new = counter(name, before[name]) if before[name] else None, counter(name, now)
        if old is not None and (new is None or new < old):
            counts["reset"] += 1
            problems.append(f"{where} went back from {old} to {new}")
    recorded_now = recordings()
    for name in sorted(recorded_before)[-KEPT_BEFORE:]:
        if recorded_now.get(name) != recorded_before[name]:
            counts["recordings"] += 1
            problems.append(f"kill {run}: the recording {name} of an earlier run is {'gone' if name not in recorded_now else 'changed'}")
    for name in sorted(set(recorded_now) - set(recorded_before)):
        text = recorded_now[name]
        if text not in versions["recordings"] or not text.startswith("run-recording 1\n") or "\nend " not in text:
            counts["recordings"] += 1
            problems.append(f"kill {run}: the recording {name} is not a complete written version: {text[-120:]!r}")
    for aside in glob.glob(os.path.join(data, "*.corrupt-*")) + glob.glob(os.path.join(data, "*.unreadable-*")):
        counts["reset"] += 1
        problems.append(f"kill {run}: the next start found a damaged file, moved aside as {os.path.basename(aside)}")
        os.remove(aside)

# A last start, left to end by itself, must clear the last kill's temporary files too.
subprocess.run([program, "--headless", "--frames", "30", "--data-dir", data], check=True,
               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
for tmp in sorted(temporaries() - stale):
    stale.add(tmp)
    problems.append(f"after the last start: {os.path.basename(tmp)} is left")

if os.path.isdir("/proc/self/task") and with_writer == 0:
    problems.append("no kill came while the background writer was running: the saves were not written in the background")

for p in problems[:20]:
    print(p)
print(f"kills {kills} (seed {seed}, {mid_write} in the middle of a write, {with_writer} with the background writer "
      f"running, {mid_background_write} of them in the middle of a background write): "
      f"lost {counts['lost']}, half written {counts['half']}, reset {counts['reset']}, stale temporary files {len(stale)}, "
      f"recordings broken or lost {counts['recordings']} ({len(recordings())} kept)")
sys.exit(1 if problems else 0)
PY
