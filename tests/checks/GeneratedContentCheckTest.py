#!/usr/bin/env python3
# The generated-content check passes on a scratch copy of the tree and fails, naming the file, once a
# level scene the level generator writes is edited by hand.
# Only the level generator runs, so the test stays quick; CI runs the check over every generator.
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(sys.argv[1])
CHECK = os.path.join(ROOT, ".ci", "extra.d", "40-generated-content")
GENERATOR = os.path.join("tools", "levels", "make_levels.py")


def check(root):
    done = subprocess.run([sys.executable, CHECK, "--root", root, GENERATOR], capture_output=True, text=True)
    return done.returncode, done.stdout


failures = []
with tempfile.TemporaryDirectory(prefix="generated-check-") as scratch:
    for part in ("content", "tools", os.path.join("tests", "levels")):
        shutil.copytree(os.path.join(ROOT, part), os.path.join(scratch, part),
                        ignore=shutil.ignore_patterns("__pycache__"))
    code, out = check(scratch)
    if code != 0:
        failures.append(f"the unchanged copy fails the check:\n{out}")

    scene = os.path.join(scratch, "content", "scenes", "L_1.scene.json")
    with open(scene, encoding="utf-8") as f:
        kept = f.read()
    edited = json.loads(kept)
    edited["handEdited"] = True
    with open(scene, "w", encoding="utf-8") as f:
        json.dump(edited, f)
    code, out = check(scratch)
    if code != 1 or "content/scenes/L_1.scene.json: differs" not in out:
        failures.append(f"a hand-edited L_1: exit status {code}, expected 1 naming the scene in:\n{out}")
    with open(scene, "w", encoding="utf-8") as f:
        f.write(kept)


for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
