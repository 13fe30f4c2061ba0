"""Shooting levels: a catapult swings a metal core on a cable; a tap anywhere lets it go, and it flies on its
momentum into the eggs of the location. Each location gets one core; the camera rises to the next location
when the eggs are broken or the core falls out of the view. The coins earned per egg are paid on the bonus
win screen. The idea to find is the moment of release: the eggs sit where only one part of the swing reaches.
"""
from levelkit import *  # noqa: F401,F403
from levelkit import GUIDE, screen

ROPE = "#4A3B2A"
CORE_COLOURS = ["#9DA8BC", "#F2A541", "#7BC67E"]
# Every location is this much higher than the one before; the camera rises to it.
STOREY = 16.0
PIVOT = (-1.6, 4.6)
CABLE = 2.6
# The win screen's Next button, in the 540 x 960 headless screen's pixels (the bonus screen's view).
NEXT_BUTTON = (270, 190)
# Frames after the last shot before Next is pressed: the win edge waits 1 s, the screen shows Next 0.5 s later.
NEXT_GAP = 170


def catapult():
    """The catapult: a pivot body the cable hangs from, drawn as a post with a beam; the preview line of the
    shot is the catapult's own line."""
    return {
        "name": "Catapult",
        "transform": {"position": [PIVOT[0], PIVOT[1], 0]},
        "components": [
            {"type": "Catapult", "fields": {"Rope": "Stage/Catapult/Cable", "Axis": "Stage/Catapult/Axis",
                                            "Side": 1, "ShowTrace": True}},
            {"type": "LineRenderer", "fields": {"startWidth": 0.06, "endWidth": 0.02,
                                                "startColor": [1, 1, 1, 0.75], "endColor": [1, 1, 1, 0]}},
        ],
        "children": [
            {"name": "Axis", "components": [
                {"type": "Rigidbody", "fields": {"isKinematic": True}},
                {"type": "MeshRenderer", "fields": {"mesh": "Sphere", "color": "#3D4452"}}],
             "transform": {"scale": [0.35, 0.35, 0.35]}},
            {"name": "Cable", "components": [
                {"type": "Cable", "fields": {"Lenght": CABLE}},
                {"type": "LineRenderer", "fields": {"startWidth": 0.08, "endWidth": 0.08,
                                                    "startColor": ROPE, "endColor": ROPE}}]},
            deco("Beam", 0.0, 0.3, 1.6, 0.25, WOOD),
            {"name": "Post", "transform": {"position": [-0.7, -1.8, 0.3], "scale": [0.3, 4.4, 0.6]},
             "components": [{"type": "MeshRenderer", "fields": look(WOOD, 0.3, 4.4)}]},
        ],
    }


def location(index, content):
    y0 = STOREY * index
    children = [
        obj("Camera Position", (0, y0, 0), components=[{"type": "CameraPosition"}]),
        obj("Catapult Place", (PIVOT[0], y0 + PIVOT[1], 0), components=[{"type": "CatapultLocated"}]),
    ]
    for item in content:
        item = json.loads(json.dumps(item))
        item["transform"]["position"][1] += y0
        children.append(item)
    return {"name": "Location %d" % (index + 1), "components": [
        {"type": "Location", "fields": {"PauseVoice": [4, 7]}}], "children": children}


def ledge(name, x, y, width, color=STONE):
    return box(name, x, y, width, 0.5, color)


def income():
    """The income counter with its floating "+N" texts (on a screen canvas, moved to where the egg was)."""
    popups = []
    for i in range(3):
        popups.append({"name": "Popup%d" % (i + 1), "active": False, "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [240, 90]}},
            {"type": "Text", "fields": {"text": "+20", "fontSize": 64, "color": "#FFD84A", "bold": True,
                                        "alignment": "MiddleCenter"}},
            {"type": "TextPopup", "fields": {"Text": "Stage/Income/Popup%d" % (i + 1)}}]})
    return {"name": "Income", "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": 4}},
        {"type": "BallLevelsIncomeController"}], "children": popups}


def touch_panel():
    """The whole screen under the HUD takes the taps that shoot."""
    return {"name": "Touch", "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": -5}}],
            "children": [{"name": "Panel", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                {"type": "Image", "fields": {"color": [1, 1, 1, 0], "raycastTarget": True}},
                {"type": "TouchDetector"}]}]}


