#!/usr/bin/env python3
"""Writes the actors' templates under content/templates/actors/ (eggs, props, ropes, ragdolls, targets).

The eggs are built from primitives: a shell (the egg mesh), a face with eyes and a mouth that animate,
a crack line shown at the first hit, fragment bodies that fly apart at the break, blood and a splash,
and a hat place (a sprite renderer that stays off until a hat is handed over). Run it again after a
change; it always writes the same files. Usage: make_actor_templates.py [CONTENT_DIR].
"""
import json
import math
import os
import sys

SHELL = [0.98, 0.95, 0.86, 1]
GOOD_SHELL = [0.55, 0.85, 1.0, 1]
WHITE = [1, 1, 1, 1]
PUPIL = [0.08, 0.08, 0.1, 1]
MOUTH = [0.55, 0.1, 0.12, 1]
CRACK = [0.3, 0.2, 0.12, 1]
YOLK = [1.0, 0.78, 0.1, 1]


def mesh(name, primitive, color, position=(0, 0, 0), scale=(1, 1, 1), active=True, rotation=None):
    t = {"position": list(position), "scale": list(scale)}
    if rotation:
        t["rotation"] = list(rotation)
    o = {"name": name, "transform": t,
         "components": [{"type": "MeshRenderer", "fields": {"mesh": primitive, "color": color}}]}
    if not active:
        o["active"] = False
    return o


def key(time, value, tangent=0.0):
    return {"time": time, "value": value, "inTangent": tangent, "outTangent": tangent}


def track(prop, keys):
    return {"property": prop, "curve": {"keys": keys}}


def state(name, length, tracks, events=(), loop=False):
    return {"name": name, "length": length, "loop": loop, "tracks": tracks,
            "events": [{"time": t, "functionName": f} for t, f in events]}


def eyes(prefix, white_scale, pupil_scale, spread, y, z):
    out = []
    for side, x in (("L", -spread), ("R", spread)):
        out.append({
            "name": prefix + side,
            "transform": {"position": [x, y, z]},
            "children": [
                mesh("White", "Sphere", WHITE, scale=(white_scale, white_scale, white_scale * 0.6)),
                mesh("Pupil", "Sphere", PUPIL, position=(0, -0.01, -white_scale * 0.3),
                     scale=(pupil_scale, pupil_scale, pupil_scale * 0.5)),
            ],
        })
    return out


def face(index, spread, pupil, mouth_width, brow_tilt):
    mouth_width *= 1.25
    # The face object is the eyes' group: its animator blinks (scale y) and glances (position x); the
    # mouth keeps an animator of its own.
    blink = state("Morg", 0.18, [track("ScaleY", [key(0, 1), key(0.09, 0.1), key(0.18, 1)])],
                  [(0.18, "OnAnimMorgOver")])
    glance_l = state("ZrachL", 0.9, [track("PositionX", [key(0, 0), key(0.2, -0.05), key(0.7, -0.05), key(0.9, 0)])],
                     [(0.9, "OnAnimZrachOver")])
    glance_r = state("ZrachR", 0.9, [track("PositionX", [key(0, 0), key(0.2, 0.05), key(0.7, 0.05), key(0.9, 0)])],
                     [(0.9, "OnAnimZrachOver")])
    cry = state("Voice_1", 0.8, [track("ScaleY", [key(0, 0.05), key(0.15, 0.13), key(0.6, 0.12), key(0.8, 0.05)]),
                                 track("ScaleX", [key(0, mouth_width), key(0.15, mouth_width * 0.7),
                                                  key(0.8, mouth_width)])])
    laugh = state("Laugh_1", 1.0, [track("ScaleX", [key(0, mouth_width), key(0.15, mouth_width * 1.5),
                                                    key(0.85, mouth_width * 1.5), key(1.0, mouth_width)]),
                                   track("ScaleY", [key(0, 0.05), key(0.1, 0.1), key(0.2, 0.06), key(0.3, 0.1),
                                                    key(0.4, 0.06), key(1.0, 0.05)])])
    brows = []
    for side, x in (("L", -spread), ("R", spread)):
        tilt = brow_tilt if side == "L" else -brow_tilt
        brows.append(mesh("Brow" + side, "Cube", PUPIL, position=(x, 0.13, -0.06),
                          scale=(0.14, 0.025, 0.02), rotation=(0, 0, tilt)))
    face_obj = {
        "name": "Face_%d" % index,
        "active": index == 0,
        "transform": {"position": [0, 0.08, -0.36]},
        "components": [
            {"type": "EggFace", "fields": {"PauseMorg": [1.5, 3.5], "MouthAnimator": "Visual/Mouth_%d" % index}},
            {"type": "Animator", "fields": {"states": [blink, glance_l, glance_r]}},
        ],
        "children": eyes("Eye", 0.2, pupil, spread, 0, 0) + brows,
    }
    mouth_obj = {
        "name": "Mouth_%d" % index,
        "active": index == 0,
        "transform": {"position": [0, -0.16, -0.4], "scale": [mouth_width, 0.06, 0.05]},
        "components": [
            {"type": "MeshRenderer", "fields": {"mesh": "Sphere", "color": MOUTH}},
            {"type": "Animator", "fields": {"states": [cry, laugh]}},
        ],
    }
    return face_obj, mouth_obj


