"""Swing levels: a stone weight swings on a rope from the first moment; a line across the rope at the right
moment cuts it and sends the weight flying into the egg, which sits where no line reaches."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from levelkit import *  # noqa: F401,F403,E402
from ropekit import *  # noqa: F401,F403,E402

# The frame at which each level's cutting line is let go (found by playing the swing through).
RELEASE = {"Swing_1": int(os.environ.get("SWING_1_RELEASE", "520")),
           "Swing_2": int(os.environ.get("SWING_2_RELEASE", "520")),
           "Swing_3": int(os.environ.get("SWING_3_RELEASE", "520"))}


def cut(ev, name, points):
    """A straight stroke that ends at the level's release frame."""
    steps = max(1, round(((points[1][0] - points[0][0]) ** 2 + (points[1][1] - points[0][1]) ** 2) ** 0.5 * 4))
    stroke(ev, RELEASE[name] - steps - 1, points)


def swinging_weight(name, ax, ay, side=-1):
    """A pendulum laid out level to one side of its axis (side -1: left), so it swings from the start."""
    return rope_pendulum(name, ax, ay, 8, frail=True, rotation=(0, 0, -90 if side < 0 else 90))


@level("Swing_1")
def swing1():
    # The ragdoll hangs still between two ledges: the egg on the right, a good egg on the left. Push it
    # the right way with a falling line.
    scene = level_frame(1, [
        pendulum_ragdoll("Pendulum", 0.0, 4.6),
        box("Ledge Right", 2.5, 0.9, 2.0, 0.4, STONE),
        egg("Egg", 1.95, 1.65),
        box("Ledge Left", -2.7, 0.9, 1.6, 0.4, STONE),
        good_egg("Good Egg", -2.9, 1.65),
        box("Step", -1.1, 1.2, 0.7, 0.4, STONE),
    ], areas=[no_draw("Shade Right", 2.9, 3.0, 3.2, 4.0), no_draw("Shade Left", -2.9, 3.0, 3.2, 4.0)])
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(-1.2, 4.2), (-0.6, 6.4)])
    return scene, ev


@level("Swing_2")
def swing2():
    # Mirrored, and the axis is frail: a line that lands on the figure tears it down and fails the level.
    # Lean the line on it from the right.
    scene = level_frame(1, [
        pendulum_ragdoll("Pendulum", 0.0, 4.6, break_force=300.0),
        box("Ledge Left", -2.5, 0.9, 2.0, 0.4, STONE),
        egg("Egg", -1.95, 1.65),
        box("Ledge Right", 2.7, 0.9, 1.6, 0.4, STONE),
        good_egg("Good Egg", 2.9, 1.65),
        box("Step", 1.1, 1.2, 0.7, 0.4, STONE),
    ], areas=[no_draw("Shade Right", 2.9, 3.0, 3.2, 4.0), no_draw("Shade Left", -2.9, 3.0, 3.2, 4.0)])
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(1.2, 4.2), (0.6, 6.4)])
    return scene, ev


@level("Swing_3")
def swing3():
    # A gold coin hangs between the figure and the egg: the figure must take it on the way. A line that
    # knocks the coin down loses it, and the level with it.
    scene = level_frame(1, [
        pendulum_ragdoll("Pendulum", 0.0, 4.6),
        box("Ledge Right", 2.5, 0.9, 2.0, 0.4, STONE),
        egg("Egg", 1.95, 1.65),
        coin("Coin", 1.15, 2.75),
        box("Ledge Left", -2.7, 0.9, 1.6, 0.4, STONE),
        good_egg("Good Egg", -2.9, 1.65),
        box("Step", -1.1, 1.2, 0.7, 0.4, STONE),
    ], areas=[no_draw("Shade Right", 2.6, 3.0, 3.8, 4.0), no_draw("Shade Left", -2.9, 3.0, 3.2, 4.0)])
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(-1.2, 4.2), (-0.6, 6.4)])
    return scene, ev
