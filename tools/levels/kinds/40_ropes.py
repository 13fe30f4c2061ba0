"""Rope levels: a stone weight on a rope waits on a pillar beside its axis; knock it off with a line and it
swings down on its rope into the egg, which no line can reach."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from levelkit import *  # noqa: F401,F403,E402
from ropekit import *  # noqa: F401,F403,E402


def cup(name, x, mouth=1.3, top=-2.4):
    """A stone cup on the ground around x, its mouth just wider than the weight."""
    h = top + 6.0
    return [box(name + " Left", x - mouth / 2 - 0.2, -6.0 + h / 2, 0.4, h, STONE),
            box(name + " Right", x + mouth / 2 + 0.2, -6.0 + h / 2, 0.4, h, STONE)]


@level("Rope_1")
def rope1():
    # The egg sits in a deep cup under the weight, shaded so no line is drawn into it: cut the rope.
    scene = level_frame(1, [rope_pendulum("Pendulum", 0.0, 7.0, 8, frail=True)] + cup("Cup", 0.0) + [
        egg("Egg", 0.0, -5.5),
    ], areas=[no_draw("Shade", 0.0, -2.0, 1.9, 10.4)])
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(-1.4, 5.8), (1.4, 5.8)])
    return scene, ev


@level("Rope_2")
def rope2():
    # Three weights over three cups; the good egg waits in the middle one. Two lines: cut the outer ropes.
    content = []
    for i, x in enumerate((-3.0, 0.0, 3.0)):
        content += [rope_pendulum("Pendulum %d" % (i + 1), x, 7.0, 8, frail=True)] + cup("Cup %d" % (i + 1), x)
    content += [egg("Egg Left", -3.0, -5.5), good_egg("Good Egg", 0.0, -5.5), egg("Egg Right", 3.0, -5.5)]
    shades = [no_draw("Shade %d" % (i + 1), x, -2.0, 1.9, 10.4) for i, x in enumerate((-3.0, 0.0, 3.0))]
    scene = level_frame(2, content, areas=shades)
    ev = []
    f = stroke(ev, FIRST_STROKE_FRAME, [(-4.4, 5.8), (-1.6, 5.8)])
    stroke(ev, f + 10, [(1.6, 5.8), (4.4, 5.8)])
    return scene, ev


@level("Rope_3")
def rope3():
    # Good eggs stand on posts either side of the cup: the line that cuts the rope must be short and
    # exact, or it falls on them.
    scene = level_frame(1, [
        rope_pendulum("Pendulum", 0.0, 7.0, 8, frail=True),
        box("Post Left", -2.4, -3.8, 0.6, 4.4, STONE),
        good_egg("Good Egg Left", -2.4, -1.1),
        box("Post Right", 2.4, -3.8, 0.6, 4.4, STONE),
        good_egg("Good Egg Right", 2.4, -1.1),
    ] + cup("Cup", 0.0) + [egg("Egg", 0.0, -5.5)], areas=[no_draw("Shade", 0.0, -2.0, 1.9, 10.4)])
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(-1.4, 5.8), (1.4, 5.8)])
    return scene, ev
