#!/usr/bin/env python3
"""Writes the first ten main levels and their scripted solutions.

    python3 tools/levels/make_levels.py        # from the repository root

Each level is a list of props and eggs on the level frame every main level shares (camera, ground, the
level's controllers, the drawing controller). The solution is a list of strokes and taps in world units;
the script turns them into pointer events for the headless 540 x 960 screen; the input files name that
screen, so they play the same in a window or a screenshot run (450 x 800). The scene files and the
input files it writes are what the game loads and what the tests play: commit them.
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCREEN_W, SCREEN_H = 540, 960
ORTHO = 8.0  # half the visible height in world units
PX = SCREEN_H / (2 * ORTHO)  # pixels per world unit

# Frames count from the start of `game --headless --scene L_N` on an empty data folder: the level opened
# alone goes through the boot scene (the kit's start-up, the boot's start delay, the scene load), which
# starts the level at frame 247 or so; BOOT_FRAMES leaves room for a slower boot. The egg then ignores
# contacts for 1.5 s; the first stroke comes 110 frames after BOOT_FRAMES.
BOOT_FRAMES = 300
FIRST_STROKE_FRAME = BOOT_FRAMES + 110


def screen(x, y):
    return round(SCREEN_W / 2 + x * PX), round(SCREEN_H / 2 + y * PX)


def obj(name, pos=None, components=None, children=None, **extra):
    o = {"name": name}
    if pos is not None:
        o["transform"] = {"position": list(pos)}
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    o.update(extra)
    return o


def inst(template, name, pos, scale=None, rotation=None, overrides=None, components=None):
    o = {"template": template, "name": name, "transform": {"position": list(pos)}}
    if scale:
        o["transform"]["scale"] = list(scale)
    if rotation:
        o["transform"]["rotation"] = list(rotation)
    if overrides:
        o["overrides"] = overrides
    if components:
        o["components"] = components
    return o


def egg(name, x, y, extra=None):
    return inst("templates/actors/eggs/Egg", name, (x, y, 0), components=extra)


def good_egg(name, x, y):
    return inst("templates/actors/eggs/EggGood", name, (x, y, 0))


def box(name, x, y, sx, sy, color, dynamic=False, mass=1.0, rotation=None):
    comps = [
        {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
        {"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": color}},
    ]
    if dynamic:
        comps.insert(1, {"type": "Rigidbody", "fields": {"mass": mass, "constraints": 56}})
    o = {"name": name, "transform": {"position": [x, y, 0], "scale": [sx, sy, 1.2]}, "components": comps}
    if rotation:
        o["transform"]["rotation"] = list(rotation)
    return o


def deco(name, x, y, sx, sy, color):
    """Looks only: a box with no collider, so nothing the level's physics or solution meets."""
    return {"name": name, "transform": {"position": [x, y, 0], "scale": [sx, sy, 1.2]},
            "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": color}}]}


STONE = "#8A8F9C"
WOOD = "#C98B4A"
GRASS = "#5BA84F"


