"""The boss levels of the main list: scenes named "Boss_", which the boss-progress screen counts between."""
from levelkit import *  # noqa: F401,F403


@level("Boss_1")
def boss1():
    # The boss egg shelters under a long stone roof, and a good egg waits just past the roof's open end.
    # A line dropped from above lands on the roof; one drawn in from the open side falls on the good egg.
    # The idea: draw the line under the roof only, from its edge inwards.
    scene = level_frame(
        1,
        [
            box("Roof", -1.3, -3.9, 4.4, 0.5, STONE),
            box("Back Wall", -3.3, -5.05, 0.4, 1.9, STONE),
            egg("Boss Egg", -1.6, -5.5),
            good_egg("Good Egg", 1.9, -5.5),
        ],
        scenery="Canyon",
    )
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(0.7, -4.55), (-2.8, -4.55)])
    return scene, ev