def shoot_level(locations, scenery="Canyon"):
    cores = [{"corePrefab": "templates/actors/shooting/CoreMetall", "coreMaterial": c}
             for c in CORE_COLOURS[:len(locations)]]
    stage_children = [
        scenery_objects(scenery),
        obj("Level", components=[
            {"type": "BallLevelStartController"},
            {"type": "BallLevelWinController"},
            {"type": "BallLevelFailController"},
            # A core swung into the scenery before the shot fails the level through the main fail edge.
            {"type": "LevelFailController"},
            {"type": "EggLevelFlow"},
            {"type": "LevelEffectController", "fields": {"FlashColorEffect": "Stage/Flash"}},
        ]),
        {"name": "Flash", "active": False, "transform": {"position": [0, 0, -5]},
         "components": [{"type": "SpriteRenderer", "fields": {"size": [12, 20], "color": [1, 0, 0, 0]}}]},
        obj("Shooting", components=[
            {"type": "ShootController"},
            {"type": "CoresGenerator", "fields": {"ListCores": cores}},
            {"type": "SideController"},
        ]),
        catapult(),
        touch_panel(),
        income(),
        {"name": "Locations", "children": [obj("Sequencer", children=[
            obj("LocationsController", components=[{"type": "LocationsController"}])])]
         + [location(i, content) for i, content in enumerate(locations)]},
    ]
    return {
        "objects": [
            {
                "name": "Main Camera",
                "tag": "MainCamera",
                "transform": {"position": [0, 0, -10]},
                "components": [
                    {"type": "Camera", "fields": {"orthographic": True, "orthographicSize": ORTHO,
                                                  "backgroundColor": "#CDEBF7"}},
                    {"type": "ShakeTransform"},
                    {"type": "LevelCamera", "fields": {"DownScreenPosition": "Main Camera/DownScreen"}},
                ],
                "children": [obj("DownScreen", (0, -(ORTHO + 1), 0))],
            },
            {"name": "Stage", "components": [{"type": "ManagerControllers"}], "children": stage_children},
        ]
    }


def shots(frames, tutorial_points=None):
    """One tap a location at the given frames (counted from the game's start), in the middle of the lower
    screen; then Next on the win screen. The guide shows each shot at its location."""
    events = []
    for i, frame in enumerate(frames):
        GUIDE.append(("shot", (0.0, STOREY * i - 3.0)))
        x, y = screen(0.0, -3.0)
        events.append({"frame": frame, "type": "down", "x": x, "y": y})
        events.append({"frame": frame + 2, "type": "up", "x": x, "y": y})
    last = frames[-1] + NEXT_GAP
    events.append({"frame": last, "type": "down", "x": NEXT_BUTTON[0], "y": NEXT_BUTTON[1]})
    events.append({"frame": last + 2, "type": "up", "x": NEXT_BUTTON[0], "y": NEXT_BUTTON[1]})
    return events


@level("Shoot_1", tutorial=True)
def shoot_1():
    # An egg on a ledge to the right, at the height the core passes when let go at the bottom of its swing;
    # then one under the far end of the swing, where the core hangs still for a moment.
    scene = shoot_level([
        [ledge("Ledge", 3.2, -1.6, 2.0), egg("Egg", 3.2, -0.85)],
        [ledge("Ledge", -3.9, -1.5, 1.2), egg("Egg", -3.9, -0.75)],
    ], scenery="Meadow")
    return scene, shots([419, 654])


@level("Shoot_2")
def shoot_2():
    # Both eggs wait under the far end of the swing, one high and one low: let the core swing over first.
    scene = shoot_level([
        [ledge("Ledge", -3.9, 0.5, 1.2), egg("Egg", -3.9, 1.25)],
        [ledge("Ledge", -3.9, -3.5, 1.2), egg("Egg", -3.9, -2.75)],
    ])
    return scene, shots([368, 599])


@level("Shoot_3")
def shoot_3():
    # A high ledge to the right, then the far end twice.
    scene = shoot_level([
        [ledge("Ledge", 3.3, 1.0, 1.6), egg("Egg", 3.3, 1.75)],
        [ledge("Ledge", -3.9, -1.5, 1.2), egg("Egg", -3.9, -0.75)],
        [ledge("Ledge", -3.9, 0.5, 1.2), egg("Egg", -3.9, 1.25)],
    ], scenery="Forest")
    return scene, shots([430, 657, 909])
