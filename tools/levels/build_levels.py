#!/usr/bin/env python3
"""Builds the level data file (assets/MainGame/data.json) from the hand-made level sources.

The sources are the *.lvl files of tools/levels/source, read in name order; README.md beside
this script describes the format. Every level is checked before anything is written (the
screen's bounds, safe ground where a respawned character enters, jumpable gaps, flat boss
arenas, the boss at the end of each block of fifteen); a failed check names the file and line.

    build_levels.py                  write assets/MainGame/data.json
    build_levels.py --check          exit 1 when the committed file differs from the sources
    build_levels.py --output FILE    write elsewhere (e.g. a level file for `--levels FILE`)
    build_levels.py --pick 5,9-11    only these levels (1-based), in this order
    build_levels.py --list           one line per level
    build_levels.py --show 12        the objects of one level with their positions

Python 3 standard library only.
"""

import argparse
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SOURCE_DIR = os.path.join(HERE, "source")
ITEMS_DIR = os.path.join(ROOT, "assets", "Items")
OUTPUT = os.path.join(ROOT, "assets", "MainGame", "data.json")

# The game's enumerations by name; the file stores the numbers.
TYPE_ITEM = {
    "Star": 0, "Live": 1, "Barrier": 2, "Ground": 3, "BarrierMove": 4, "BarrierMoveVertical": 5,
    "Rope_Hammer": 6, "Spring": 7, "Bird": 8, "Thorns": 9, "Special_Item": 10,
}
TYPE_SPECIAL = {
    "None": 0, "Add_5_Live": 1, "Freeze": 2, "Big_Scale": 3, "Throught": 4, "More_Score": 5,
    "Attack_Boss": 6, "Attack_Boss1": 7, "Attack_Boss2": 8, "Attack_Boss3": 9, "Attack_Boss4": 10,
}
TYPE_BOSS = {
    "Normal": 0, "Boss1_Low": 1, "Boss1_Normal": 2, "Boss1_High": 3, "Boss2_Low": 4,
    "Boss3_Normal": 5, "Boss2_High": 6,
}
DIRECTION = {"left": 0, "up": 1, "right": 2, "down": 3}

# Grid characters every level knows; lower-case letters are defined per level.
LEGEND = {
    "#": "Ground", "*": "Star", "+": "Live", "B": "Barrier", "^": "Thorns", "S": "Spring",
    "M": "BarrierMove", "V": "BarrierMoveVertical", "W": "Bird", "H": "Rope_Hammer",
}

COLUMNS = 17          # x = column - 8: one screen of 16.9 units
MAX_ROWS = 8          # the bottom line is row 0; the top row's cell reaches y 4 (screen top 4.75)
CELL_FLOOR_ROW0 = -4.0  # row 0 cell spans [-4, -3]: a ground piece there has its top at -3
HALF_WIDTH = 8.45
SAFE_EDGE = 3.0       # a respawned character enters 3 units left of the screen, at any height
# ...and so stands beside the right end of the level before, half his width either side: the
# ground there must be clear of his body too, or he dies again on the frame he comes back.
KNIGHT_HALF_WIDTH = 0.3
RESPAWN_CLEARANCE = 0.2
# From where he comes back, the first deadly thing of the level is this long a run away (at the
# run speed, units a second): time to see it coming and press.
REACT_SECONDS = 1.5
RUN_SPEED = 4.5

# Where an object stands in its cell, measured up from the cell's floor. Ground, barriers,
# thorns and springs have their pivot at the bottom and stand on the floor; the others are
# centred (a horizontal block is 0.6 tall and rests on the floor). A hammer hangs from its rope:
# its head's collider sits 2.95 below the pivot, and the grid shows where the head hangs.
ANCHOR = {
    "Ground": 0.0, "Barrier": 0.0, "Thorns": 0.0, "Spring": 0.0,
    "BarrierMove": 0.3, "BarrierMoveVertical": 0.5, "Star": 0.5, "Live": 0.5,
    "Special_Item": 0.5, "Bird": 0.5, "Rope_Hammer": 0.5 + 2.95,
}
DEADLY = {"Barrier", "BarrierMove", "BarrierMoveVertical", "Rope_Hammer", "Bird", "Thorns"}
MOVERS = {"BarrierMove", "BarrierMoveVertical", "Bird"}
HAMMER_REACH = 2.6    # the head swings 40 degrees each way: its far edge stays within 2.6 in x
# Half widths of the deadly shapes, for the edge checks.
HALF_EXTENT = {"Barrier": 0.43, "Thorns": 0.45, "BarrierMove": 0.95, "BarrierMoveVertical": 0.45,
               "Bird": 0.4, "Rope_Hammer": HAMMER_REACH}
