"""Ball levels: a stream of small balls pours from an emitter once it is tapped; lines (fixed where they are
drawn) and props turned by hand guide it into the basket of a car, which drives off once the basket holds
85% of the balls (three stars). Spikes pop the balls that touch them."""
from levelkit import *  # noqa: F401,F403

METAL = "#7E8A99"
SPIKE = "#B8C0CC"
BALL_COLOURS = ["#FF5A5F", "#FFB400", "#2EC4B6", "#3A86FF", "#8338EC", "#FB5607"]
BALL_TEMPLATE = "templates/actors/balls/Bubble"
# The tap on the emitter comes after the lines: the taps of the solutions wait this long after the last.
TAP_GAP = 20


def emitter(x, y, count=50, spread=0.5):
    """The ball emitter: a tappable funnel whose balls leave from three spawn points under its mouth."""
    points = [obj("Spawn%d" % i, pos=(dx, -0.75, 0), components=[{"type": "TransformData"}])
              for i, dx in enumerate((-spread, 0.0, spread))]
    body = {"name": "Funnel", "transform": {"position": [0, 0.25, 0], "scale": [1.9, 1.0, 1.0]},
            "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": METAL}}]}
    mouth = {"name": "Mouth", "transform": {"position": [0, -0.45, 0], "scale": [1.3, 0.4, 1.0]},
             "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": "#5B6573"}}]}
    return {
        "name": "Emitter",
        "transform": {"position": [x, y, 0]},
        "components": [
            {"type": "BoxCollider", "fields": {"size": [2.0, 1.6, 1.2], "isTrigger": True}},
            {"type": "BallsGenerator", "fields": {
                "ItemsList": [BALL_TEMPLATE], "MaterialList": BALL_COLOURS, "CountItems": count,
                "DelayNew": 2, "RangeScale": [0.9, 1.1], "BubbleParent": "Stage/Balls"}},
            {"type": "Shaker", "fields": {"Duration": 0.3, "Strange": 0.15}},
        ],
        "children": [body, mouth] + points,
    }


def part(name, x, y, sx, sy, color, marker=True, sz=1.2, render=True):
    comps = [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]
    if render:
        comps.append({"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": color}})
    if marker:
        comps.append({"type": "BasketMarker"})
    return {"name": name, "transform": {"position": [x, y, 0], "scale": [sx, sy, sz]}, "components": comps}


