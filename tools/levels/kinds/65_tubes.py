"""Tube levels: bubble tubes pour a steady stream of small balls from the start. Lines (fixed where they are
drawn) lead the stream into a glass cup, which counts what lies in it and, full of friendly balls, turns
into a faster tube of its own; dark (enemy) balls in a full cup break it and fail the level. Every level
ends in a balloon that swallows the balls, counts down the number on it and wins at zero; once the first
ball is in, the tubes stop after a short pause, and a balloon left without balls fails the level."""
from levelkit import *  # noqa: F401,F403

BALL_TEMPLATE = "templates/actors/balls/Bubble"
FRIEND_COLOURS = ["#FF5A5F", "#FFB400", "#2EC4B6", "#3A86FF", "#8338EC"]
ENEMY_COLOURS = ["#2B2D42"]
PIPE = "#5B6573"
SPIKE = "#B8C0CC"
# Nothing is left undecided: a level the player's lines did not win fails this long after the last line
# (the balloon's own rule ends it sooner once a ball is in).
TIME_LIMIT = 9.0


def tube(name, x, y, colours, enemy=False, spread=0.3, active=True, delay=2, count=100):
    """A metal pipe pointing down, its band in the stream's first colour, balls leaving from three points
    under its mouth. The band's colour joins the stream's colours."""
    points = [obj("Spawn%d" % i, pos=(dx, -0.75, 0), components=[{"type": "TransformData"}])
              for i, dx in enumerate((-spread, 0.0, spread))]
    fields = {"ItemsList": [BALL_TEMPLATE], "MaterialList": colours[1:], "SurfaceList": ["Stage/%s/Band" % name],
              "CountItems": count, "DelayNew": delay, "RangeScale": [0.9, 1.1], "BubbleParent": "Stage/Balls",
              "ActivateOnStart": active}
    if enemy:
        fields["BubbleType"] = "Enemy"
    return {
        "name": name,
        "layer": SOLID,
        "transform": {"position": [x, y, 0]},
        "components": [{"type": "BoxCollider", "fields": {"size": [1.1, 1.2, 1.2], "center": [0, 0.2, 0]}},
                       {"type": "Tube", "fields": fields}],
        "children": [
            {"name": "Pipe", "transform": {"position": [0, 0.45, 0], "scale": [0.8, 1.3, 1.0]},
             "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": PIPE}}]},
            {"name": "Band", "transform": {"position": [0, 0.35, -0.1], "scale": [0.84, 0.3, 1.0]},
             "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": colours[0]}}]},
            {"name": "Mouth", "transform": {"position": [0, -0.3, 0], "scale": [1.1, 0.35, 1.1]},
             "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": METAL}}]},
        ] + points,
    }


def cup(name, x, y, colour, width=2.5, height=1.9, more=1):
    """A glass cup on a kinematic body: its count volume (the Cup's Trigger) is on its own object, the
    glass walls below it; a short pipe in its colour waits inside, switched off, for the cup to turn."""
    half = width / 2
    wall = 0.16

    def pane(part, px, py, sx, sy):
        return {"name": part, "transform": {"position": [px, py, 0], "scale": [sx, sy, 1.2]},
                "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
                               {"type": "MeshRenderer", "fields": look(GLASS, sx, sy)}]}

    inner = tube("Pipe", 0, 0.3, [colour], active=False, spread=0.35)
    inner.pop("layer")
    inner["components"] = [c for c in inner["components"] if c["type"] == "Tube"]
    inner["components"][0]["fields"]["MaterialList"] = []
    inner["components"][0]["fields"]["SurfaceList"] = ["Stage/%s/Pipe/Band" % name]
    # Its balls leave from the cup's floor, a little apart so that they drop as a stream.
    for p in inner["children"][3:]:
        p["transform"]["position"][1] = -0.55
    return {
        "name": name,
        "layer": SOLID,
        "transform": {"position": [x, y, 0]},
        "components": [
            {"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 5}},
            {"type": "BoxCollider", "fields": {"size": [width - 2 * wall - 0.1, height - 0.2, 1.0],
                                               "center": [0, height / 2, 0], "isTrigger": True}},
            {"type": "Cup", "fields": {"Trigger": "Stage/" + name, "MeshMaterial": "Stage/%s/Glass/Rim" % name,
                                       "Surface": "Stage/%s/Glass" % name, "DieMaterial": "#5A1010",
                                       "Blast": "Stage/%s/Blast" % name, "MoreBubbles": more,
                                       "TextMultiple": "Stage/%s/Count" % name}},
        ],
        "children": [
            {"name": "Glass", "children": [
                pane("Floor", 0, wall / 2, width, wall),
                pane("Wall Left", -half + wall / 2, height / 2, wall, height),
                pane("Wall Right", half - wall / 2, height / 2, wall, height),
                {"name": "Rim", "transform": {"position": [0, height - 0.05, -0.2], "scale": [width + 0.1, 0.12, 1.0]},
                 "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": colour}}]},
            ]},
            # The mark of a cup still to be filled.
            {"name": "Count", "transform": {"position": [0, height / 2, -0.3], "scale": [0.45, 0.45, 1]},
             "components": [{"type": "SpriteRenderer", "fields": {"sprite": "UI/Common/Dot",
                                                                  "color": [1, 1, 1, 0.7]}}]},
            {"name": "Blast", "active": False, "transform": {"position": [0, height / 2, -0.5]},
             "components": [{"type": "SpriteRenderer", "fields": {"sprite": "UI/Common/Star", "size": [2.2, 2.2],
                                                                  "color": [1.0, 0.9, 0.3, 0.9]}},
                            {"type": "DestroyOnDelay", "fields": {"DelayOnStart": 0.5}}]},
            inner,
        ],
    }


