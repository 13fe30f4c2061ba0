"""The pieces every level generator shares: the level frame (camera, ground, the level's controllers, the
drawing controller), props and eggs, and the scripted input of a solution.

A solution is a list of strokes and taps in world units; stroke() and tap() turn them into pointer events
for the headless 540 x 960 screen, and record them in GUIDE so the level's tutorial and hint can show them.
The input files name that screen, so they play the same in a window or a screenshot run (450 x 800).
"""
import json  # noqa: F401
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


# The layer of everything solid a stroke may not be drawn into or through (the ground, props, platforms):
# the drawing controller's layerMaskNonDraw holds it beside the eggs' layer.
SOLID = "Solid"
NON_DRAW = ["Egg", SOLID]


def solid(path=""):
    """An override that puts a template instance's object (the instance root by default) on the solid layer."""
    return {"path": path, "layer": SOLID}


def box(name, x, y, sx, sy, color, dynamic=False, mass=1.0, rotation=None, layer=SOLID, material=None):
    """A prop: a solid box. The colours WOOD, STONE, METAL and GLASS (or material="Wood", ...) draw it in
    that material (make_level_art.py); any other colour draws it plain."""
    comps = [
        {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
        {"type": "MeshRenderer", "fields": look(color, sx, sy, material)},
    ]
    if dynamic:
        comps.insert(1, {"type": "Rigidbody", "fields": {"mass": mass, "constraints": 56}})
    o = {"name": name, "transform": {"position": [x, y, 0], "scale": [sx, sy, 1.2]}, "components": comps}
    if layer:
        o["layer"] = layer
    if rotation:
        o["transform"]["rotation"] = list(rotation)
    return o


def deco(name, x, y, sx, sy, color, material=None):
    """Looks only: a box with no collider, so nothing the level's physics or solution meets."""
    return {"name": name, "transform": {"position": [x, y, 0], "scale": [sx, sy, 1.2]},
            "components": [{"type": "MeshRenderer", "fields": look(color, sx, sy, material)}]}


STONE = "#8A8F9C"
WOOD = "#C98B4A"
METAL = "#7D8CA3"
GLASS = "#B9E4F6"
GRASS = "#5BA84F"
MATERIALS = {WOOD: "Wood", STONE: "Stone", METAL: "Metal", GLASS: "Glass"}
# The side ratios the art is drawn for (make_level_art.py); a prop takes the nearest.
MATERIAL_RATIOS = [(1, 1), (2, 1), (4, 1), (8, 1), (1, 2), (1, 4), (1, 8)]


def material_path(material, sx, sy, kind="Props"):
    """The material preset of a prop of that size: "presets/materials/Levels/Wood_4x1" and so on."""
    import math
    ratio = math.log(max(sx, 1e-3) / max(sy, 1e-3))
    rw, rh = min(MATERIAL_RATIOS, key=lambda r: abs(math.log(r[0] / r[1]) - ratio))
    return "presets/materials/Levels/%s_%dx%d" % (material, rw, rh)


def look(color, sx, sy, material=None):
    """A cube renderer's fields: the material's texture, or the plain colour."""
    material = material or MATERIALS.get(color)
    if not material:
        return {"mesh": "Cube", "color": color}
    # Glass lets the scenery through.
    tint = [1, 1, 1, 0.8] if material == "Glass" else [1, 1, 1, 1]
    return {"mesh": "Cube", "material": material_path(material, sx, sy), "color": tint}


def sleeper(name, x, y, sx, sy, color, mass, material=None):
    """A tap-to-wake item: a kinematic body drawn as a flat sprite, half transparent while it sleeps. In the
    colours WOOD, STONE, METAL and GLASS (or material=...) the sprite is that material's."""
    material = material or MATERIALS.get(color)
    o = {
        "name": name,
        "layer": SOLID,
        "transform": {"position": [x, y, 0], "scale": [sx, sy, 1.2]},
        "components": [
            {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
            {"type": "Rigidbody", "fields": {"mass": mass, "isKinematic": True, "constraints": 56}},
        ],
    }
    if material:
        # The material's sprite on a child, scaled so that it covers the body's one-unit square.
        art = material_path(material, sx, sy).rsplit("/", 1)[1]
        rw, rh = (int(v) for v in art.split("_")[1].split("x"))
        w, h = ART_SHORT_SIDE * rw, ART_SHORT_SIDE * rh
        o["children"] = [{"name": "Look", "transform": {"scale": [round(100 / w, 5), round(100 / h, 5), 1]},
                          "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Levels/Props/" + art}}]}]
        sprites = ["Stage/%s/Look" % name]
    else:
        o["components"].append({"type": "SpriteRenderer", "fields": {"size": [1, 1], "color": color}})
        sprites = ["Stage/" + name]
    o["components"].append({"type": "WakeupItem", "fields": {"Sprites": sprites, "StartAlpha": 0.4}})
    return o