def car(x, width=2.6, height=1.7):
    """The car with its basket: a floor and two walls that catch (BasketMarker), clear panes in front and
    behind so the caught pile stays in the level's plane, a trigger volume that counts, and the stars."""
    y = -5.1
    half = width / 2
    children = [
        part("Floor", 0, 0, width, 0.25, WOOD),
        part("Wall Left", -half, height / 2, 0.22, height + 0.25, WOOD),
        part("Wall Right", half, height / 2, 0.22, height + 0.25, WOOD),
        part("Pane Front", 0, height / 2, width, height, WOOD, marker=False, sz=0.1, render=False),
        part("Pane Back", 0, height / 2, width, height, WOOD, marker=False, sz=0.1, render=False),
        {"name": "Volume", "transform": {"position": [0, height / 2 + 0.1, 0]},
         "components": [{"type": "BoxCollider", "fields": {"size": [width - 0.3, height - 0.2, 1.0],
                                                             "isTrigger": True}}]},
        deco("Body", 0, -0.45, width + 0.6, 0.6, "#E63946"),
        deco("Cab", half + 0.15, 0.05, 0.7, 0.5, "#E63946"),
        {"name": "Wheel Left", "transform": {"position": [-half + 0.4, -0.8, -0.3], "scale": [0.55, 0.55, 0.3]},
         "components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere", "color": "#2B2D42"}}]},
        {"name": "Wheel Right", "transform": {"position": [half - 0.2, -0.8, -0.3], "scale": [0.55, 0.55, 0.3]},
         "components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere", "color": "#2B2D42"}}]},
    ]
    children[3]["transform"]["position"][2] = 0.55
    children[4]["transform"]["position"][2] = -0.55
    return {
        "name": "Car",
        "transform": {"position": [x, y, 0]},
        "components": [
            {"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 5}},
            {"type": "BallCar"},
            {"type": "StarsController", "fields": {"StarsView": "Stage/Stars", "EmojiEffect": "Stage/Car/Emoji",
                                                   "Active": True}},
        ],
        "children": children + [
            {"name": "Emoji", "active": False, "transform": {"position": [0, 2.6, -1]},
             "components": [{"type": "SpriteRenderer", "fields": {"sprite": "UI/Common/Smile4", "size": [1.4, 1.4]}}]},
        ],
    }


def stars_view():
    items, children = [], []
    for i, x in enumerate((-0.85, 0.0, 0.85)):
        star = "Star%d" % (i + 1)
        children.append({"name": star, "transform": {"position": [x, 0, 0]}, "children": [
            {"name": "Open", "active": False, "components": [
                {"type": "SpriteRenderer", "fields": {"sprite": "UI/Common/Star", "size": [0.75, 0.75],
                                                      "color": "#FFD23F"}}]},
            {"name": "Close", "components": [
                {"type": "SpriteRenderer", "fields": {"sprite": "UI/Common/Star", "size": [0.75, 0.75],
                                                      "color": [1, 1, 1, 0.45]}}]},
        ]})
        items.append({"Open": "Stage/Stars/%s/Open" % star, "Close": "Stage/Stars/%s/Close" % star})
    return {"name": "Stars", "transform": {"position": [0, 7.6, -1]},
            "components": [{"type": "StarsView", "fields": {"StarsUIItems": items}}], "children": children}


def spikes(name, x, y, width):
    return ball_spikes(name, x, y, width, color=SPIKE)


def paddle(name, x, y, length, angle=0.0):
    """A prop turned by hand: a plank hinged at its middle on a metal axis."""
    return {
        "name": name,
        "transform": {"position": [x, y, 0]},
        "components": [{"type": "RotationAxis"}, {"type": "Axis"}],
        "children": [
            {"name": "Plank", "transform": {"scale": [length, 0.3, 1.2], "rotation": [0, 0, angle]},
             "components": [
                 {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
                 {"type": "Rigidbody", "fields": {"mass": 2, "constraints": 56, "useGravity": False}},
                 {"type": "HingeJoint", "fields": {"axis": [0, 0, 1], "useLimits": True,
                                                   "limits": {"min": -45, "max": 45}}},
                 {"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": WOOD}},
                 {"type": "RotationItem", "fields": {"MatSelect": "#FFD23F"}},
             ]},
            {"name": "Pin", "transform": {"position": [0, 0, -0.7], "scale": [0.3, 0.3, 0.3]},
             "components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere", "color": METAL}}]},
        ],
    }


def rotation_controller():
    return {"name": "Rotation", "components": [{"type": "RotationController"}],
            "children": [{"name": "Pull", "components": [
                {"type": "Rigidbody", "fields": {"isKinematic": True}}, {"type": "SpringJoint"}]}]}


def cursor():
    return {"name": "Cursor", "active": False, "transform": {"position": [0, 0, -2]},
            "components": [{"type": "SpriteRenderer", "fields": {"sprite": "UI/Hud/Hand", "size": [1.1, 1.1],
                                                                 "color": "#FFE2C4"}}]}


def ball_level(lines, content, rotating=False):
    """The level frame for balls: lines stay where they are drawn, and no line may be drawn through a prop."""
    extra = [obj("Balls"), stars_view(), cursor()]
    if rotating:
        extra.append(rotation_controller())
    scene = level_frame(lines, extra + content)
    stage = next(o for o in scene["objects"] if o["name"] == "Stage")
    for child in stage["children"]:
        for comp in child.get("components", []):
            if comp["type"] == "DrawController":
                comp["fields"]["StaticLine"] = True
                comp["fields"]["layerMaskNonDraw"] = NON_DRAW + ["Default"]
        if child["name"] == "Level":
            # No eggs here: the basket decides the level.
            child["components"] = [c for c in child["components"]
                                   if c["type"] not in ("EggController", "EggGoodController", "WardrobeHats")]
            child["components"].append({"type": "BallLevelFlow", "fields": {"Cursor": "Stage/Cursor"}})
    return scene


