"""The first ten main levels: the drawing road a new player meets first."""
from levelkit import *  # noqa: F401,F403


@level("L_1", tutorial=True)
def l1():
    # One egg on the grass; one line dropped on it.
    scene = level_frame(1, [egg("Egg", 0, -5.5)])
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(-1.6, -1.0), (1.6, -1.0)])
    return scene, ev


@level("L_2", tutorial=True)
def l2():
    # The egg waits on a stone ledge to the right.
    scene = level_frame(1, [box("Ledge", 2.2, -2.5, 3.0, 0.5, STONE), egg("Egg", 2.2, -1.75)])
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(0.8, 2.2), (3.6, 2.2)])
    return scene, ev


@level("L_3")
def l3():
    # Under the overhang: the egg shelters under a stone roof open to the right; a line dropped from above
    # lands on the roof. The idea: draw the line in under the roof, from the open side.
    scene = level_frame(
        1,
        [
            box("Overhang", -1.4, -3.9, 4.2, 0.5, STONE),
            box("Back Wall", -3.3, -5.05, 0.4, 1.9, STONE),
            egg("Egg", -1.6, -5.5),
        ],
    )
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(1.8, -4.55), (-2.8, -4.55)])
    return scene, ev


@level("L_4")
def l4():
    # Between two good eggs: a long line breaks a good egg as well. The idea: a short line, right on target.
    scene = level_frame(
        1,
        [good_egg("Good Egg Left", -0.5, -5.5), egg("Egg", 0.6, -5.5), good_egg("Good Egg Right", 1.7, -5.5)],
        scenery="Forest",
    )
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(0.28, -4.5), (0.92, -4.5)])
    return scene, ev


@level("L_5")
def l5():
    # A stone slab sleeps over a good egg and the target; lines stay where they are drawn. The idea: draw a
    # roof over the good egg first, then wake the slab.
    slab = sleeper("Slab", 0.1, 2.5, 3.4, 0.6, STONE, 12)
    scene = level_frame(
        1,
        [slab, good_egg("Good Egg", -1.2, -5.5), egg("Egg", 1.0, -5.5)],
        scenery="Forest",
        draw_fields={"StaticLine": True},
    )
    ev = []
    f = stroke(ev, FIRST_STROKE_FRAME, [(-2.2, -4.5), (-0.6, -4.5)])
    tap(ev, f + 20, (0.1, 2.5))
    return scene, ev


@level("L_6")
def l6():
    # The egg waits at the bottom of a stone well; a metal shutter slides over its mouth and back. The
    # idea: drop the line in while the shutter is away.
    scene = shutter_well_level()
    ev = []
    stroke(ev, FIRST_STROKE_FRAME + L6_DELAY, [(-0.5, -1.6), (0.5, -1.6)])
    return scene, ev


L6_DELAY = 95


@level("L_7")
def l7():
    # A swinging egg in a stone cup whose rims leave a narrow mouth: a line dropped flat lands on the rims.
    # The idea: drop the line end first.
    scene = level_frame(
        1,
        [
            box("Cup Left", -1.0, -5.2, 0.4, 1.6, STONE),
            box("Cup Right", 1.0, -5.2, 0.4, 1.6, STONE),
            box("Cup Rim Left", -0.8, -4.3, 1.0, 0.25, STONE),
            box("Cup Rim Right", 0.8, -4.3, 1.0, 0.25, STONE),
            # The cup's floor, drawn only, so the two walls read as one cup.
            deco("Cup Floor", 0, -5.93, 2.4, 0.14, STONE),
            egg("Egg", 0, -5.5, extra=[{"type": "SideToSideSwinging", "fields": {"ZAngle": 12, "Delay": 0.8}}]),
        ],
        scenery="Canyon",
    )
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(0, 3.0), (0, 1.5)])
    return scene, ev


@level("L_8")
def l8():
    # Two targets around a good egg on a pillar.
    scene = level_frame(
        2,
        [
            box("Pillar", 0, -4.5, 1.2, 3.0, STONE),
            good_egg("Good Egg", 0, -2.5),
            egg("Egg Left", -3.0, -5.5),
            egg("Egg Right", 3.0, -5.5),
        ],
        scenery="Canyon",
    )
    ev = []
    f = stroke(ev, FIRST_STROKE_FRAME, [(-4.2, -1.5), (-1.8, -1.5)])
    stroke(ev, f + 10, [(1.8, -1.5), (4.2, -1.5)])
    return scene, ev


@level("L_9")
def l9():
    # A stone ball sleeps over a good egg; the target waits on a pedestal across the field, and lines stay
    # where they are drawn, only inside the pale window. The idea: a ramp that carries the ball over.
    ball = ball_sleeper("Ball", -3.1, 4.2, 0.9, 5)
    scene = level_frame(
        1,
        [
            ball,
            good_egg("Good Egg", -3.1, -5.5),
            box("Pedestal", 2.6, -4.2, 1.4, 3.6, STONE),
            egg("Egg", 2.6, -1.9),
        ],
        areas=[draw_area("Draw Window", -1.8, 1.2, 4.4, 2.4)],
        scenery="Canyon",
        draw_fields={"StaticLine": True},
    )
    ev = []
    f = stroke(ev, FIRST_STROKE_FRAME, [(-3.9, 2.2), (0.3, 0.3)])
    tap(ev, f + 20, (-3.1, 4.2))
    return scene, ev


@level("L_10")
def l10():
    # A tap-to-wake plank over a good egg, the target on the far ledge: draw the line, leave the plank.
    plank = sleeper("Plank", -2.4, 2.0, 2.6, 0.3, WOOD, 2)
    scene = level_frame(
        1,
        [
            plank,
            good_egg("Good Egg", -2.4, -5.5),
            box("Ledge", 2.4, -3.0, 2.6, 0.4, STONE),
            egg("Egg", 2.4, -2.3),
        ],
        settings={"TestLevelOverAfterDraw": True},
        scenery="Canyon",
    )
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(1.1, 1.8), (3.7, 1.8)])
    return scene, ev