# A held jump clears about 3 units of gap and a held double jump about 6; keep a margin.
MAX_GAP = 5
# Special items the levels hand out, each once (Attack_Boss belongs to boss fights).
REQUIRED_SPECIALS = ["Add_5_Live", "Freeze", "Big_Scale", "Throught", "More_Score",
                     "Attack_Boss1", "Attack_Boss2", "Attack_Boss3", "Attack_Boss4"]
BLOCK = 15


class LevelError(Exception):
    pass


def fail(where, message):
    raise LevelError(f"{where}: {message}")


def number(text, where, what):
    try:
        return float(text)
    except ValueError:
        fail(where, f"{what} must be a number, not '{text}'")


def template_movement(kind):
    """The movement settings a template ships with: what a mover uses unless its level says more."""
    path = os.path.join(ITEMS_DIR, kind + ".json")
    with open(path, encoding="utf-8") as f:
        template = json.load(f)

    def find(node):
        for c in node.get("components", []):
            if c.get("type") == "AnimatorPositionComponent":
                return c
        for child in node.get("children", []):
            found = find(child)
            if found:
                return found
        return None

    c = find(template)
    if c is None:
        raise LevelError(f"{path}: a {kind} template needs an AnimatorPositionComponent")
    return {
        "type": int(c.get("fields", {}).get("type", 0)),
        "isMoveByTween": bool(c.get("isMoveByTween", False)),
        "delta": float(c.get("delta", 5.0)),
        "timeToMove": float(c.get("timeToMove", 3.0)),
        "flipAtFirstTime": bool(c.get("flipAtFirstTime", False)),
    }


NO_MOVEMENT = {"type": 0, "isMoveByTween": False, "delta": 0.0, "timeToMove": 0.0, "flipAtFirstTime": False}


class Definition:
    """One grid character: a kind, an offset and, for movers and carriers, their settings."""

    def __init__(self, kind, where):
        self.kind = kind
        self.where = where
        self.dx = 0.0
        self.dy = 0.0
        self.special = "None"
        self.movement = dict(template_movement(kind)) if kind in MOVERS else dict(NO_MOVEMENT)


def parse_definition(text, where):
    words = text.split()
    if not words or words[0] not in TYPE_ITEM:
        fail(where, f"unknown object kind '{words[0] if words else ''}' (one of {', '.join(TYPE_ITEM)})")
    d = Definition(words[0], where)
    for word in words[1:]:
        key, _, value = word.partition("=")
        if key == "dx":
            d.dx = number(value, where, "dx")
        elif key == "dy":
            d.dy = number(value, where, "dy")
        elif key == "special":
            if value not in TYPE_SPECIAL or value == "None":
                fail(where, f"unknown special item '{value}'")
            d.special = value
        elif key in ("dir", "delta", "time", "tween", "clip", "flip"):
            if d.kind not in MOVERS:
                fail(where, f"a {d.kind} does not move")
            if key == "dir":
                if value not in DIRECTION:
                    fail(where, f"dir must be one of {', '.join(DIRECTION)}")
                d.movement["type"] = DIRECTION[value]
            elif key == "delta":
                d.movement["delta"] = number(value, where, "delta")
            elif key == "time":
                d.movement["timeToMove"] = number(value, where, "time")
                if d.movement["timeToMove"] <= 0:
                    fail(where, "time must be above 0")
            elif key == "tween":
                d.movement["isMoveByTween"] = True
            elif key == "clip":
                d.movement["isMoveByTween"] = False
            else:
                d.movement["flipAtFirstTime"] = True
        else:
            fail(where, f"unknown setting '{key}'")
    if d.kind == "Special_Item" and d.special == "None":
        fail(where, "a Special_Item needs special=<item>")
    if d.special != "None" and d.kind != "Special_Item":
        fail(where, "only a Special_Item carries a special item")
    if d.movement != NO_MOVEMENT and not d.movement["isMoveByTween"] and d.kind != "Bird":
        fail(where, f"a {d.kind} has no clips: it moves by tween")
    return d