def balloon(name, x, y, count, colour="#FF5A5F", radius=0.9, koef=0.02):
    """The balloon on its string: a ball that enters its volume is swallowed, grows it and counts down the
    number over it."""
    return {
        "name": name,
        "transform": {"position": [x, y, 0]},
        "components": [
            {"type": "SphereCollider", "fields": {"radius": radius, "isTrigger": True}},
            {"type": "AirBall", "fields": {"CountNeed": count, "koefScale": koef, "Balloon": "Stage/%s/Body" % name,
                                           "CountText": "Stage/%s Count/Text" % name}},
        ],
        "children": [
            {"name": "Body", "transform": {"scale": [1.7, 1.95, 1.2]},
             "components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere", "color": colour}}]},
            {"name": "Knot", "transform": {"position": [0, -1.0, 0], "scale": [0.25, 0.2, 0.4]},
             "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": colour}}]},
            # Tied to a peg on the ground.
            {"name": "String", "transform": {"position": [0, round(-1.0 - (y + 5.0) / 2, 3), 0.2],
                                             "scale": [0.04, round(y + 5.0, 3), 0.04]},
             "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": "#F4F1DE"}}]},
            {"name": "Peg", "transform": {"position": [0, round(-6.0 - y + 0.1, 3), 0.2], "scale": [0.3, 0.25, 0.3]},
             "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": "#6B4F3A"}}]},
        ],
    }


def balloon_count(name, x, y, count):
    """The number on the balloon: a text on a screen canvas, over the balloon's place on the screen."""
    fx = round(0.5 + x * PX / SCREEN_W, 4)
    fy = round(0.5 + y * PX / SCREEN_H, 4)
    return {"name": name + " Count", "components": [{"type": "RectTransform"},
                                                    {"type": "Canvas", "fields": {"sortingOrder": -10}}],
            "children": [{"name": "Text", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [fx, fy], "anchorMax": [fx, fy],
                                                     "sizeDelta": [160, 80]}},
                {"type": "Text", "fields": {"text": str(count), "fontSize": 44, "color": "#FFFFFF", "bold": True,
                                            "alignment": "MiddleCenter"}}]}]}


def spikes(name, x, y, width):
    return ball_spikes(name, x, y, width, layer=SOLID, color=SPIKE)


def rules(delay_off):
    """The level's tube switch and balloon rule, both switched on on the first frame (after the tubes)."""
    return [
        obj("Tubes", components=[{"type": "TubeController"}, {"type": "ExecuteOnEnable", "fields": {"ActivateOnStart": True}}]),
        obj("Balloon Rule", components=[
            {"type": "AirBallController", "fields": {"DelayAllDeactivate": delay_off}},
            {"type": "ExecuteOnEnable", "fields": {"ActivateOnStart": True}}]),
    ]


