#!/usr/bin/env python3
"""Writes every level of the build, its scripted solution and the level lists.

    python3 tools/levels/make_levels.py        # from the repository root

Each file in kinds/ (read in name order: 10_main.py, 20_..., one file per level kind, so work on different
kinds never edits the same file) registers its levels with @level(name, list_name). A level is a list of props
and eggs on the shared level frame (levelkit.py) and a solution of strokes and taps. This script writes:
- content/scenes/NAME.scene.json and tests/levels/NAME.input.json for every level;
- tests/levels/levels.json, the lists ("main", "hard", "epic") that the level table test plays;
- the "scenes" line of content/build.json (the boot scene, the levels, then the other scenes as they stand);
- the "Levels" line of the build's configuration copy (the main list), and its "HardLevels" and
  "EpicLevels" lines (the challenge records of challengekit.py, in list order).
The files it writes are what the game loads and what the tests play: commit them.
"""
import glob
import importlib.util
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import levelkit  # noqa: E402
import challengekit  # noqa: E402
from levelkit import ROOT, GUIDE, SCREEN_W, SCREEN_H, tutorial_object, hint_object  # noqa: E402

LISTS = ("main", "hard", "epic")
CONFIG = os.path.join(ROOT, "content", "resources", "GameConfig_eggsmash-desktop_1.0.0.json")
BUILD = os.path.join(ROOT, "content", "build.json")
LIST_FILE = os.path.join(ROOT, "tests", "levels", "levels.json")


def load_kinds():
    here = os.path.dirname(os.path.abspath(__file__))
    for path in sorted(glob.glob(os.path.join(here, "kinds", "*.py"))):
        name = "kind_" + os.path.splitext(os.path.basename(path))[0]
        module_spec = importlib.util.spec_from_file_location(name, path)
        module_spec.loader.exec_module(importlib.util.module_from_spec(module_spec))


# The pens of the shop (their ids as the shop spells them) and their ink colours.
PENS = [
    ("GreenDraw", "#2E8B3A"),
    ("RedDraw", "#C8323C"),
    ("BlueDraw", "#2B5FC8"),
    ("YelowDraw", "#E0B020"),
    ("BlackDraw", "#22242A"),
    ("PurpleDraw", "#7A3CB8"),
]


def write_pens():
    """One start and one next template per pen (copies of the base pen points in its colour) and the
    LevelDrawPreset resource that lists them."""
    folder = os.path.join(ROOT, "content", "templates", "gameplay", "pens")
    os.makedirs(folder, exist_ok=True)
    items = []
    for pen, color in PENS:
        paths = {}
        for part in ("Start", "Next"):
            path = "templates/gameplay/pens/%s%s" % (pen, part)
            entry = {
                "template": "templates/gameplay/DrawPoint" + part,
                "overrides": [{"path": "", "components": [{"type": "MeshRenderer", "fields": {"color": color}}]}],
            }
            with open(os.path.join(ROOT, "content", path + ".json"), "w") as f:
                json.dump(entry, f, indent=1)
                f.write("\n")
            paths[part] = path
        items.append(
            {"name": pen, "purchaserId": pen, "drawPointStart": paths["Start"], "drawPointNext": paths["Next"]}
        )
    with open(os.path.join(ROOT, "content", "resources", "LevelDrawPreset.json"), "w") as f:
        json.dump({"type": "LevelDrawPreset", "fields": {"ListDraw": items}}, f, indent=1)
        f.write("\n")


def write_json(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def replace_line(path, key, values, after=None):
    """Rewrites the one line `"key": [...]` of a hand-formatted JSON file, leaving the rest as it stands; a
    missing line is added after the line of the key `after`."""
    with open(path) as f:
        text = f.read()
    pattern = re.compile(r'^(\s*)"%s": \[[^\]]*\]' % key, re.M)
    if not pattern.search(text) and after:
        anchor = re.compile(r'^(\s*)"%s": \[[^\]]*\],?\n' % after, re.M)
        m = anchor.search(text)
        assert m, "%s has no one-line %s list" % (path, after)
        text = text[:m.end()] + '%s"%s": [],\n' % (m.group(1), key) + text[m.end():]
    assert pattern.search(text), "%s has no one-line %s list" % (path, key)
    text = pattern.sub(lambda m: '%s"%s": %s' % (m.group(1), key, json.dumps(values)), text, count=1)
    with open(path, "w") as f:
        f.write(text)


def main():
    load_kinds()
    write_pens()
    lists = {name: [] for name in LISTS}
    for lvl in levelkit.LEVELS:
        assert lvl.list in lists, "%s: unknown list %s" % (lvl.name, lvl.list)
        GUIDE.clear()
        scene, events = lvl.make()
        stage = next(o for o in scene["objects"] if o["name"] == "Stage")
        stage["children"].append(tutorial_object(lvl.tutorial))
        stage["children"].append(hint_object())
        write_json(os.path.join(ROOT, "content", "scenes", lvl.name + ".scene.json"), scene)
        write_json(os.path.join(ROOT, "tests", "levels", lvl.name + ".input.json"),
                   {"screen": {"width": SCREEN_W, "height": SCREEN_H}, "events": events})
        lists[lvl.list].append(lvl.name)

    # Scenes this generator wrote before and no longer makes leave the build with it.
    previous = set()
    if os.path.exists(LIST_FILE):
        with open(LIST_FILE) as f:
            previous = {n for names in json.load(f).values() for n in names}
    levels = [n for name in LISTS for n in lists[name]]
    with open(BUILD) as f:
        scenes = json.load(f)["scenes"]
    others = [s for s in scenes[1:] if s not in previous and s not in levels]
    replace_line(BUILD, "scenes", scenes[:1] + levels + others)
    replace_line(CONFIG, "Levels", lists["main"])
    for key, name, level_id in (("HardLevels", "hard", 0), ("EpicLevels", "epic", 1)):
        records = [dict(name=n, index=i, **challengekit.RECORDS[n], LevelId=level_id)
                   for i, n in enumerate(lists[name])]
        replace_line(CONFIG, key, records, after="Levels" if key == "HardLevels" else "HardLevels")
    with open(LIST_FILE, "w") as f:
        f.write("{\n" + ",\n".join(' "%s": %s' % (k, json.dumps(lists[k])) for k in LISTS) + "\n}\n")
    print("wrote", ", ".join(levels))


if __name__ == "__main__":
    main()