def drag(events, frame, points, steps=24):
    """A press on a prop and a drag along the points (the prop turns after the finger); returns the frame
    after the release."""
    x, y = screen(*points[0])
    events.append({"frame": frame, "type": "down", "x": x, "y": y})
    frame += 1
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        for i in range(1, steps + 1):
            t = i / steps
            x, y = screen(ax + (bx - ax) * t, ay + (by - ay) * t)
            events.append({"frame": frame, "type": "move", "x": x, "y": y})
            frame += 1
    events.append({"frame": frame + 10, "type": "up", "x": x, "y": y})
    return frame + 11


@level("Ball_1")
def ball_1():
    # The emitter pours over the left; the car waits on the right behind a stone post, under a high wall
    # that stops what flies at it: one ramp across.
    scene = ball_level(1, [
        emitter(-2.0, 6.0),
        box("Post", 0.0, -4.2, 0.5, 3.6, STONE),
        box("Backstop", 4.35, 2.6, 0.5, 10.4, STONE),
        car(2.7),
    ])
    ev = []
    f = stroke(ev, FIRST_STROKE_FRAME, [(-3.2, 3.4), (1.0, 0.9)])
    tap(ev, f + TAP_GAP, (-2.0, 6.0))
    return scene, ev


def arc(cx, cy, radius, start_deg, end_deg, legs=4):
    import math
    return [(round(cx + radius * math.cos(math.radians(start_deg + (end_deg - start_deg) * i / legs)), 3),
             round(cy + radius * math.sin(math.radians(start_deg + (end_deg - start_deg) * i / legs)), 3))
            for i in range(legs + 1)]


@level("Ball_2")
def ball_2():
    # A plank under the emitter tips the stream onto the spikes: turn it the other way before the tap.
    scene = ball_level(1, [
        emitter(0.0, 6.0),
        paddle("Paddle", 0.0, 2.6, 3.4, angle=-20),
        spikes("Spikes", 2.3, -5.75, 4.4),
        box("Backstop", -4.2, 1.0, 0.5, 7.2, STONE),
        car(-2.75),
    ], rotating=True)
    ev = []
    f = drag(ev, FIRST_STROKE_FRAME, arc(0.0, 2.6, 1.3, 162, 220))
    tap(ev, f + TAP_GAP, (0.0, 6.0))
    return scene, ev


@level("Ball_3")
def ball_3():
    # Spikes line the floor under the emitter and a spiked beam hangs in the middle: a ramp that passes
    # above the beam carries the balls to the car.
    scene = ball_level(1, [
        emitter(1.9, 6.0),
        spikes("Floor Spikes", 2.0, -5.75, 5.0),
        spikes("Beam", 0.5, 0.6, 2.2),
        box("Backstop", -4.35, 1.0, 0.5, 7.2, STONE),
        car(-2.6),
    ])
    ev = []
    f = stroke(ev, FIRST_STROKE_FRAME, [(3.1, 3.7), (-0.7, 2.1)])
    tap(ev, f + TAP_GAP, (1.9, 6.0))
    return scene, ev


@level("Ball_4")
def ball_4():
    # The plank tips the stream left onto spikes, the car waits on the right: turn the plank, then draw
    # the ramp that carries the stream over the floor's spikes to the car.
    scene = ball_level(1, [
        emitter(-0.6, 6.0),
        paddle("Paddle", -0.6, 2.8, 3.0, angle=20),
        spikes("Floor Spikes", -1.2, -5.75, 6.6),
        box("Backstop", 4.2, 1.0, 0.5, 7.2, STONE),
        car(2.75),
    ], rotating=True)
    ev = []
    f = drag(ev, FIRST_STROKE_FRAME, arc(-0.6, 2.8, 1.2, 18, -35))
    f = stroke(ev, f + 20, [(0.6, 1.0), (2.6, 0.2)])
    tap(ev, f + TAP_GAP, (-0.6, 6.0))
    return scene, ev