FRAGMENTS_Z = 0.3


def fragments(color, count=7):
    out = []
    import math
    for i in range(count):
        a = 2 * math.pi * i / count
        # Spaced on a ring so that no two start inside each other, and held to a plane of their own just
        # behind the lines' (lines reach 0.125 from it; props and the ground reach 0.6): they rest on the
        # ground and the props but never wedge under a line, which would keep it rocking and the level from
        # settling.
        x, y = 0.3 * math.cos(a), 0.02 + 0.36 * math.sin(a)
        piece = mesh("Piece_%d" % i, "Sphere", color, position=(round(x, 3), round(y, 3), FRAGMENTS_Z),
                     scale=(0.26, 0.2, 0.1), rotation=(0, 0, round(math.degrees(a), 1)), active=False)
        piece["components"] += [
            {"type": "BoxCollider", "fields": {"size": [0.7, 0.7, 0.7]}},
            # On the picture's plane, as lines are, and spinning no faster than the cap inside the step: a
            # light piece thrown with a tumble would otherwise be flung through a line or the ground.
            {"type": "Rigidbody", "fields": {"mass": 0.05, "angularDrag": 0.5, "constraints": PLANE_BODY,
                                             "capSpinInStep": True}},
            # Flying shell never cracks or breaks another egg.
            {"type": "MarkerDontSmashEgg"},
        ]
        out.append(piece)
    yolk = mesh("Yolk", "Sphere", YOLK, position=(0, -0.02, FRAGMENTS_Z), scale=(0.2, 0.16, 0.16), active=False)
    yolk["components"] += [
        {"type": "SphereCollider", "fields": {"radius": 0.4}},
        {"type": "Rigidbody", "fields": {"mass": 0.08, "constraints": PLANE_BODY, "capSpinInStep": True}},
        {"type": "MarkerDontSmashEgg"},
    ]
    out.append(yolk)
    return out


def particles(name, color, count, speed, size, lifetime, gravity, seed):
    return {
        "name": name,
        "components": [{"type": "ParticleSystem", "fields": {
            "duration": 0.5, "loop": False, "startLifetime": lifetime, "startSpeed": speed, "startSize": size,
            "startColor": color, "gravityModifier": gravity, "playOnAwake": False, "burstCount": count,
            "shapeRadius": 0.2, "randomSeed": seed}}],
    }


def crack():
    points = [[-0.3, 0.25, -0.39], [-0.12, 0.1, -0.41], [-0.18, -0.02, -0.41], [0.02, -0.1, -0.41],
              [-0.02, -0.22, -0.4], [0.2, -0.3, -0.36]]
    return {
        "name": "Crack", "active": False,
        "components": [{"type": "LineRenderer", "fields": {
            "positions": points, "useWorldSpace": False, "startWidth": 0.04, "endWidth": 0.02,
            "startColor": CRACK, "endColor": CRACK}}],
    }


def hat():
    return {
        "name": "Hat", "transform": {"position": [0, 0.62, -0.05]},
        "components": [{"type": "SpriteRenderer", "enabled": False, "fields": {"size": [0.6, 0.4]}}],
    }


def smash_system(impuls, crack_image="Visual/Crack"):
    return {
        "name": "SmashSystem",
        "components": [{"type": "EggSmashSystem", "fields": {
            "FragmentsContainer": "Fragments", "RootContainer": "", "ExplosionPos": "ExplosionPos",
            "SmashDelay": 0.1, "SmashImpuls": impuls, "BloodFlowing": "Blood",
            "SmashEffects": ["Splash"], "CrackImage": crack_image, "Rigidbody": ""}}],
    }


