"""The pieces of the rope, swing and path levels: the rope pendulum, the pendulum ragdoll, fail markers and
fail objects, target coins, and the path frame (the level frame with path drawing in place of lines)."""
from levelkit import *  # noqa: F401,F403
from levelkit import level_frame, box, inst, obj, SOLID

RED = "#C8393B"


def rope_pendulum(name, x, y, segments=8, frail=False, rotation=None, core_mass=3.0):
    """A stone weight on a rope below an axis at (x, y); a frail rope's joints tear under a sharp pull."""
    rope = {"Lenght": segments}
    if frail:
        rope["PrefabSegment"] = "templates/actors/ragdolls/RopeSegmentFrail"
    overrides = [{"path": "Rope", "components": [{"type": "Rope", "fields": rope}]},
                 {"path": "", "components": [{"type": "Pendulum", "fields": {"CoreMass": core_mass}}]}]
    return inst("templates/actors/ragdolls/Pendulum", name, (x, y, 0), rotation=rotation, overrides=overrides)


def pendulum_ragdoll(name, x, y, break_force=None):
    """A ragdoll hanging 2.2 below its axis at (x, y) (its feet about 3.3 below)."""
    overrides = []
    if break_force is not None:
        overrides.append({"path": "Axis", "components": [{"type": "HingeJoint", "fields": {"breakForce": break_force}}]})
    return inst("templates/actors/ragdolls/PendulumRagroll", name, (x, y, 0), overrides=overrides or None)


def spikes(name, x, y, sx, sy=0.3):
    """A red strip that fails the level when a ragdoll's limb touches it."""
    b = box(name, x, y, sx, sy, RED)
    b["components"].append({"type": "FailMarker"})
    return b


def saw(name, x, y, size=0.9):
    """A red block that fails the level when anything but a target touches it."""
    b = box(name, x, y, size, size, RED, rotation=(0, 0, 45))
    b["components"].append({"type": "FailObject"})
    return b


def coin(name, x, y):
    return inst("templates/actors/targets/TargetCoin", name, (x, y, 0))


def path_frame(content, duration=0.03, scenery="Meadow"):
    """The level frame with the path drawing mode: a drag from the pendulum's axis is the path it travels."""
    scene = level_frame(1, content, scenery=scenery)
    stage = next(o for o in scene["objects"] if o["name"] == "Stage")
    stage["children"] = [c for c in stage["children"] if c.get("name") != "DrawController"]
    way = {
        "type": "DrawWayController",
        "fields": {
            "layerMaskDrawArea": ["Default"],
            "layerMaskNonDraw": ["Egg", SOLID],
            "DrawingBoard": "Stage/Drawing Board",
            "DrawPointBoxPrefab": "templates/gameplay/path/WayBox",
            "DrawPointCirclePrefab": "templates/gameplay/path/WayStart",
            "DrawParent": "Stage/Path",
            "KoeffDist": 0.5,
        },
    }
    marker = {"name": "Marker", "transform": {"position": [0, 0, -1.5], "scale": [0.5, 0.5, 0.5]},
              "components": [{"type": "SpriteRenderer", "fields": {"sprite": "UI/Common/Dot",
                                                                   "color": [1, 1, 1, 0.85]}}]}
    stage["children"] += [
        obj("Path Drawing", components=[way]),
        obj("Cursor", components=[{"type": "CursorController", "fields": {"Marker": "Stage/Cursor/Marker",
                                                                          "Show": True}}],
            children=[marker]),
        obj("Path"),
        # The board the finger drags over: a thin trigger in the picture's plane that nothing collides with.
        {"name": "Drawing Board", "transform": {"position": [0, 0, 0]},
         "components": [{"type": "BoxCollider", "fields": {"size": [40, 40, 0.05], "isTrigger": True}},
                        {"type": "DrawPlane"}]},
    ]
    return scene


def path_mover(pendulum_name, duration=0.03):
    """The mover that carries the named pendulum's axis along the drawn path."""
    return obj("Path Mover", components=[
        {"type": "MoveController", "fields": {"DurationMove": duration}},
        {"type": "BodyMover", "fields": {"Body": "Stage/%s/Axis" % pendulum_name, "DurationMove": duration}},
    ])


def no_draw(name, x, y, sx, sy):
    """A shaded window where no line may be drawn."""
    return {"name": name, "transform": {"position": [x, y, 2]},
            "components": [{"type": "SpriteRenderer", "fields": {"size": [sx, sy], "color": [0.25, 0.26, 0.32, 0.45]}},
                           {"type": "AreaNonDraw"}]}