def sleeper(name, x, y, sx, sy, color, mass):
    """A tap-to-wake item: a kinematic body drawn as a flat sprite, half transparent while it sleeps."""
    return {
        "name": name,
        "transform": {"position": [x, y, 0], "scale": [sx, sy, 1.2]},
        "components": [
            {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
            {"type": "Rigidbody", "fields": {"mass": mass, "isKinematic": True, "constraints": 56}},
            {"type": "SpriteRenderer", "fields": {"size": [1, 1], "color": color}},
            {"type": "WakeupItem", "fields": {"Sprites": ["Stage/" + name], "StartAlpha": 0.4}},
        ],
    }


def level_frame(lines, content, settings=None, areas=None):
    controllers = [
        {"type": "LevelStartController"},
        {"type": "LevelWinController"},
        {"type": "LevelFailController"},
        {"type": "EggLevelFlow"},
        {"type": "LevelEffectController", "fields": {"FlashColorEffect": "Stage/Flash"}},
        {"type": "TestFailController"},
        {"type": "WakeupItemController"},
        {"type": "AreaDrawController"},
        {"type": "AreaNonDrawController"},
        {"type": "EggController"},
        # Puts the selected hat on the level's eggs (the shop catalogue).
        {"type": "WardrobeHats"},
        {"type": "EggGoodController"},
    ]
    if settings:
        controllers.append({"type": "LevelSettings", "fields": settings})
    draw = {
        "type": "DrawController",
        "fields": {
            "layerMaskNonDraw": ["Egg"],
            "layerMaskDrawLine": ["Line"],
            "DrawParent": "Stage/Lines",
            "DrawCount": lines,
            # Points overlap a little, so a line reads as one drawn stroke.
            "IntervalFactor": 0.7,
            "_drawPointStartPrefab": "templates/gameplay/DrawPointStart",
            "_drawPointNextPrefab": "templates/gameplay/DrawPointNext",
        },
    }
    # Wider than any window the game opens in (a portrait screen is 9 units wide, a 16:9 landscape one 28):
    # the ground never ends in view, and a line that falls off a prop's side comes to rest.
    ground = box("Ground", 0, -6.75, 40, 1.5, GRASS)
    dirt = box("Dirt", 0, -8.2, 40, 1.5, "#7A5232")
    stage_children = [
        obj("Level", components=controllers),
        obj("DrawController", components=[draw]),
        obj("Lines"),
        ground,
        dirt,
        {
            "name": "Flash",
            "active": False,
            "transform": {"position": [0, 0, -5]},
            "components": [{"type": "SpriteRenderer", "fields": {"size": [12, 20], "color": [1, 0, 0, 0]}}],
        },
    ]
    stage_children += areas or []
    stage_children += content
    return {
        "objects": [
            {
                "name": "Main Camera",
                "tag": "MainCamera",
                "transform": {"position": [0, 0, -10]},
                "components": [
                    {
                        "type": "Camera",
                        "fields": {"orthographic": True, "orthographicSize": ORTHO, "backgroundColor": "#CDEBF7"},
                    }
                ],
            },
            {"name": "Stage", "components": [{"type": "ManagerControllers"}], "children": stage_children},
        ]
    }


# The moves of the level being written, in order: the level's tutorial shows them (tutorial_object).
GUIDE = []

# Levels whose tutorial shows at every start; the others keep theirs as the hint (shown after the remote
# fail count, or when the player takes a hint).
TUTORIAL_LEVELS = ("L_1", "L_2", "L_3")


def stroke(events, frame, points, steps_per_unit=4):
    """A held stroke along the polyline, one move a frame; returns the frame after the release."""
    GUIDE.append(("stroke", points))
    x, y = screen(*points[0])
    events.append({"frame": frame, "type": "down", "x": x, "y": y})
    frame += 1
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        length = ((bx - ax) ** 2 + (by - ay) ** 2) ** 0.5
        steps = max(1, round(length * steps_per_unit))
        for i in range(1, steps + 1):
            t = i / steps
            x, y = screen(ax + (bx - ax) * t, ay + (by - ay) * t)
            events.append({"frame": frame, "type": "move", "x": x, "y": y})
            frame += 1
    events.append({"frame": frame, "type": "up", "x": x, "y": y})
    return frame + 1


def tap(events, frame, point):
    GUIDE.append(("tap", point))
    x, y = screen(*point)
    events.append({"frame": frame, "type": "down", "x": x, "y": y})
    events.append({"frame": frame + 2, "type": "up", "x": x, "y": y})
    return frame + 3


LEVELS = {}


def level(name):
    def register(fn):
        LEVELS[name] = fn
        return fn

    return register


@level("L_1")
def l1():
    # One egg on the grass; one line dropped on it.
    scene = level_frame(1, [egg("Egg", 0, -5.5)])
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(-1.6, -1.0), (1.6, -1.0)])
    return scene, ev


@level("L_2")
def l2():
    # The egg waits on a stone ledge to the right.
    scene = level_frame(1, [box("Ledge", 2.2, -2.5, 3.0, 0.5, STONE), egg("Egg", 2.2, -1.75)])
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(0.8, 2.2), (3.6, 2.2)])
    return scene, ev


@level("L_3")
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
        overrides=[{"path": "Body", "components": [{"type": "MoveRigidbody", "fields": {"MoveOnStart": True}}]}],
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


# The pens of the shop (their ids as the shop spells them) and their ink colours.
PENS = [
    ("GreenDraw", "#2E8B3A"),
    ("RedDraw", "#C8323C"),
    ("BlueDraw", "#2B5FC8"),
    ("YelowDraw", "#E0B020"),
    ("BlackDraw", "#22242A"),
    ("PurpleDraw", "#7A3CB8"),
]


