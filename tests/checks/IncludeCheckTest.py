#!/usr/bin/env python3
# The include check passes on a scratch copy of the game's sources and fails, naming the fault, once a
# circle between two sub-folders, a "../" include or an include from tests/ is added to it.
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(sys.argv[1])
CHECK = os.path.join(ROOT, ".ci", "extra.d", "10-include-direction")
FOLDERS = ("platform", "framework", "publisher_kit", "shell", "actors", "gameplay", "meta", "templates", "app")
SOURCES = (".h", ".hpp", ".cpp", ".c", ".inl")


def copy_sources(scratch):
    for top in FOLDERS:
        for folder, dirs, files in os.walk(os.path.join(ROOT, top)):
            dirs[:] = [d for d in dirs if d != "build"]
            for name in files:
                if name.endswith(SOURCES):
                    source = os.path.join(folder, name)
                    target = os.path.join(scratch, os.path.relpath(source, ROOT))
                    os.makedirs(os.path.dirname(target), exist_ok=True)
                    shutil.copyfile(source, target)


def check(scratch):
    done = subprocess.run([sys.executable, CHECK, scratch], capture_output=True, text=True)
    return done.returncode, done.stdout


# (what is added, the file it goes into, the line, what the report must say)
FAULTS = [
    ("a circle", "shell/save/SaveBox.cpp", '#include "shell/boot/Game.h"', "shell/save includes shell/boot"),
    ("a ../ include", "gameplay/draw/DrawController.cpp", '#include "../level/LevelStartController.h"', "never with ../"),
    ("a tests/ include", "meta/win/DebriefingControllerCanvas.cpp", '#include "tests/support/TempDir.h"',
     "never includes tests/"),
    ("a meta include of the template screens", "meta/win/DebriefingControllerCanvas.cpp",
     '#include "templates/ingame/InGameController.h"', "(templates is not below it)"),
]

failures = []
with tempfile.TemporaryDirectory(prefix="include-check-") as scratch:
    copy_sources(scratch)
    code, out = check(scratch)
    if code != 0:
        failures.append(f"the unchanged copy fails the check:\n{out}")
    for what, path, line, expected in FAULTS:
        target = os.path.join(scratch, path)
        with open(target, encoding="utf-8") as f:
            kept = f.read()
        with open(target, "a", encoding="utf-8") as f:
            f.write("\n" + line + "\n")
        code, out = check(scratch)
        if code != 1 or expected not in out:
            failures.append(f"{what} in {path}: exit status {code}, expected 1 and '{expected}' in:\n{out}")
        with open(target, "w", encoding="utf-8") as f:
            f.write(kept)

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