class Level:
    def __init__(self, name, where):
        self.name = name
        self.where = where
        self.boss = "Normal"
        self.bonus = 0
        self.defs = {}
        self.rows = []        # top line first, as written
        self.row_where = []

    def cells(self):
        """(column, row, character, where) for every non-empty cell, row 0 at the bottom."""
        n = len(self.rows)
        for i, line in enumerate(self.rows):
            row = n - 1 - i
            for col, ch in enumerate(line):
                if ch != ".":
                    yield col, row, ch, self.row_where[i]


def parse_sources(paths):
    levels = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        level = None
        for number_, raw in enumerate(lines, 1):
            where = f"{os.path.relpath(path, ROOT)}:{number_}"
            line = raw.strip()
            if not line or line.startswith("//"):
                continue
            if line.startswith("level "):
                if level:
                    fail(where, f"level '{level.name}' has no 'end'")
                words = line.split()
                if len(words) < 2:
                    fail(where, "a level needs a name")
                level = Level(words[1], where)
                for word in words[2:]:
                    key, _, value = word.partition("=")
                    if key == "boss":
                        if value not in TYPE_BOSS:
                            fail(where, f"unknown boss kind '{value}'")
                        level.boss = value
                    elif key == "bonus":
                        if not re.fullmatch(r"-?\d+", value):
                            fail(where, "bonus must be a whole number")
                        level.bonus = int(value)
                    else:
                        fail(where, f"unknown level setting '{key}'")
                continue
            if level is None:
                fail(where, "text outside a level")
            if line == "end":
                finish_level(level, where)
                levels.append(level)
                level = None
            elif line.startswith("|"):
                if not (line.endswith("|") and len(line) == COLUMNS + 2):
                    fail(where, f"a grid line is |{'.' * COLUMNS}| ({COLUMNS} cells between bars)")
                level.rows.append(line[1:-1])
                level.row_where.append(where)
            elif re.match(r"^[a-z]\s*=", line):
                ch, _, rest = line.partition("=")
                ch = ch.strip()
                if ch in level.defs:
                    fail(where, f"'{ch}' is defined twice")
                level.defs[ch] = parse_definition(rest.strip(), where)
            else:
                fail(where, f"cannot read '{line}'")
        if level:
            fail(f"{os.path.relpath(path, ROOT)}", f"level '{level.name}' has no 'end'")
    return levels


def finish_level(level, where):
    if not level.rows:
        fail(where, f"level '{level.name}' has no grid")
    if len(level.rows) > MAX_ROWS:
        fail(level.row_where[0], f"at most {MAX_ROWS} grid lines")
    for col, row, ch, cell_where in level.cells():
        if ch not in LEGEND and ch not in level.defs:
            fail(cell_where, f"'{ch}' in column {col} is neither a known object nor defined in this level")
    used = {ch for _, _, ch, _ in level.cells()}
    for ch, d in level.defs.items():
        if ch not in used:
            fail(d.where, f"'{ch}' is defined but not placed")


def definition_of(level, ch):
    if ch in level.defs:
        return level.defs[ch]
    return Definition(LEGEND[ch], level.where)


def place(level):
    """The level's objects in creation order: ground, then the rest, then the stars left to right
    (stars pop in one after another, so they appear in the order the character meets them)."""
    ground, others, stars = [], [], []
    for col, row, ch, where in level.cells():
        d = definition_of(level, ch)
        x = col - 8 + d.dx
        y = CELL_FLOOR_ROW0 + row + ANCHOR[d.kind] + d.dy
        obj = {"kind": d.kind, "x": x, "y": y, "special": d.special, "movement": d.movement,
               "col": col, "row": row, "where": where}
        (ground if d.kind == "Ground" else stars if d.kind == "Star" else others).append(obj)
    ground.sort(key=lambda o: (o["row"], o["x"]))
    others.sort(key=lambda o: (o["x"], -o["y"]))
    stars.sort(key=lambda o: (o["x"], -o["y"]))
    return ground + others + stars


def x_extent(obj):
    """The x range a deadly object can reach, its path included."""
    half = HALF_EXTENT[obj["kind"]]
    lo, hi = obj["x"] - half, obj["x"] + half
    m = obj["movement"]
    if obj["kind"] in MOVERS:
        moves = m["isMoveByTween"] or m["type"] in (0, 1)  # a clip moves only left or up
        if moves and m["type"] == 0:
            lo -= m["delta"]
        elif moves and m["type"] == 2:
            hi += m["delta"]
    return lo, hi