def target_egg():
    faces = [face(0, 0.13, 0.09, 0.16, 12), face(1, 0.12, 0.1, 0.2, -10), face(2, 0.14, 0.08, 0.14, 20)]
    visual = [mesh("Shell", "Egg", SHELL), crack(), hat()]
    for f, m in faces:
        visual += [f, m]
    blood = particles("Blood", [0.85, 0.08, 0.1, 1], 30, 2.5, 0.11, 1.4, 0.6, 7)
    blood["components"].append({"type": "EggBlood"})
    return {
        "name": "Egg",
        "layer": "Egg",
        "components": [
            {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.0}},
            {"type": "Rigidbody", "fields": {"mass": 0.5, "angularDrag": 0.2, "constraints": PLANE_BODY}},
            {"type": "Egg", "fields": {
                "Faces": ["Visual/Face_0", "Visual/Face_1", "Visual/Face_2"], "HatSprite": "Visual/Hat"}},
        ],
        "children": [
            {"name": "Visual", "children": visual},
            {"name": "Fragments", "children": fragments(SHELL)},
            {"name": "ExplosionPos", "transform": {"position": [0, -0.35, 0.05]}},
            blood,
            particles("Splash", [1.0, 0.95, 0.7, 1], 24, 4.0, 0.12, 0.6, 0.8, 11),
            smash_system(100000),
            {"name": "Swing", "components": [{"type": "SideToSideSwinging"}, {"type": "EggRotationControl"}]},
        ],
    }


def good_egg():
    look = [state("LookL", 1.0, [track("PositionX", [key(0, 0), key(0.2, -0.04), key(0.8, -0.04), key(1.0, 0)])]),
            state("LookR", 1.0, [track("PositionX", [key(0, 0), key(0.2, 0.04), key(0.8, 0.04), key(1.0, 0)])]),
            state("LookUp", 1.0, [track("PositionY", [key(0, 0), key(0.2, 0.03), key(0.8, 0.03), key(1.0, 0)])])]
    wink = [state("Wink", 0.2, [track("ScaleY", [key(0, 1), key(0.1, 0.1), key(0.2, 1)])])]
    laugh = [state("Laugh", 1.0, [track("ScaleY", [key(0, 1), key(0.15, 1.12), key(0.3, 0.95), key(0.45, 1.1),
                                                    key(0.6, 0.97), key(1.0, 1)])])]
    eye_objs = eyes("Eye", 0.2, 0.09, 0.13, 0, 0)
    for e in eye_objs:
        e["components"] = [{"type": "Animator", "fields": {"states": wink}}]
    # A smile: a line bent upwards at both ends.
    smile = {"name": "Smile", "transform": {"position": [0, -0.2, -0.06]},
             "components": [{"type": "LineRenderer", "fields": {
                 "positions": [[-0.13, 0.05, 0], [-0.07, -0.01, 0], [0, -0.03, 0], [0.07, -0.01, 0], [0.13, 0.05, 0]],
                 "useWorldSpace": False, "startWidth": 0.035, "endWidth": 0.035,
                 "startColor": MOUTH, "endColor": MOUTH}}]}
    cheeks = [mesh("Cheek" + s, "Sphere", [1.0, 0.55, 0.6, 1], position=(x, -0.12, -0.04), scale=(0.08, 0.05, 0.02))
              for s, x in (("L", -0.2), ("R", 0.2))]
    face_obj = {
        "name": "Face", "transform": {"position": [0, 0.08, -0.36]},
        "components": [
            {"type": "GoodEggAnimationController", "fields": {
                "EyesAnim": "Visual/Face/Eyes", "LookDelay": [1.5, 3.5], "LookAnimList": ["LookL", "LookR", "LookUp"]}},
            {"type": "Animator", "fields": {"states": laugh}},
            {"type": "GoodEggEyesAnimatorController", "fields": {
                "LeftEyeAnim": "Visual/Face/Eyes/EyeL", "RightEyeAnim": "Visual/Face/Eyes/EyeR", "WinkDelay": [2.5, 5]}},
        ],
        "children": [
            {"name": "Eyes", "components": [{"type": "Animator", "fields": {"states": look}}], "children": eye_objs},
            smile,
        ] + cheeks,
    }
    return {
        "name": "EggGood",
        "layer": "Egg",
        "components": [
            {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.0}},
            {"type": "Rigidbody", "fields": {"mass": 0.5, "angularDrag": 0.2, "constraints": PLANE_BODY}},
            {"type": "EggGood", "fields": {"SmehSounds": ["Smeh_1", "Smeh_2", "Smeh_3"]}},
        ],
        "children": [
            {"name": "Visual", "children": [mesh("Shell", "Egg", GOOD_SHELL), face_obj]},
            {"name": "Fragments", "children": fragments(GOOD_SHELL)},
            {"name": "ExplosionPos", "transform": {"position": [0, -0.35, 0.05]}},
            particles("Blood", [1.0, 0.8, 0.15, 1], 30, 2.0, 0.15, 1.2, 0.6, 5),
            particles("Splash", [1.0, 1.0, 1.0, 1], 20, 3.5, 0.1, 0.5, 0.8, 13),
            smash_system(100, None),
            {"name": "Upright", "components": [{"type": "EggRotationControl"}]},
        ],
    }