def ball_sleeper(name, x, y, diameter, mass):
    """A tap-to-wake stone ball: kinematic and half transparent until tapped, then it falls and rolls."""
    return {
        "name": name,
        "layer": SOLID,
        "transform": {"position": [x, y, 0], "scale": [diameter, diameter, diameter]},
        "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.5}},
            {"type": "Rigidbody", "fields": {"mass": mass, "isKinematic": True, "constraints": 56}},
            {"type": "WakeupItem", "fields": {"Sprites": ["Stage/%s/Look" % name], "StartAlpha": 0.4}},
        ],
        "children": [{"name": "Look", "transform": {"scale": [round(100 / 96, 5), round(100 / 96, 5), 1]},
                      "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Levels/Props/Ball"}}]}],
    }


# Pixel sizes of the level art (make_level_art.py); a sprite draws at 100 pixels a unit, so its object's
# scale brings it to the size wanted.
ART_PIXELS = {"Sky": (16, 256), "Cloud": (192, 96), "Far": (672, 192), "Near": (672, 160)}
ART_SHORT_SIDE = 96


def sprite_scale(sprite, size):
    w, h = ART_PIXELS[sprite.rsplit("_", 1)[-1]]
    return [round(size[0] * 100 / w, 4), round(size[1] * 100 / h, 4), 1]


# The scenery behind each group of levels (make_level_art.py draws them): sky, far row, near row.
SCENERIES = ("Meadow", "Forest", "Canyon")


def scenery_objects(group):
    """The sky, clouds and two rows of scenery behind the level, each following the camera a little less
    than the one behind it (parallax), far behind the props in z."""
    assert group in SCENERIES, "unknown scenery %s" % group

    def layer(name, sprite, pos, size, order, factor):
        return {
            "name": name,
            "transform": {"position": list(pos), "scale": sprite_scale(sprite, size)},
            "components": [
                {"type": "SpriteRenderer", "fields": {"sprite": "Levels/Scenery/" + sprite, "sortingOrder": order}},
                {"type": "BackgroundController", "fields": {"Target": "Main Camera", "PositionFactor": factor}},
            ],
        }

    children = [layer("Sky", group + "_Sky", (0, 0.5, 38), (60, 18), -40, 0.0)]
    for i, (cx, cy, w) in enumerate([(-0.4, 6.4, 2.8), (2.9, 3.4, 2.2), (-11.5, 4.4, 2.6), (11.0, 6.0, 3.2)]):
        children.append(layer("Cloud %d" % (i + 1), "Cloud", (cx, cy, 35), (w, w / 2), -35, 0.2))
    for i, x in enumerate((-28, -14, 0, 14, 28)):
        children.append(layer("Far %d" % (i + 1), group + "_Far", (x, -4.3, 30), (14, 4), -30, 0.5))
    for i, x in enumerate((-24, -12, 0, 12, 24)):
        children.append(layer("Near %d" % (i + 1), group + "_Near", (x + 5, -5.1, 20), (12, 2.86), -20, 0.8))
    return {"name": "Scenery", "children": children}


def level_frame(lines, content, settings=None, areas=None, scenery="Meadow", draw_fields=None):
    """The level's scene: camera, scenery, ground, controllers and drawing (draw_fields are further
    DrawController fields, StaticLine for instance), then the areas and the content."""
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
            "layerMaskNonDraw": NON_DRAW,
            "layerMaskDrawLine": ["Line"],
            "DrawParent": "Stage/Lines",
            "DrawCount": lines,
            # Points overlap a little, so a line reads as one drawn stroke.
            "IntervalFactor": 0.7,
            "_drawPointStartPrefab": "templates/gameplay/DrawPointStart",
            "_drawPointNextPrefab": "templates/gameplay/DrawPointNext",
        },
    }
    draw["fields"].update(draw_fields or {})
    # Wider than any window the game opens in (a portrait screen is 9 units wide, a 16:9 landscape one 28):
    # the ground never ends in view, and a line that falls off a prop's side comes to rest.
    # Deep in z too: an egg's shell fragments spin off the egg's plane and still land on it.
    ground = box("Ground", 0, -6.75, 40, 1.5, GRASS)
    ground["transform"]["scale"][2] = 8
    ground["components"][1]["fields"] = {"mesh": "Cube", "material": "presets/materials/Levels/Grass"}
    dirt = box("Dirt", 0, -8.2, 40, 1.5, "#7A5232")
    dirt["transform"]["scale"][2] = 8
    dirt["components"][1]["fields"] = {"mesh": "Cube", "material": "presets/materials/Levels/Soil"}
    stage_children = [
        scenery_objects(scenery),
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
                    },
                    # An egg's death shakes the view; the level's below-screen line rides under the view.
                    {"type": "ShakeTransform"},
                    {"type": "LevelCamera", "fields": {"DownScreenPosition": "Main Camera/DownScreen"}},
                ],
                "children": [obj("DownScreen", (0, -(ORTHO + 1), 0))],
            },
            {"name": "Stage", "components": [{"type": "ManagerControllers"}], "children": stage_children},
        ]
    }


