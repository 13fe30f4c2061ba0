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


@level("L_3", tutorial=True)
def l3():
    # Two eggs far apart: two lines.
    scene = level_frame(2, [egg("Egg Left", -2.6, -5.5), egg("Egg Right", 2.6, -5.5)])
    ev = []
    f = stroke(ev, FIRST_STROKE_FRAME, [(-3.8, -1.5), (-1.4, -1.5)])
    stroke(ev, f + 10, [(1.4, -1.5), (3.8, -1.5)])
    return scene, ev


@level("L_4")
def l4():
    # A good egg beside the target: only the target may be hit.
    scene = level_frame(
        1,
        [good_egg("Good Egg", -2.4, -5.5), box("Fence", -0.9, -5.0, 0.3, 2.0, WOOD), egg("Egg", 1.8, -5.5)],
    )
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(0.6, -1.5), (3.2, -1.5)])
    return scene, ev


@level("L_5")
def l5():
    # A heavy crate hangs asleep over the egg: tap it to wake it. The line is spare.
    crate = sleeper("Crate", 0, 3.0, 1.4, 1.4, WOOD, 4)
    scene = level_frame(1, [crate, egg("Egg", 0, -5.5)])
    ev = []
    tap(ev, FIRST_STROKE_FRAME, (0, 3.0))
    return scene, ev


@level("L_6")
def l6():
    # A platform slides to and fro over the left half; the egg waits on the right, behind a low wall.
    platform_ = inst(
        "templates/actors/movers/MovingPlatform",
        "Moving Platform",
        (-1.6, -1.5, 0),
        overrides=[{"path": "Body", "layer": SOLID, "components": [
            {"type": "MoveRigidbody", "fields": {"MoveOnStart": True}},
            {"type": "MeshRenderer", "fields": look(METAL, 2.5, 0.35)}]}],
    )
    scene = level_frame(1, [platform_, box("Low Wall", 1.6, -5.6, 0.3, 0.8, STONE), egg("Egg", 3.0, -5.5)])
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(2.0, 1.0), (4.0, 1.0)])
    return scene, ev


@level("L_7")
def l7():
    # A swinging egg in a stone cup; a hooked line slides in.
    scene = level_frame(
        1,
        [
            box("Cup Left", -1.0, -5.2, 0.4, 1.6, STONE),
            box("Cup Right", 1.0, -5.2, 0.4, 1.6, STONE),
            # The cup's floor and rim, drawn only, so the two walls read as one cup.
            deco("Cup Floor", 0, -5.93, 2.4, 0.14, STONE),
            deco("Cup Rim Left", -1.2, -4.45, 0.8, 0.16, STONE),
            deco("Cup Rim Right", 1.2, -4.45, 0.8, 0.16, STONE),
            egg("Egg", 0, -5.5, extra=[{"type": "SideToSideSwinging", "fields": {"ZAngle": 12, "Delay": 0.8}}]),
        ],
    )
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(-0.7, 3.0), (0.7, 3.0), (0.7, 1.6), (-0.5, 1.6)])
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
    )
    ev = []
    f = stroke(ev, FIRST_STROKE_FRAME, [(-4.2, -1.5), (-1.8, -1.5)])
    stroke(ev, f + 10, [(1.8, -1.5), (4.2, -1.5)])
    return scene, ev


@level("L_9")
def l9():
    # Drawing only inside the lit window over the egg.
    area = {
        "name": "Draw Window",
        "transform": {"position": [-1.5, 1.5, 2]},
        "components": [
            {"type": "SpriteRenderer", "fields": {"size": [3.2, 2.4], "color": [1, 1, 1, 0.55]}},
            {"type": "AreaDraw"},
        ],
    }
    scene = level_frame(1, [box("Step", -1.5, -5.5, 3.0, 1.0, STONE), egg("Egg", -1.5, -4.5)], areas=[area])
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(-2.9, 1.2), (-0.1, 1.2)])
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
    )
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(1.1, 1.8), (3.7, 1.8)])
    return scene, ev