def prop(name, primitive, color, scale, collider, mass=None, extra=(), material=None):
    """A prop on the levels' Solid layer (strokes are not drawn through it); with a material, drawn in the
    level art's texture of that name (tools/levels/make_level_art.py) instead of the flat colour."""
    comps = [collider]
    if mass is not None:
        comps.append({"type": "Rigidbody", "fields": {"mass": mass}})
    look = {"mesh": primitive, "color": color}
    if material:
        look = {"mesh": primitive, "material": "presets/materials/Levels/" + material, "color": [1, 1, 1, 1]}
    comps.append({"type": "MeshRenderer", "fields": look})
    comps += list(extra)
    return {"name": name, "layer": "Solid", "transform": {"scale": list(scale)}, "components": comps}


BOX = {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}


def props():
    return {
        # Static scenery.
        "Ground": prop("Ground", "Cube", [0.36, 0.62, 0.32, 1], (12, 1, 3), BOX),
        "Platform": prop("Platform", "Cube", [0.55, 0.42, 0.3, 1], (3, 0.4, 2), BOX, material="Wood_8x1"),
        "Wall": prop("Wall", "Cube", [0.5, 0.5, 0.56, 1], (0.4, 3, 2), BOX, material="Stone_1x8"),
        # Loose props, put to sleep at the level start by the dynamic-object controller.
        "WoodBox": prop("WoodBox", "Cube", [0.82, 0.58, 0.32, 1], (0.8, 0.8, 0.8), BOX, 1.0,
                        [{"type": "WoodObject"}], material="Wood_1x1"),
        "MetalBox": prop("MetalBox", "Cube", [0.6, 0.64, 0.7, 1], (0.8, 0.8, 0.8), BOX, 4.0,
                         [{"type": "MetallObject"}], material="Metal_1x1"),
        "Plank": prop("Plank", "Cube", [0.78, 0.55, 0.3, 1], (3, 0.2, 0.8), BOX, 1.0, [{"type": "WoodObject"}],
                      material="Wood_8x1"),
        "Ball": prop("Ball", "Sphere", [0.9, 0.3, 0.25, 1], (0.8, 0.8, 0.8),
                     {"type": "SphereCollider", "fields": {"radius": 0.5}}, 1.0, [{"type": "WoodObject"}]),
    }


# Layers of the level props: a glass fragment ends on 13 (taken targets, no longer a target).
LINE_LAYER = 8
EGG_LAYER = 9
SOLID_LAYER = 10


def glass():
    """A pane that a hard enough hit shatters into twelve convex pieces (the mesh splitter). Held still in
    the level's plane until it breaks; its fragments fall freely and push the bodies near it (lines, eggs,
    loose props) a little."""
    return {
        "name": "Glass",
        "layer": "Solid",
        "transform": {"scale": [2.0, 0.25, 1.2]},
        "components": [
            BOX,
            {"type": "Rigidbody", "fields": {"mass": 1.0, "isKinematic": True, "constraints": 56}},
            {"type": "MeshRenderer", "fields": {"mesh": "Cube", "material": "presets/materials/Levels/Glass_8x1",
                                                "color": [1, 1, 1, 0.8]}},
            {"type": "MeshSplitter", "fields": {"pieces": 12, "seed": 1}},
            {"type": "GlassObjects", "fields": {
                "_allowCollision": True, "breakImpuls": 3.0, "breakVelocity": 1000.0, "cooldownTime": 0.5,
                "PowerFragments": 2.0,
                "FragmentImpulsMask": (1 << LINE_LAYER) | (1 << EGG_LAYER) | (1 << SOLID_LAYER)}},
        ],
    }