def draw_area(name, x, y, w, h):
    """Where the player may draw (a level with one or more allows drawing nowhere else): a pale window."""
    return {"name": name, "transform": {"position": [x, y, 2]},
            "components": [{"type": "SpriteRenderer", "fields": {"size": [w, h], "color": [1, 1, 1, 0.45]}},
                           {"type": "AreaDraw"}]}


def no_draw_area(name, x, y, w, h):
    """Where the player may not draw: a pane hatched in red (make_level_art.py's NoDraw)."""
    return {"name": name, "transform": {"position": [x, y, 1.5], "scale": [round(w * 100 / 96, 4), round(h * 100 / 96, 4), 1]},
            "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Levels/NoDraw"}},
                           {"type": "AreaNonDraw"}]}


# The moves of the level being written, in order: the level's tutorial shows them (tutorial_object).
GUIDE = []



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


class Level:
    def __init__(self, name, make, list_name, tutorial):
        self.name, self.make, self.list, self.tutorial = name, make, list_name, tutorial


# Every level in the order the kinds register them; each list (main, hard, epic) keeps that order.
LEVELS = []


def level(name, list_name="main", tutorial=False):
    """Registers a level maker: make() returns (scene, events). A tutorial level shows its tutorial at every
    start; the others keep it as the hint (shown after the remote fail count, or when the player takes a
    hint)."""

    def register(fn):
        assert all(l.name != name for l in LEVELS), "level %s registered twice" % name
        LEVELS.append(Level(name, fn, list_name, tutorial))
        return fn

    return register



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


def tutorial_object(tutorial):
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
            # A tap on an item wakes it; a shot ("shot", a tap anywhere on a shooting level) fires the core.
            x, y = data
            ring = guide_dot("Ring", x, y, 2.2, 0.45)
            children.append({"name": step, "active": False, "children": [ring, hand(x, y)]})
            steps.append({"tutorial": "Stage/Tutorial/" + step, "startDelay": 0.4 if i == 0 else 0.0,
                          "EventToHide": "Empty", "EventToOver": "CoreLaunched" if kind == "shot" else "Wakeup"})
    fails = 0 if tutorial else 3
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


def shutter_well_level():
    """One line, an egg at the bottom of a stone well and a metal shutter sliding over its mouth and back:
    the line must be dropped in while the shutter is away (a main level and an epic level share it)."""
    shutter = inst(
        "templates/actors/movers/MovingPlatform",
        "Shutter",
        (0, -2.7, 0),
        overrides=[{"path": "Body", "layer": SOLID, "components": [
            {"type": "MoveRigidbody", "fields": {"MoveOnStart": True}},
            {"type": "MeshRenderer", "fields": look(METAL, 2.5, 0.35)}]}],
    )
    return level_frame(
        1,
        [
            shutter,
            box("Well Left", -0.95, -4.5, 0.3, 3.0, STONE),
            box("Well Right", 0.95, -4.5, 0.3, 3.0, STONE),
            egg("Egg", 0, -5.5),
        ],
        areas=[no_draw_area("Well", 0, -4.5, 1.6, 3.0)],
        scenery="Forest",
    )


def ball_spikes(name, x, y, width, layer=None, color="#B8C0CC"):
    """A stone strip with a row of metal teeth: a ball that touches it pops."""
    teeth = []
    n = max(2, int(width / 0.4))
    for i in range(n):
        tx = -width / 2 + (i + 0.5) * width / n
        teeth.append({"name": "Tooth%d" % (i + 1), "transform": {"position": [tx, 0.28, 0], "scale": [0.26, 0.26, 0.8],
                                                                "rotation": [0, 0, 45]},
                      "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": color}}]})
    strip = {"name": name}
    if layer:
        strip["layer"] = layer
    strip.update({"transform": {"position": [x, y, 0]},
                  "components": [{"type": "BoxCollider", "fields": {"size": [width, 0.6, 1.2], "center": [0, 0.1, 0]}},
                                 {"type": "Spikes"}],
                  "children": [{"name": "Base", "transform": {"scale": [width, 0.3, 1.2]},
                                "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": "#4A4E69"}}]}]
                  + teeth})
    return strip
