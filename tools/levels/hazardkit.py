"""What the bomb and bee levels add to the shared level frame: their hazards on the no-draw layers, the
camera shake a mine's burst asks for, and the pieces those levels are built from."""
from levelkit import inst, level_frame

HAZARD = "Hazard"


def hazard_frame(lines, content, settings=None, areas=None):
    scene = level_frame(lines, content, settings=settings, areas=areas)
    stage = next(o for o in scene["objects"] if o["name"] == "Stage")
    for child in stage["children"]:
        for comp in child.get("components", []):
            if comp["type"] == "DrawController":
                # A line cannot be drawn into a bomb, a mine or a hive.
                comp["fields"]["layerMaskNonDraw"] = comp["fields"]["layerMaskNonDraw"] + [HAZARD]
    camera = next(o for o in scene["objects"] if o["name"] == "Main Camera")
    camera["components"].append({"type": "ZilCameraShake", "fields": {
        "cameras": ["Main Camera"], "presets": ["presets/camera/SpikeHit"]}})
    return scene


# A target egg this hard is not broken by a line, nor by the ground a line slams it on; a blast still breaks it.
HARD_EGG = 5000000


def fragile(name, x, y, impuls=HARD_EGG, only_crack_from_draw=True):
    """A target egg the player's line can crack but not break: the level's hazard must do it."""
    fields = {"OnlyCrackFromDraw": only_crack_from_draw}
    if impuls is not None:
        fields["SmashImpuls"] = impuls
    # Kept in the level's plane: a line's knock must not send it off the ground's edge behind the scene.
    return inst("templates/actors/eggs/Egg", name, (x, y, 0),
                overrides=[{"path": "", "components": [{"type": "Egg", "fields": fields},
                                                       {"type": "Rigidbody", "fields": {"constraints": 8}}]}])


def bomb(name, x, y, fields=None, blast_diameter=None):
    overrides = []
    if fields:
        overrides.append({"path": "", "components": [{"type": "BombSmash", "fields": fields}]})
    if blast_diameter:
        overrides.append({"path": "BlastArea", "transform": {"scale": [blast_diameter, blast_diameter, 1]}})
    return inst("templates/actors/hazards/Bomb", name, (x, y, 0), overrides=overrides or None)


def mine(name, x, y, radius=None, fields=None):
    overrides = []
    if fields:
        overrides.append({"path": "", "components": [{"type": "Bomb", "fields": fields}]})
    if radius:
        overrides.append({"path": "Trigger", "transform": {"scale": [radius, radius, 1]}})
    return inst("templates/actors/hazards/Mine", name, (x, y, 0), overrides=overrides or None)


def hive(name, x, y, bees=8, fields=None):
    """A hive whose first knock (a line's contact) releases the level's bees."""
    hive_fields = {"BeeCount": bees}
    hive_fields.update(fields or {})
    release = {"type": "CallOnContact", "fields": {"StartDelay": 0.5, "Calls": [
        {"target": "Stage/Bees", "component": "BeeController", "method": "Activate"}]}}
    return inst("templates/actors/hazards/Beehive", name, (x, y, 0),
                overrides=[{"path": "", "components": [{"type": "Beehive", "fields": hive_fields}]}],
                components=[release])


def bee_controller():
    return {"name": "Bees", "components": [{"type": "BeeController"}]}


def shade(name, x, y, w, h):
    """The dark inside of a well or bunker: drawn behind the stone, and no line may be begun or led into it."""
    return {"name": name, "transform": {"position": [x, y, 0.7]},
            "components": [{"type": "SpriteRenderer", "fields": {"size": [w, h], "color": [0.25, 0.26, 0.32, 0.55]}},
                           {"type": "AreaNonDraw"}]}
