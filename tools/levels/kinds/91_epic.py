"""The epic challenge levels, offered once every hard level is won: one line, a tight ink budget."""
from challengekit import challenge
from levelkit import *  # noqa: F401,F403


@challenge("Epic_1", "epic", price=150, reward=100, reach=1, ink=12)
def epic1():
    # A swinging egg in a cup with a narrow mouth, a good egg on either side: a flat line lands on the rims
    # or on a good egg. The idea: drop the one line end first into the mouth.
    scene = level_frame(
        1,
        [
            box("Cup Left", -1.0, -5.2, 0.4, 1.6, STONE),
            box("Cup Right", 1.0, -5.2, 0.4, 1.6, STONE),
            box("Cup Rim Left", -0.8, -4.3, 1.0, 0.25, STONE),
            box("Cup Rim Right", 0.8, -4.3, 1.0, 0.25, STONE),
            deco("Cup Floor", 0, -5.93, 2.4, 0.14, STONE),
            good_egg("Good Egg Left", -2.3, -5.5),
            good_egg("Good Egg Right", 2.3, -5.5),
            egg("Egg", 0, -5.5, extra=[{"type": "SideToSideSwinging", "fields": {"ZAngle": 12, "Delay": 0.8}}]),
        ],
        scenery="Canyon",
    )
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(0, 3.0), (0, 1.5)])
    return scene, ev


EPIC2_DELAY = 95


@challenge("Epic_2", "epic", price=180, reward=120, reach=1, ink=8)
def epic2():
    # The egg at the bottom of a well under a sliding metal shutter, with ink for one short line. The idea:
    # drop it in while the shutter is away.
    scene = shutter_well_level()
    ev = []
    stroke(ev, FIRST_STROKE_FRAME + EPIC2_DELAY, [(-0.5, -1.6), (0.5, -1.6)])
    return scene, ev