def tube_level(lines, content, delay_off=1.0, areas=None, scenery="Meadow"):
    """The frame for tube levels: lines stay where they are drawn (also across the stream), no eggs, and the
    settle test only keeps its time limit, since a stream never settles."""
    scene = level_frame(lines, [obj("Balls")] + content + rules(delay_off), areas=areas, scenery=scenery,
                        settings={"CountTestNoMoveIteration": 1000000})
    stage = next(o for o in scene["objects"] if o["name"] == "Stage")
    for child in stage["children"]:
        for comp in child.get("components", []):
            if comp["type"] == "DrawController":
                comp["fields"]["StaticLine"] = True
        if child["name"] == "Level":
            child["components"] = [c for c in child["components"]
                                   if c["type"] not in ("EggController", "EggGoodController", "WardrobeHats")]
            for comp in child["components"]:
                if comp["type"] == "TestFailController":
                    comp["fields"] = {"LevelOverTimeLimit": TIME_LIMIT}
            child["components"].append({"type": "BallLevelFlow"})
    return scene


def glass_case(name, x, width, top):
    """Two glass walls from the ground up to a cup's floor: the balloon inside gets only what the cup lets
    through."""
    h = top + 6.0
    return [box(name + " Left", x - width / 2, -6.0 + h / 2, 0.2, h, GLASS),
            box(name + " Right", x + width / 2, -6.0 + h / 2, 0.2, h, GLASS)]


@level("Tube_1")
def tube_1():
    # The tube pours onto spikes on the left; the cup waits on a glass case on the right, the balloon
    # inside it. One ramp fills the cup, the cup turns into a tube and pours into the balloon.
    cx, cy = 2.6, -2.4
    scene = tube_level(1, [
        tube("Tube", -2.6, 4.4, FRIEND_COLOURS, delay=3),
        spikes("Drain", -2.2, -5.75, 4.6),
        cup("Cup", cx, cy, "#FFB400"),
        *glass_case("Case", cx, 2.5, cy),
        balloon("Balloon", cx, -4.5, 30),
        balloon_count("Balloon", cx, -4.5, 30),
        box("Wall", 0.2, -3.3, 0.4, 5.4, STONE),
    ])
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(-3.4, 2.4), (1.5, -0.4)])
    return scene, ev


@level("Tube_2")
def tube_2():
    # A light stream on the left and a dark one on the right, the cup between them: a line under both
    # brings dark balls into the cup, which breaks. Only the light stream may go in.
    cx, cy = 0.3, -3.0
    scene = tube_level(1, [
        tube("Tube", -2.8, 4.4, FRIEND_COLOURS, delay=3),
        tube("Dark Tube", 2.8, 4.1, ENEMY_COLOURS, enemy=True, delay=3),
        spikes("Drain Left", -3.0, -5.75, 2.6),
        spikes("Drain Right", 3.2, -5.75, 2.4),
        cup("Cup", cx, cy, "#2EC4B6"),
        *glass_case("Case", cx, 2.5, cy),
        balloon("Balloon", cx, -4.6, 30, colour="#2EC4B6"),
        balloon_count("Balloon", cx, -4.6, 30),
    ], scenery="Forest")
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(-3.5, 1.6), (-0.7, -0.5)])
    return scene, ev


@level("Air_1")
def air_1():
    # The balloon is tied down on the right behind a stone wall; the stream falls on the left. One ramp
    # over the wall carries the stream in.
    scene = tube_level(1, [
        tube("Tube", -2.4, 4.4, FRIEND_COLOURS),
        spikes("Drain", -2.2, -5.75, 4.6),
        box("Wall", 0.9, -3.2, 0.4, 5.6, STONE),
        balloon("Balloon", 2.7, -2.6, 25),
        balloon_count("Balloon", 2.7, -2.6, 25),
    ], delay_off=1.2)
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(-3.2, 2.4), (1.6, 0.2)])
    return scene, ev


@level("Air_2")
def air_2():
    # Two tubes pour at the sides and the balloon floats between them: only one line, so it must catch both
    # streams at once and meet under the balloon.
    scene = tube_level(1, [
        tube("Tube Left", -2.9, 4.1, FRIEND_COLOURS),
        tube("Tube Right", 2.9, 4.1, ["#3A86FF", "#FFB400", "#2EC4B6"]),
        spikes("Drain Left", -3.0, -5.75, 3.0),
        spikes("Drain Right", 3.0, -5.75, 3.0),
        balloon("Balloon", 0.0, -0.6, 65, colour="#3A86FF"),
        balloon_count("Balloon", 0.0, -0.6, 65),
    ])
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(-3.8, 1.6), (0.0, -1.8), (3.8, 1.6)])
    return scene, ev
