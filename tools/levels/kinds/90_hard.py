"""The hard challenge levels: one line each, on an ink budget (pen points), played on hearts."""
from challengekit import challenge
from levelkit import *  # noqa: F401,F403


@challenge("Hard_1", "hard", price=60, reward=40, reach=3, ink=36)
def hard1():
    # Two eggs, one line: it has to be long enough for both, and the ink allows barely that.
    scene = level_frame(1, [egg("Egg Left", -1.6, -5.5), egg("Egg Right", 1.6, -5.5)])
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(-2.8, -1.5), (2.8, -1.5)])
    return scene, ev


@challenge("Hard_2", "hard", price=90, reward=60, reach=5, ink=20)
def hard2():
    # A good egg behind a fence: a short line over the target only.
    scene = level_frame(
        1,
        [good_egg("Good Egg", -2.4, -5.5), box("Fence", -0.9, -5.0, 0.3, 2.0, WOOD), egg("Egg", 1.8, -5.5)],
    )
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(0.6, -1.5), (3.2, -1.5)])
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