def fan():
    """A fan on a stone foot, blowing along its -x (to the left as placed) through its wind zone while on;
    a tap on its button switches it. Off at the start."""
    return {
        "name": "Fan",
        "components": [{"type": "Fan", "fields": {
            "ButtonStart": "Button", "MouseTrigger": "Button", "WindTrigger": "Wind", "Force": 60.0,
            "MatOff": [0.55, 0.55, 0.6, 1], "MatOn": [0.3, 0.9, 0.4, 1]}}],
        "children": [
            {"name": "Housing", "layer": "Solid", "transform": {"scale": [0.5, 1.4, 1.2]},
             "components": [BOX, {"type": "MeshRenderer", "fields": {
                 "mesh": "Cube", "material": "presets/materials/Levels/Metal_1x2", "color": [1, 1, 1, 1]}}]},
            {"name": "Blades", "transform": {"position": [-0.3, 0, -0.1], "scale": [0.12, 1.2, 0.3]},
             "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": [0.35, 0.38, 0.45, 1]}}]},
            # The switch: a button on the housing's top.
            {"name": "Button", "layer": "Solid", "transform": {"position": [0, 0.95, 0], "scale": [0.6, 0.5, 0.6]},
             "components": [BOX, {"type": "MeshRenderer", "fields": {"mesh": "Sphere", "color": [0.55, 0.55, 0.6, 1]}},
                            {"type": "MouseTrigger"}]},
            {"name": "Wind", "active": False, "layer": "Ignore Raycast",
             "transform": {"position": [-3.0, 0, 0], "scale": [5.5, 1.6, 2]},
             "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1], "isTrigger": True}}]},
        ],
    }


def gear():
    """A gear wheel that catches whatever body touches it: the body becomes part of the gear and stays
    where it touched."""
    return {
        "name": "Gear",
        "layer": "Solid",
        "transform": {"scale": [1.4, 1.4, 1.2]},
        "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.5}},
            {"type": "SphereCollider", "fields": {"radius": 0.62, "isTrigger": True}},
            {"type": "Rigidbody", "fields": {"mass": 5.0, "isKinematic": True, "constraints": 56}},
            {"type": "Gear", "fields": {"Images": "Images", "ChangePosOnStart": False}},
            # Gears side by side never catch each other.
            {"type": "GearChangeParentIgnor"},
        ],
        "children": [
            {"name": "Images", "children": [
                {"name": "Wheel", "transform": {"scale": [1, 1, 0.5]},
                 "components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere", "color": [0.62, 0.6, 0.55, 1]}}]},
                {"name": "Hub", "transform": {"position": [0, 0, -0.3], "scale": [0.3, 0.3, 0.2]},
                 "components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere", "color": [0.3, 0.3, 0.33, 1]}}]},
            ] + [
                {"name": "Tooth %d" % (i + 1),
                 "transform": {"position": [round(0.55 * math.cos(i * math.pi / 4), 4),
                                            round(0.55 * math.sin(i * math.pi / 4), 4), 0],
                               "rotation": [0, 0, i * 45], "scale": [0.22, 0.16, 0.4]},
                 "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": [0.5, 0.48, 0.44, 1]}}]}
                for i in range(8)
            ]},
        ],
    }


def port():
    """A door on a spring hinge at its left end, locked shut (level, kinematic) until something calls its
    "Activate": then it swings down and settles when it reaches its stop below the hinge."""
    return {
        "name": "Port",
        "children": [
            {"name": "Door", "layer": "Solid", "transform": {"position": [1.0, 0, 0], "scale": [2.0, 0.3, 1.2]},
             "components": [
                 BOX,
                 {"type": "Rigidbody", "fields": {"mass": 6.0, "isKinematic": True, "constraints": 56}},
                 {"type": "HingeJoint", "fields": {"anchor": [-0.5, 0, 0], "axis": [0, 0, 1], "useSpring": True,
                                                   "spring": {"spring": 5.0, "damper": 1.0, "targetPosition": -90}}},
                 {"type": "MeshRenderer", "fields": {"mesh": "Cube", "material": "presets/materials/Levels/Metal_8x1",
                                                     "color": [1, 1, 1, 1]}},
                 {"type": "Port", "fields": {"PhysicTrigger": "Stop", "myMeshRenderer": "Door/Look", "Lock": "Lock",
                                             "OpenImpuls": 300.0}},
             ],
             "children": [{"name": "Look", "transform": {"position": [0, 0, -0.52], "scale": [0.96, 0.6, 0.02]},
                           "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube",
                                                                              "color": [0.75, 0.35, 0.3, 1]}}]}]},
            {"name": "Lock", "transform": {"position": [1.8, 0, -0.7], "scale": [0.35, 0.45, 0.2]},
             "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": [0.95, 0.78, 0.2, 1]}}]},
            {"name": "Stop", "layer": "Ignore Raycast", "transform": {"position": [0, -1.6, 0], "scale": [0.6, 0.8, 1.2]},
             "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1], "isTrigger": True}},
                            {"type": "PhysicTrigger"}]},
        ],
    }


