"""Multi-stage drawing levels: the level is a row of stages stacked one screen above the other. Each stage
but the last holds a sea mine: the mine's burst carries the camera up to the next stage, where the next
lines are drawn. The burst does not break eggs, so each stage's eggs must go before its mine does: a mine
set off too early leaves an egg behind, off screen, and the level is lost. When the camera arrives the
stage left behind is switched off and its lines are wiped.
"""
from levelkit import *  # noqa: F401,F403

STAGE_H = 16.0  # one screen (2 * ORTHO) between two stages
MOVE_PAUSE = 0.3
MOVE_TIME = 1.2
# Frames from a stroke that sets a mine off until the camera has reached the next stage: the line falls
# (< 1 s), the mine swells (1 s), the move waits and runs; with room to spare.
STAGE_FRAMES = 260


def mine(name, x, y, next_stage_y=None):
    """A sea mine; with next_stage_y its burst moves the camera there (the stage's change move)."""
    o = inst("templates/actors/hazards/Mine", name, (x, y, 0))
    if next_stage_y is not None:
        o["children"] = [obj("Stage Move", (0, 0, 0), components=[{
            "type": "CameraMover",
            "fields": {"YCamPosition": next_stage_y, "PauseOnStart": MOVE_PAUSE, "Duration": MOVE_TIME,
                       "RemoveCurrentDrawOnEnd": True},
        }])]
    return o


def floor(name, y=-6.4):
    """The floor of an upper stage (its location's own heights): a stone slab as wide as the view, where the
    ground lies on stage 1."""
    slab = box(name, 0, y, 12, 0.8, STONE)
    # Deep in z, as the ground is: shell fragments spinning off the eggs' plane still land on it.
    slab["transform"]["scale"][2] = 8
    return slab


def stages(contents):
    """The row of stages: the sequencer, then one location per stage, stacked STAGE_H apart. Each location
    wipes its own lines when the camera has left it (and the previous location's, the default)."""
    sequencer = obj("Sequencer", children=[obj("LocationController", components=[
        {"type": "LocationController"},
        {"type": "ExecuteOnEnable", "fields": {"ActivateOnStart": True}},
    ])])
    row = [sequencer]
    for i, content in enumerate(contents):
        row.append(obj("Location %d" % (i + 1), (0, i * STAGE_H, 0), components=[
            {"type": "Location"},
            {"type": "LocationActionController", "fields": {"CurLocationDrawClear": True}},
        ], children=content))
    parents = obj("DrawParents", components=[
        {"type": "DrawParentController"},
        {"type": "ExecuteOnEnable", "fields": {"ActivateOnStart": True}},
    ])
    return [obj("Locations", children=row), parents]


def staged_stroke(events, frame, points, stage):
    """A stroke in world units on stage `stage` (from 0), played while the camera looks at that stage."""
    cam_y = stage * STAGE_H
    f = stroke(events, frame, [(x, y - cam_y) for x, y in points])
    GUIDE[-1] = ("stroke", points)  # the tutorial shows it where it is drawn
    return f


@level("Stages_1")
def stages_1():
    # Stage 1: the egg and the mine side by side on the grass: one long line falls on both, the egg first.
    # Stage 2: an egg on the floor above.
    s1 = [egg("Egg 1", -1.6, -5.5), mine("Mine", 1.6, -5.4, STAGE_H)]
    s2 = [floor("Floor"), egg("Egg 2", 0.8, -5.5)]
    scene = level_frame(2, stages([s1, s2]))
    ev = []
    f = staged_stroke(ev, FIRST_STROKE_FRAME, [(-3.0, -2.5), (3.0, -2.5)], 0)
    staged_stroke(ev, f + STAGE_FRAMES, [(-0.6, STAGE_H - 1.5), (2.2, STAGE_H - 1.5)], 1)
    return scene, ev


@level("Stages_2")
def stages_2():
    # Stage 1: a good egg sits between two stone posts, the egg on one, the mine on the other: a bridge
    # across the posts. Stage 2: egg and mine side by side. Stage 3: an egg on a ledge.
    s1 = [
        box("Post Left", -2.2, -5.0, 1.2, 2.0, STONE),
        box("Post Right", 2.2, -5.0, 1.2, 2.0, STONE),
        egg("Egg 1", -2.2, -3.5),
        mine("Mine 1", 2.2, -3.4, STAGE_H),
        good_egg("Good Egg", 0, -5.5),
    ]
    s2 = [floor("Floor 2"), mine("Mine 2", -1.8, -5.4, 2 * STAGE_H), egg("Egg 2", 1.8, -5.5)]
    s3 = [floor("Floor 3"), box("Ledge", 2.2, -2.5, 3.0, 0.5, STONE), egg("Egg 3", 2.2, -1.75)]
    scene = level_frame(3, stages([s1, s2, s3]), scenery="Forest")
    ev = []
    f = staged_stroke(ev, FIRST_STROKE_FRAME, [(-3.2, -1.8), (3.2, -1.8)], 0)
    f = staged_stroke(ev, f + STAGE_FRAMES, [(-3.2, STAGE_H - 2.5), (3.2, STAGE_H - 2.5)], 1)
    staged_stroke(ev, f + STAGE_FRAMES, [(0.8, 2 * STAGE_H + 2.2), (3.6, 2 * STAGE_H + 2.2)], 2)
    return scene, ev


@level("Stages_3")
def stages_3():
    # Stage 1: two eggs and the mine in a row: one long line over all three. Stage 2: a wall between the
    # egg and the mine: the egg's line first, then the mine's. Stage 3: the last egg.
    s1 = [egg("Egg 1a", -3.0, -5.5), egg("Egg 1b", 0, -5.5), mine("Mine 1", 3.0, -5.4, STAGE_H)]
    s2 = [
        floor("Floor 2"),
        box("Wall", 0, -3.5, 0.5, 5.0, STONE),
        egg("Egg 2", -2.4, -5.5),
        mine("Mine 2", 2.4, -5.4, 2 * STAGE_H),
    ]
    s3 = [floor("Floor 3"), egg("Egg 3", -1.5, -5.5)]
    scene = level_frame(4, stages([s1, s2, s3]), scenery="Canyon")
    ev = []
    f = staged_stroke(ev, FIRST_STROKE_FRAME, [(-4.0, -2.5), (4.0, -2.5)], 0)
    f = staged_stroke(ev, f + STAGE_FRAMES, [(-3.6, STAGE_H - 2.0), (-1.2, STAGE_H - 2.0)], 1)
    f = staged_stroke(ev, f + 90, [(1.2, STAGE_H - 2.0), (3.6, STAGE_H - 2.0)], 1)
    staged_stroke(ev, f + STAGE_FRAMES, [(-2.8, 2 * STAGE_H - 2.0), (-0.2, 2 * STAGE_H - 2.0)], 2)
    return scene, ev
