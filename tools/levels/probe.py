#!/usr/bin/env python3
"""Runs the level probe on many levels at once, one level_probe process a level, and prints one table.

    python3 tools/levels/probe.py                      # every level of every list, 20 tries each
    python3 tools/levels/probe.py L_5 L_6 --tries 200  # some levels, a large sample
    python3 tools/levels/probe.py main --seed 7        # one list, another series of tries

Names are level scenes or the lists of tests/levels/levels.json. See README.md for what a try is and
what the columns mean. Exit status: 1 when a level did not run or its solution did not win (or, with
--fail-above R, when a non-tutorial level's win rate is above R).
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
HEADER = "%-10s %6s %5s %7s  %-14s %-16s %s" % ("level", "tries", "wins", "rate", "goal", "solution", "shortest win")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("names", nargs="*", help="levels or list names (default: every list)")
    ap.add_argument("--tries", type=int, default=20)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "default"), help="build folder of the probe")
    ap.add_argument("--fail-above", type=float, default=None)
    ap.add_argument("--write-best", default=None, help="folder for each level's shortest winning try")
    ap.add_argument("--report", default=None, help="also write the table to this file")
    args = ap.parse_args()

    probe = os.path.join(args.build, "tools", "levels", "level_probe")
    if not os.access(probe, os.X_OK):
        sys.exit("no %s: build it with cmake --build --preset default --target level_probe" % probe)
    with open(os.path.join(ROOT, "tests", "levels", "levels.json")) as f:
        lists = json.load(f)
    levels = []
    for name in args.names or list(lists):
        for level in lists.get(name, [name]):
            if level not in levels:
                levels.append(level)

    def run(level):
        cmd = [probe, "--no-header", "--tries", str(args.tries), "--seed", str(args.seed), level]
        if args.fail_above is not None:
            cmd += ["--fail-above", str(args.fail_above)]
        if args.write_best:
            cmd += ["--write-best", args.write_best]
        done = subprocess.run(cmd, cwd=ROOT, capture_output=True, text=True)
        rows = [line for line in done.stdout.splitlines() if line.strip()]
        if not rows:
            rows = ["%-10s did not run (exit %d): %s" % (level, done.returncode, done.stderr.strip()[-300:])]
        return done.returncode, rows

    print(HEADER, flush=True)
    lines, failed = [HEADER], False
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for code, rows in pool.map(run, levels):
            failed = failed or code != 0
            for row in rows:
                print(row, flush=True)
                lines.append(row)
    if args.report:
        with open(args.report, "w") as f:
            f.write("\n".join(lines) + "\n")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