def bubble():
    """The pooled ball of the ball levels: small, light, kept in the level's plane; the emitter tints it."""
    return {
        "name": "Bubble",
        "transform": {"scale": [0.34, 0.34, 0.34]},
        "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.5}},
            {"type": "Rigidbody", "fields": {"mass": 0.1, "constraints": 56}},
            {"type": "MeshRenderer", "fields": {"mesh": "Sphere", "color": [1, 1, 1, 1]}},
            {"type": "BubbleItem"},
            {"type": "ZilPoolable"},
        ],
    }


def moving_platform():
    return {
        "name": "MovingPlatform",
        "children": [
            {"name": "Body", "layer": "Solid", "transform": {"scale": [2.5, 0.35, 2]},
             "components": [
                 BOX,
                 {"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 5}},
                 {"type": "MeshRenderer", "fields": {"mesh": "Cube", "material": "presets/materials/Levels/Metal_8x1",
                                                     "color": [1, 1, 1, 1]}},
                 {"type": "MoveRigidbody", "fields": {
                     "Body": "Body", "Targets": ["PointA", "PointB"], "DurationMove": 1.5, "StartDurationMove": 0.75,
                     "EdgesDelay": 0.3, "Loop": True,
                     # A looping platform never rests: a missed line must not wait the full time limit.
                     "IgnorTestSpeed": True}},
             ]},
            {"name": "PointA", "transform": {"position": [-2, 0, 0]}},
            {"name": "PointB", "transform": {"position": [2, 0, 0]}},
        ],
    }


# Ropes, ragdolls and pendulums. Bodies keep to the picture's plane (constraints 56: no z move, no turn
# about x or y), as the level's other bodies do.
ROPE = [0.45, 0.3, 0.18, 1]
SKIN = [1.0, 0.8, 0.62, 1]
SHIRT = [0.25, 0.5, 0.9, 1]
TROUSERS = [0.2, 0.24, 0.35, 1]
GOLD = [1.0, 0.8, 0.15, 1]
METAL = [0.45, 0.47, 0.52, 1]
PLANE_BODY = 56


def rope_segment(name="RopeSegment", break_force=None):
    # The head end is the object's origin; the segment hangs 0.3 below it. Its hinge holds the head to the
    # tail of the segment above (or to what the rope hangs from); a frail rope's hinges tear above
    # break_force newtons.
    hinge = {"axis": [0, 0, 1], "useLimits": True, "limits": {"min": -70, "max": 70}}
    if break_force is not None:
        hinge["breakForce"] = break_force
    return {
        "name": name,
        "components": [
            {"type": "Rigidbody", "fields": {"mass": 1.0, "constraints": PLANE_BODY, "angularDrag": 0.5}},
            {"type": "HingeJoint", "fields": hinge},
            {"type": "Segment", "fields": {"Face": "Face", "Ass": "Ass", "PreAss": "PreAss", "Body": "Body"}},
        ],
        "children": [
            {"name": "Face"},
            {"name": "PreAss", "transform": {"position": [0, -0.24, 0]}},
            {"name": "Ass", "transform": {"position": [0, -0.3, 0]}},
            {"name": "Body", "transform": {"position": [0, -0.15, 0], "scale": [0.1, 0.3, 0.1]},
             "components": [BOX, {"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": ROPE}}]},
        ],
    }


def limb(name, position, scale, color, joint=None, sphere=False):
    collider = {"type": "SphereCollider", "fields": {"radius": 0.5}} if sphere else BOX
    comps = [collider,
             {"type": "Rigidbody", "fields": {"mass": 1.0, "constraints": PLANE_BODY, "angularDrag": 0.3}},
             {"type": "MeshRenderer", "fields": {"mesh": "Sphere" if sphere else "Capsule" if name != "Torso"
                                                 else "Cube", "color": color}},
             {"type": "PartRagdoll"}]
    if joint:
        comps.append({"type": "CharacterJoint", "fields": joint})
    return {"name": name, "transform": {"position": list(position), "scale": list(scale)}, "components": comps}