def check_level(index, level, objects):
    where = level.where
    for o in objects:
        if abs(o["x"]) > HALF_WIDTH:
            fail(o["where"], f"{o['kind']} at x {o['x']:g} is off the screen")
    ground_cols = {o["col"] for o in objects if o["kind"] == "Ground" and o["row"] == 0 and o["x"] == o["col"] - 8}
    edge_cols = list(range(0, int(SAFE_EDGE))) + list(range(COLUMNS - int(SAFE_EDGE), COLUMNS))
    for col in edge_cols:
        if col not in ground_cols:
            fail(where, f"'{level.name}' needs ground in column {col}: characters enter and leave the screen there")
    for o in objects:
        if o["kind"] in DEADLY:
            lo, hi = x_extent(o)
            if lo < -HALF_WIDTH + SAFE_EDGE - 1e-6 or hi > HALF_WIDTH - SAFE_EDGE + 1e-6:
                fail(o["where"], f"{o['kind']} reaches x {lo:g}..{hi:g}: nothing deadly within "
                                 f"{SAFE_EDGE:g} units of the screen's edges")
            respawn = HALF_WIDTH - SAFE_EDGE
            if hi > respawn - KNIGHT_HALF_WIDTH - RESPAWN_CLEARANCE + 1e-6:
                fail(o["where"], f"{o['kind']} reaches x {hi:g}: a character coming back at x {respawn:g} "
                                 "(3 units into the next screen's left) would touch it")
            first = -HALF_WIDTH - SAFE_EDGE + REACT_SECONDS * RUN_SPEED
            if lo < first - 1e-6:
                fail(o["where"], f"{o['kind']} reaches x {lo:g}: a character coming back 3 units left of "
                                 f"the screen meets it within {REACT_SECONDS:g} s (keep it right of x {first:g})")
        if o["kind"] == "Spring" and (o["col"] < SAFE_EDGE or o["col"] >= COLUMNS - SAFE_EDGE):
            fail(o["where"], "a spring at the screen's edge would throw an entering character")
    # Gaps: runs of row-0 columns without ground.
    run = 0
    for col in range(COLUMNS):
        run = 0 if col in ground_cols else run + 1
        if run > MAX_GAP:
            fail(where, f"'{level.name}' has a gap wider than {MAX_GAP} units ending at column {col}")
    if level.boss != "Normal":
        if len(ground_cols) != COLUMNS:
            fail(where, f"boss level '{level.name}' needs a whole floor")
        for o in objects:
            if o["kind"] in DEADLY or o["kind"] in ("Spring", "Special_Item") or (o["kind"] == "Ground" and o["row"] > 0):
                fail(o["where"], f"boss level '{level.name}' is an arena: no {o['kind']} in it")
        if level.bonus <= 0:
            fail(where, f"boss level '{level.name}' needs a bonus")


def check_file(levels):
    names = {}
    for i, level in enumerate(levels):
        if level.name in names:
            fail(level.where, f"level name '{level.name}' is used twice (also {names[level.name]})")
        names[level.name] = level.where
    if len(levels) < 3 * BLOCK:
        raise LevelError(f"{len(levels)} levels: the game needs at least {3 * BLOCK}")
    for i, level in enumerate(levels):
        closes_block = (i + 1) % BLOCK == 0 and i < 3 * BLOCK
        if closes_block != (level.boss != "Normal"):
            fail(level.where, f"level {i + 1} ('{level.name}'): a boss closes each block of {BLOCK}, and only there")
    expected = {BLOCK - 1: "Boss1_Low", 2 * BLOCK - 1: "Boss1_Normal"}
    for i, boss in expected.items():
        if levels[i].boss != boss:
            fail(levels[i].where, f"level {i + 1} holds {boss}")
    if "High" not in levels[3 * BLOCK - 1].boss:
        fail(levels[3 * BLOCK - 1].where, f"level {3 * BLOCK} holds a last boss (a kind named ..._High)")
    kinds = set()
    specials = {}
    for level in levels:
        for o in place(level):
            kinds.add(o["kind"])
            if o["special"] != "None":
                if o["special"] == "Attack_Boss":
                    fail(o["where"], "Attack_Boss items are placed by the boss fight, not by levels")
                if o["special"] in specials:
                    fail(o["where"], f"{o['special']} is placed twice (also {specials[o['special']]})")
                specials[o["special"]] = o["where"]
    missing = sorted(set(TYPE_ITEM) - kinds)
    if missing:
        raise LevelError(f"no level uses {', '.join(missing)}")
    missing = [s for s in REQUIRED_SPECIALS if s not in specials]
    if missing:
        raise LevelError(f"no level carries {', '.join(missing)}")


