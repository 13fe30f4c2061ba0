"""The hard challenge levels: one line each, on an ink budget (pen points), played on hearts."""
from challengekit import challenge
from levelkit import *  # noqa: F401,F403


@challenge("Hard_1", "hard", price=60, reward=40, reach=3, ink=30)
def hard1():
    # Under the overhang, open to the left this time: a line dropped from above lands on the roof, and the
    # ink draws one line only. The idea: draw it in under the roof, from the open side.
    scene = level_frame(
        1,
        [
            box("Overhang", 1.4, -3.9, 4.2, 0.5, STONE),
            box("Back Wall", 3.3, -5.05, 0.4, 1.9, STONE),
            egg("Egg", 1.6, -5.5),
        ],
        scenery="Canyon",
    )
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(-1.8, -4.55), (2.8, -4.55)])
    return scene, ev


@challenge("Hard_2", "hard", price=90, reward=60, reach=5, ink=8)
def hard2():
    # Between two good eggs, with ink for a dot of a line: it has to be short and right on target.
    scene = level_frame(
        1,
        [good_egg("Good Egg Left", -1.7, -5.5), egg("Egg", -0.6, -5.5), good_egg("Good Egg Right", 0.5, -5.5)],
        scenery="Forest",
    )
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(-0.92, -4.5), (-0.28, -4.5)])
    return scene, ev


@challenge("Hard_3", "hard", price=120, reward=80, reach=7, ink=20)
def hard3():
    # The sleeping plank would crush the good egg: leave it, and drop the one line on the far ledge.
    plank = sleeper("Plank", -2.4, 2.0, 2.6, 0.3, WOOD, 2)
    scene = level_frame(
        1,
        [plank, good_egg("Good Egg", -2.4, -5.5), box("Ledge", 2.4, -3.0, 2.6, 0.4, STONE), egg("Egg", 2.4, -2.3)],
        settings={"TestLevelOverAfterDraw": True},
    )
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(1.1, 1.8), (3.7, 1.8)])
    return scene, ev