def write_pens():
    """One start and one next template per pen (copies of the base pen points in its colour) and the
    LevelDrawPreset resource that lists them."""
    folder = os.path.join(ROOT, "content", "templates", "gameplay", "pens")
    os.makedirs(folder, exist_ok=True)
    items = []
    for pen, color in PENS:
        paths = {}
        for part in ("Start", "Next"):
            path = "templates/gameplay/pens/%s%s" % (pen, part)
            entry = {
                "template": "templates/gameplay/DrawPoint" + part,
                "overrides": [{"path": "", "components": [{"type": "MeshRenderer", "fields": {"color": color}}]}],
            }
            with open(os.path.join(ROOT, "content", path + ".json"), "w") as f:
                json.dump(entry, f, indent=1)
                f.write("\n")
            paths[part] = path
        items.append(
            {"name": pen, "purchaserId": pen, "drawPointStart": paths["Start"], "drawPointNext": paths["Next"]}
        )
    with open(os.path.join(ROOT, "content", "resources", "LevelDrawPreset.json"), "w") as f:
        json.dump({"type": "LevelDrawPreset", "fields": {"ListDraw": items}}, f, indent=1)
        f.write("\n")


def guide_dot(name, x, y, scale=0.3, alpha=0.9):
    # The dot sprite draws at its own size; the scale makes it a pen-point-sized dot.
    return {
        "name": name,
        "transform": {"position": [round(x, 3), round(y, 3), -1], "scale": [scale, scale, 1]},
        "components": [{"type": "SpriteRenderer", "fields": {"sprite": "UI/Common/Dot", "color": [1, 1, 1, alpha]}}],
    }


def hand(x, y):
    # The finger tip sits on the point; the hand hangs below and to the right of it.
    return {
        "name": "Hand",
        "transform": {"position": [round(x + 0.35, 3), round(y - 0.7, 3), -1.2]},
        "components": [{"type": "SpriteRenderer", "fields": {"sprite": "UI/Hud/Hand", "size": [1.3, 1.3],
                                                             "color": "#FFE2C4"}}],
    }


def tutorial_object(name):
    """The level's scripted tutorial from its solution: a dotted path with a hand for every line (hidden
    when the line is begun, over when it is finished) and a hand over every item to tap."""
    steps, children = [], []
    for i, (kind, data) in enumerate(GUIDE):
        step = "Step%d" % (i + 1)
        if kind == "stroke":
            dots = []
            for (ax, ay), (bx, by) in zip(data, data[1:]):
                length = ((bx - ax) ** 2 + (by - ay) ** 2) ** 0.5
                n = max(1, round(length / 0.35))
                for k in range(n + (1 if (bx, by) == tuple(data[-1]) else 0)):
                    t = k / n
                    dots.append(guide_dot("Dot%d" % (len(dots) + 1), ax + (bx - ax) * t, ay + (by - ay) * t))
            dots.append(hand(*data[0]))
            children.append({"name": step, "active": False, "children": dots})
            steps.append({"tutorial": "Stage/Tutorial/" + step, "startDelay": 0.4 if i == 0 else 0.0,
                          "EventToHide": "DrawStart", "EventToOver": "DrawOver"})
        else:
            x, y = data
            ring = guide_dot("Ring", x, y, 2.2, 0.45)
            children.append({"name": step, "active": False, "children": [ring, hand(x, y)]})
            steps.append({"tutorial": "Stage/Tutorial/" + step, "startDelay": 0.4 if i == 0 else 0.0,
                          "EventToHide": "Empty", "EventToOver": "Wakeup"})
    fails = 0 if name in TUTORIAL_LEVELS else 3
    return {
        "name": "Tutorial",
        "components": [{"type": "TutorialController", "fields": {"CountFailsToShow": fails, "TutotialItem": steps}}],
        "children": children,
    }


def hint_object():
    """The level's hint: a bulb over the first guide point, hidden until the hint is activated."""
    kind, data = GUIDE[0]
    x, y = data[0] if kind == "stroke" else data
    bulb = {
        "name": "Text",
        "active": False,
        "transform": {"position": [round(x, 3), round(y + 1.2, 3), -1.3]},
        "components": [{"type": "SpriteRenderer", "fields": {"sprite": "UI/Hud/Bulb", "size": [0.9, 0.9]}}],
    }
    return {
        "name": "Hint",
        "components": [{"type": "Hint", "fields": {"Text": "Stage/Hint/Text"}}],
        "children": [bulb],
    }


def main():
    write_pens()
    for name, make in LEVELS.items():
        GUIDE.clear()
        scene, events = make()
        stage = next(o for o in scene["objects"] if o["name"] == "Stage")
        stage["children"].append(tutorial_object(name))
        stage["children"].append(hint_object())
        with open(os.path.join(ROOT, "content", "scenes", name + ".scene.json"), "w") as f:
            json.dump(scene, f, indent=1)
            f.write("\n")
        with open(os.path.join(ROOT, "tests", "levels", name + ".input.json"), "w") as f:
            json.dump({"screen": {"width": SCREEN_W, "height": SCREEN_H}, "events": events}, f, indent=1)
            f.write("\n")
    print("wrote", ", ".join(LEVELS))


if __name__ == "__main__":
    main()