def short(value):
    """Numbers as the game's writer writes them: whole values as integers, others shortest."""
    value = round(float(value), 4)
    if value == int(value):
        return int(value)
    return value


def level_record(level):
    items = []
    for o in place(level):
        m = o["movement"]
        items.append({
            "type": TYPE_ITEM[o["kind"]],
            "typeSpecialItem": TYPE_SPECIAL[o["special"]],
            "localPosition": {"x": short(o["x"]), "y": short(o["y"]), "z": 0},
            "localScale": {"x": 1, "y": 1, "z": 1},
            "localRotation": {"x": 0, "y": 0, "z": 0, "w": 1},
            "animatorPosition": {
                "type": m["type"],
                "isMoveByTween": m["isMoveByTween"],
                "delta": short(m["delta"]),
                "timeToMove": short(m["timeToMove"]),
                "flipAtFirstTime": m["flipAtFirstTime"],
            },
        })
    return {"typeBoss": TYPE_BOSS[level.boss], "name": level.name, "listItem": items, "scoreBonus": level.bonus}


def level_text(levels):
    return json.dumps({"data": [level_record(l) for l in levels]}, separators=(",", ":"), ensure_ascii=False)


def pick(levels, selection):
    chosen = []
    for part in selection.split(","):
        a, _, b = part.partition("-")
        lo = int(a)
        hi = int(b) if b else lo
        for n in range(lo, hi + 1):
            if not 1 <= n <= len(levels):
                raise LevelError(f"there is no level {n} (1..{len(levels)})")
            chosen.append(levels[n - 1])
    return chosen


def summary(index, level):
    counts = {}
    for o in place(level):
        if o["kind"] != "Ground":
            counts[o["kind"]] = counts.get(o["kind"], 0) + 1
    gaps = sum(1 for c in range(COLUMNS) if not any(
        o["kind"] == "Ground" and o["row"] == 0 and o["col"] == c for o in place(level)))
    parts = [f"{k} {v}" for k, v in sorted(counts.items())]
    if gaps:
        parts.append(f"gap columns {gaps}")
    boss = f" [{level.boss}, bonus {level.bonus}]" if level.boss != "Normal" else ""
    return f"{index + 1:2d} {level.name}{boss}: " + ", ".join(parts)


def main(argv):
    parser = argparse.ArgumentParser(description="Build the level data file from the level sources.")
    parser.add_argument("--source", default=SOURCE_DIR, help="folder of *.lvl files")
    parser.add_argument("--output", default=OUTPUT)
    parser.add_argument("--check", action="store_true", help="compare with the output file, write nothing")
    parser.add_argument("--pick", help="only these levels, e.g. 5,9-11 (1-based)")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--show", type=int, help="print the objects of this level (1-based)")
    args = parser.parse_args(argv)
    try:
        paths = sorted(os.path.join(args.source, n) for n in os.listdir(args.source) if n.endswith(".lvl"))
        levels = parse_sources(paths)
        for i, level in enumerate(levels):
            check_level(i, level, place(level))
        check_file(levels)
        if args.list:
            for i, level in enumerate(levels):
                print(summary(i, level))
            return 0
        if args.show:
            level = pick(levels, str(args.show))[0]
            print(summary(args.show - 1, level))
            for o in place(level):
                if o["kind"] != "Ground" or o["row"] > 0:
                    print(f"  {o['kind']:<20} x {short(o['x']):>6} y {short(o['y']):>6}  {o['special'] if o['special'] != 'None' else ''}")
            return 0
        if args.pick:
            levels = pick(levels, args.pick)
        text = level_text(levels)
    except LevelError as e:
        print(f"build_levels: {e}", file=sys.stderr)
        return 2
    if args.check:
        try:
            with open(args.output, encoding="utf-8") as f:
                current = f.read()
        except OSError:
            current = None
        if current != text:
            print(f"build_levels: {os.path.relpath(args.output, ROOT)} is out of date; run tools/levels/build_levels.py",
                  file=sys.stderr)
            return 1
        return 0
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    tmp = args.output + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="") as f:
        f.write(text)
    os.replace(tmp, args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