def limb_joint(prefix, anchor, swing, twist=10):
    # The limb's own axis is its length (local y); it swings about z, the picture's normal.
    return {"connectedBody": prefix + "Torso", "anchor": list(anchor), "axis": [0, 1, 0], "swingAxis": [0, 0, 1],
            "lowTwistLimit": -twist, "highTwistLimit": twist, "swing1Limit": swing, "swing2Limit": 10}


def ragdoll(prefix=""):
    # A figure 1.9 high, its torso at the origin: head, two arms from the shoulders, two legs from the hips.
    # prefix: the ragdoll's path inside the template that holds it (references are from the template root).
    return {
        "name": "Ragdoll",
        "components": [{"type": "Ragdoll", "fields": {"Mass": 1.0, "Blood": prefix + "Torso/Blood",
                                                      "Blood2": prefix + "Torso/Blood2"}}],
        "children": [
            # The blood rides on the torso, so it shows where the figure is hurt.
            dict(limb("Torso", (0, 0, 0), (0.5, 0.7, 0.3), SHIRT), children=[
                dict(particles("Blood", [0.75, 0.05, 0.08, 1], 30, 3.0, 0.12, 0.8, 1.0, 11), active=False),
                dict(particles("Blood2", [0.55, 0.02, 0.05, 1], 18, 2.0, 0.2, 1.0, 1.0, 12), active=False),
            ]),
            limb("Head", (0, 0.58, 0), (0.42, 0.42, 0.42), SKIN, limb_joint(prefix, (0, -0.6, 0), 30), sphere=True),
            limb("Arm Left", (-0.36, 0.05, 0), (0.16, 0.6, 0.16), SKIN, limb_joint(prefix, (0, 0.5, 0), 120)),
            limb("Arm Right", (0.36, 0.05, 0), (0.16, 0.6, 0.16), SKIN, limb_joint(prefix, (0, 0.5, 0), 120)),
            limb("Leg Left", (-0.13, -0.72, 0), (0.2, 0.7, 0.2), TROUSERS, limb_joint(prefix, (0, 0.5, 0), 60)),
            limb("Leg Right", (0.13, -0.72, 0), (0.2, 0.7, 0.2), TROUSERS, limb_joint(prefix, (0, 0.5, 0), 60)),
        ],
    }


def pendulum_ragdoll():
    # A ragdoll hanging by its torso 2.2 below a kinematic axis; the axis joint may break (level data),
    # which fails the level. The cable is drawn as a line between the two.
    rd = ragdoll("Ragdoll/")
    rd["transform"] = {"position": [0, -2.2, 0]}
    # Swung by its axis, the figure smashes an egg at any touch.
    for part in rd["children"]:
        if any(c["type"] == "PartRagdoll" for c in part.get("components", [])):
            part["components"].append({"type": "MarkerNeedSmashEgg"})
    return {
        "name": "PendulumRagroll",
        "components": [
            {"type": "PendulumRagroll", "fields": {"Ragdoll": "Ragdoll", "Axis": "Axis", "Cabel": "Cabel"}},
            {"type": "PositionWithoutChildren"},
        ],
        "children": [
            {"name": "Axis", "transform": {"scale": [0.3, 0.3, 0.3]},
             "components": [
                 {"type": "SphereCollider", "fields": {"radius": 0.5, "isTrigger": True}},
                 {"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 5}},
                 {"type": "MeshRenderer", "fields": {"mesh": "Sphere", "color": METAL}},
                 {"type": "HingeJoint", "fields": {"axis": [0, 0, 1], "connectedBody": "Ragdoll/Torso",
                                                   "anchor": [0, 0, 0]}},
                 {"type": "RendulumAxis", "fields": {"PendulumRagroll": ""}},
             ]},
            {"name": "Cabel",
             "components": [
                 {"type": "LineRenderer", "fields": {"startWidth": 0.07, "endWidth": 0.07, "startColor": ROPE,
                                                     "endColor": ROPE}},
                 {"type": "CableLine", "fields": {"From": "Axis", "To": "Ragdoll/Torso"}},
             ]},
            rd,
        ],
    }


def rope_pendulum():
    # A stone weight on a rope of 8 segments (2.4 long) below a kinematic axis; the rope is drawn as one line.
    # The segments grow heavier upwards, each carrying those below, so the chain does not stretch.
    return {
        "name": "Pendulum",
        "components": [{"type": "Pendulum", "fields": {
            "Rope": "Rope", "Core": "Core", "Axis": "Axis", "Surface": "Surface", "CoreMass": 3.0,
            "StartSegmentMass": 1.0, "AddSegmentMass": 0.5}}],
        "children": [
            {"name": "Axis", "transform": {"scale": [0.3, 0.3, 0.3]},
             "components": [
                 {"type": "SphereCollider", "fields": {"radius": 0.5}},
                 {"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 5}},
                 {"type": "MeshRenderer", "fields": {"mesh": "Sphere", "color": METAL}},
             ]},
            {"name": "Rope",
             "components": [
                 {"type": "Rope", "fields": {"PrefabSegment": "templates/actors/ragdolls/RopeSegment", "Lenght": 8}},
                 {"type": "LineRenderer", "fields": {"startWidth": 0.09, "endWidth": 0.09, "startColor": ROPE,
                                                     "endColor": ROPE}},
             ]},
            {"name": "Core", "transform": {"position": [0, -2.8, 0], "scale": [0.9, 0.9, 0.9]},
             "components": [
                 {"type": "SphereCollider", "fields": {"radius": 0.5}},
                 {"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 3, "constraints": PLANE_BODY}},
                 {"type": "MeshRenderer", "fields": {"mesh": "Sphere", "color": [0.42, 0.44, 0.5, 1]}},
                 {"type": "MetallObject"},
                 {"type": "HingeJoint", "fields": {"axis": [0, 0, 1], "anchor": [0, 0.5, 0]}},
             ]},
            # Where the rope will hang, shown in the editor only.
            {"name": "Surface", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Quad",
                                                                               "color": [1, 1, 1, 0.2]}}]},
        ],
    }


def target_coin():
    # A gold coin standing in the picture's plane, held where it is until something takes or knocks it.
    return {
        "name": "TargetCoin",
        "transform": {"scale": [0.7, 0.7, 0.7]},
        "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.5}},
            {"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 0.3, "constraints": PLANE_BODY}},
            {"type": "TargetCoin", "fields": {"TakeEffect": "Sparkle"}},
        ],
        "children": [
            mesh("Face", "Cylinder", GOLD, scale=(1, 0.12, 1), rotation=(90, 0, 0)),
            mesh("Star", "Sphere", [1, 0.95, 0.6, 1], position=(0, 0, -0.08), scale=(0.35, 0.35, 0.05)),
            dict(particles("Sparkle", GOLD, 24, 2.5, 0.15, 0.6, 0.2, 21), active=False),
        ],
    }


def core_metall():
    """The catapult's metal core: a heavy ball kept in the level's plane, kinematic until the catapult lets it
    swing (its hinge is added at run time)."""
    return {
        "name": "CoreMetall",
        "layer": "Solid",
        "transform": {"scale": [0.9, 0.9, 0.9]},
        "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.5}},
            {"type": "Rigidbody", "fields": {"mass": 6, "isKinematic": True, "constraints": 56,
                                             "collisionDetectionMode": "ContinuousDynamic"}},
            {"type": "MeshRenderer", "fields": {"mesh": "Sphere", "color": [0.62, 0.66, 0.74, 1]}},
            {"type": "CoreMetall"},
        ],
        "children": [
            {"name": "Shine", "transform": {"position": [-0.18, 0.2, -0.42], "scale": [0.3, 0.3, 0.1]},
             "components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere", "color": [1, 1, 1, 0.7]}}]},
        ],
    }


def write(root, rel, obj):
    path = os.path.join(root, "templates", "actors", rel + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "content")
    write(root, "eggs/Egg", target_egg())
    write(root, "eggs/EggGood", good_egg())
    for name, obj in props().items():
        write(root, "props/" + name, obj)
    write(root, "props/Glass", glass())
    write(root, "props/Fan", fan())
    write(root, "props/Gear", gear())
    write(root, "props/Port", port())
    write(root, "movers/MovingPlatform", moving_platform())
    write(root, "balls/Bubble", bubble())
    write(root, "ragdolls/RopeSegment", rope_segment())
    write(root, "ragdolls/RopeSegmentFrail", rope_segment("RopeSegmentFrail", 800.0))
    write(root, "ragdolls/Ragdoll", ragdoll())
    write(root, "ragdolls/PendulumRagroll", pendulum_ragdoll())
    write(root, "ragdolls/Pendulum", rope_pendulum())
    write(root, "targets/TargetCoin", target_coin())
    write(root, "shooting/CoreMetall", core_metall())
    print("make_actor_templates: written under", os.path.join(root, "templates", "actors"))


if __name__ == "__main__":
    main()
