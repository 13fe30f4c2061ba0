#!/usr/bin/env python3
"""Writes the hazards' templates under content/templates/actors/hazards/: the fused bomb, the swelling mine,
the bee and the beehive, built from primitives so that a player knows each at a glance: a round black bomb
with a cap and a burning fuse, a spiked sea mine with a blinking light, a striped bee with beating wings, a
golden ringed hive hanging from a branch. Run it again after a change; it always writes the same files.
Usage: make_hazard_templates.py [CONTENT_DIR].
"""
import json
import math
import os
import sys

BLACK = [0.1, 0.1, 0.13, 1]
SHINE = [0.85, 0.88, 0.95, 1]
CAP = [0.55, 0.57, 0.62, 1]
FUSE = [0.55, 0.4, 0.22, 1]
MINE = [0.42, 0.16, 0.14, 1]
SPIKE = [0.3, 0.3, 0.34, 1]
SPIKE_TIP = [0.95, 0.8, 0.2, 1]
LAMP = [1.0, 0.2, 0.15, 1]
BEE = [1.0, 0.78, 0.1, 1]
WING = [0.92, 0.97, 1.0, 0.75]
HIVE = [0.9, 0.64, 0.2, 1]
HIVE_DARK = [0.72, 0.45, 0.14, 1]
BRANCH = [0.45, 0.3, 0.17, 1]


def mesh(name, primitive, color, position=(0, 0, 0), scale=(1, 1, 1), rotation=None, active=True):
    t = {"position": [round(v, 3) for v in position], "scale": [round(v, 3) for v in scale]}
    if rotation:
        t["rotation"] = [round(v, 2) for v in rotation]
    o = {"name": name, "transform": t,
         "components": [{"type": "MeshRenderer", "fields": {"mesh": primitive, "color": color}}]}
    if not active:
        o["active"] = False
    return o


def key(time, value):
    return {"time": time, "value": value, "inTangent": 0.0, "outTangent": 0.0}


def track(prop, keys):
    return {"property": prop, "curve": {"keys": keys}}


def state(name, length, tracks, events=(), loop=False):
    return {"name": name, "length": length, "loop": loop, "tracks": tracks,
            "events": [{"time": t, "functionName": f} for t, f in events]}


def particles(name, color, count, speed, size, lifetime, gravity, seed, loop=False, rate=0.0, radius=0.2,
              play_on_awake=False, duration=0.5, children=None, position=(0, 0, 0)):
    o = {
        "name": name,
        "transform": {"position": list(position)},
        "components": [{"type": "ParticleSystem", "fields": {
            "duration": duration, "loop": loop, "startLifetime": lifetime, "startSpeed": speed, "startSize": size,
            "startColor": color, "gravityModifier": gravity, "playOnAwake": play_on_awake, "burstCount": count,
            "rateOverTime": rate, "shapeRadius": radius, "randomSeed": seed, "maxParticles": 300}}],
    }
    if children:
        o["children"] = children
    return o


def explosion(name, play_on_awake, active=True):
    """A fireball: orange sparks, a yellow flash and grey smoke, played together."""
    fire = particles(name, [1.0, 0.55, 0.1, 1], 90, 7.0, 0.55, 0.55, 0.2, 21, radius=0.4,
                     play_on_awake=play_on_awake, children=[
                         particles("Flash", [1.0, 0.95, 0.55, 1], 30, 2.5, 1.3, 0.3, 0.0, 22, radius=0.3,
                                   play_on_awake=play_on_awake),
                         particles("Smoke", [0.35, 0.33, 0.32, 1], 40, 2.0, 0.9, 1.3, -0.15, 23, radius=0.6,
                                   play_on_awake=play_on_awake),
                     ], position=(0, 0, -0.6))
    if not active:
        fire["active"] = False
    return fire


def blast_area(name, diameter):
    """The blast radius: its x scale is the diameter; hidden once the level runs."""
    return {"name": name, "transform": {"position": [0, 0, 0.4], "scale": [diameter, diameter, 1]}}


def bomb():
    # The fuse curls up from the cap; its spark burns at the tip.
    fuse_points = [[0.22, 0.5, 0], [0.3, 0.66, 0], [0.42, 0.74, 0], [0.55, 0.72, 0]]
    visual = [
        mesh("Body", "Sphere", BLACK, scale=(1, 1, 1)),
        mesh("Shine", "Sphere", SHINE, position=(-0.2, 0.2, -0.4), scale=(0.2, 0.14, 0.08), rotation=(0, 0, 35)),
        mesh("Cap", "Cylinder", CAP, position=(0.17, 0.45, 0), scale=(0.28, 0.07, 0.28), rotation=(0, 0, -25)),
        {"name": "Cord", "components": [{"type": "LineRenderer", "fields": {
            "positions": fuse_points, "useWorldSpace": False, "startWidth": 0.07, "endWidth": 0.06,
            "startColor": FUSE, "endColor": FUSE}}]},
    ]
    return {
        "name": "Bomb",
        "layer": "Hazard",
        "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.5}},
            # Stays where it is placed (a touch of the wall it leans on must not light it); a level may free it.
            {"type": "Rigidbody", "fields": {"mass": 1.0, "angularDrag": 1.0, "constraints": 56, "isKinematic": True}},
            {"type": "BombSmash", "fields": {
                "BlastArea": "BlastArea", "Blast": "Blast", "Fuse": "Fuse", "ForceBlast": 1.2, "ForceTorque": 2.0}},
        ],
        "children": [
            {"name": "Visual", "children": visual},
            blast_area("BlastArea", 4.0),
            particles("Fuse", [1.0, 0.75, 0.2, 1], 0, 1.2, 0.16, 0.35, -0.2, 31, loop=True, rate=45,
                      radius=0.04, position=(0.56, 0.73, -0.1)),
            explosion("Blast", False),
        ],
    }


def mine():
    spikes = []
    for i in range(8):
        a = i * 45.0
        r = math.radians(a)
        x, y = -math.sin(r), math.cos(r)
        spikes.append(mesh("Spike_%d" % i, "Cylinder", SPIKE, position=(x * 0.5, y * 0.5, 0),
                           scale=(0.1, 0.12, 0.1), rotation=(0, 0, a)))
        spikes.append(mesh("Tip_%d" % i, "Sphere", SPIKE_TIP, position=(x * 0.64, y * 0.64, 0), scale=(0.12, 0.12, 0.12)))
    visual = [mesh("Body", "Sphere", MINE, scale=(0.9, 0.9, 0.9)),
              mesh("Band", "Cylinder", SPIKE, scale=(0.92, 0.04, 0.92))] + spikes
    lamp = mesh("Lamp", "Sphere", LAMP, position=(0, 0.1, -0.42), scale=(0.16, 0.16, 0.1))
    lamp["components"].append({"type": "Animator", "fields": {"defaultState": "Blink", "states": [
        state("Blink", 0.8, [track("Scale", [key(0, 1), key(0.4, 0.5), key(0.8, 1)])], loop=True)]}})
    visual.append(lamp)
    # The swell: the mine puffs up and shakes, then bursts at the clip's end.
    swell = state("Swell", 1.0, [
        track("Scale", [key(0, 1), key(0.3, 1.12), key(0.45, 1.05), key(0.7, 1.25), key(0.85, 1.18), key(1.0, 1.4)]),
        track("RotationZ", [key(0, 0), key(0.2, 6), key(0.4, -6), key(0.6, 8), key(0.8, -8), key(1.0, 0)]),
    ], [(1.0, "OnSweell")])
    return {
        "name": "Mine",
        "layer": "Hazard",
        "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.6}},
            {"type": "Animator", "fields": {"defaultState": "Swell", "states": [swell]}},
            {"type": "Bomb", "fields": {"Trigger": "Trigger", "Blast": "Blast", "LayerMask": ["Default", "Egg", "Solid", "Hazard"],
                                        "ForceBlast": 600, "ForceTorque": 5}},
        ],
        "children": [
            {"name": "Visual", "children": visual},
            # Its x scale is the burst radius.
            {"name": "Trigger", "transform": {"scale": [2.5, 2.5, 1]}},
            explosion("Blast", True, active=False),
        ],
    }


def bee():
    # Forward is +z: the bee faces its target, so the camera sees it from the side.
    body = [
        mesh("Body", "Sphere", BEE, scale=(0.26, 0.26, 0.38)),
        mesh("Stripe_1", "Cylinder", BLACK, position=(0, 0, 0.04), scale=(0.265, 0.025, 0.265), rotation=(90, 0, 0)),
        mesh("Stripe_2", "Cylinder", BLACK, position=(0, 0, -0.08), scale=(0.24, 0.025, 0.24), rotation=(90, 0, 0)),
        mesh("Head", "Sphere", BLACK, position=(0, 0.02, 0.2), scale=(0.17, 0.17, 0.15)),
        mesh("Eye", "Sphere", [1, 1, 1, 1], position=(0, 0.05, 0.25), scale=(0.07, 0.07, 0.05)),
        mesh("Sting", "Sphere", BLACK, position=(0, -0.02, -0.2), scale=(0.05, 0.05, 0.1)),
    ]
    flap = state("Fly", 0.12, [track("ScaleY", [key(0, 1), key(0.06, 0.25), key(0.12, 1)])], loop=True)
    wings = {
        "name": "Wings", "transform": {"position": [0, 0.14, 0]},
        "components": [{"type": "Animator", "fields": {"defaultState": "Fly", "states": [flap]}}],
        "children": [
            mesh("WingFront", "Sphere", WING, position=(0, 0.1, 0.06), scale=(0.1, 0.22, 0.16), rotation=(20, 0, 0)),
            mesh("WingBack", "Sphere", WING, position=(0, 0.08, -0.08), scale=(0.09, 0.18, 0.13), rotation=(-20, 0, 0)),
        ],
    }
    # A dead bee turns over and shrinks as it falls.
    die = state("HotDie", 0.6, [track("RotationZ", [key(0, 0), key(0.6, 180)]),
                                track("Scale", [key(0, 1), key(0.6, 0.8)])])
    return {
        "name": "Bee",
        "layer": "Bee",
        "tag": "Bee",
        "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.16}},
            {"type": "Rigidbody", "fields": {"mass": 0.1, "useGravity": False, "drag": 1.5, "angularDrag": 2.0, "collisionDetectionMode": "ContinuousDynamic",
                                             "constraints": 8}},
            {"type": "Animator", "fields": {"states": [die]}},
            {"type": "Bee", "fields": {"Impuls": 1.5, "ImpulsCollision": 2.5, "DelayAfterCollision": [10, 18],
                                       "MyCollider": ""}},
        ],
        "children": [{"name": "Visual", "children": body + [wings]}],
    }


def beehive():
    rings = []
    for i, (w, y) in enumerate([(0.7, 0.55), (1.05, 0.25), (1.2, -0.1), (1.0, -0.45), (0.6, -0.72)]):
        rings.append(mesh("Ring_%d" % i, "Sphere", HIVE if i % 2 == 0 else HIVE_DARK, position=(0, y, 0),
                          scale=(w, 0.42, 0.9)))
    visual = rings + [
        mesh("Hole", "Sphere", BLACK, position=(0, -0.3, -0.42), scale=(0.3, 0.22, 0.1)),
        mesh("Branch", "Cylinder", BRANCH, position=(0, 0.95, 0.1), scale=(0.16, 1.4, 0.16), rotation=(0, 0, 90)),
        mesh("Stalk", "Cylinder", BRANCH, position=(0, 0.8, 0), scale=(0.08, 0.1, 0.08)),
    ]
    prehome = {"name": "PreHome", "transform": {"position": [0, 2.0, 0]},
               "components": [{"type": "SphereCollider", "fields": {"radius": 0.7, "isTrigger": True}},
                              {"type": "BeePreHome", "fields": {"Home": "Home"}}]}
    return {
        "name": "Beehive",
        "layer": "Hazard",
        "components": [
            {"type": "CapsuleCollider", "fields": {"radius": 0.55, "height": 1.6}},
            {"type": "Beehive", "fields": {
                "BeePrefab": "templates/actors/hazards/Bee", "BeeCount": 8, "StartPosition": "Spawn/Start",
                "EndPosition": "Spawn/End", "PreHome": "PreHome", "Home": "Home", "EdgePos": "EdgePos",
                "NoBort": True, "RangeXPos": [-0.05, 0.05]}},
        ],
        "children": [
            {"name": "Visual", "children": visual},
            {"name": "Spawn", "children": [{"name": "Start", "transform": {"position": [-1.0, -1.15, 0]}},
                                           {"name": "End", "transform": {"position": [1.4, -1.15, 0]}}]},
            prehome,
            {"name": "Home", "transform": {"position": [0, -1.1, 0]}, "components": [{"type": "MarkerBeeHome"}]},
            {"name": "EdgePos", "transform": {"position": [-0.6, 0, 0]}},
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
    write(root, "hazards/Bomb", bomb())
    write(root, "hazards/Mine", mine())
    write(root, "hazards/Bee", bee())
    write(root, "hazards/Beehive", beehive())
    print("make_hazard_templates: written under", os.path.join(root, "templates", "actors", "hazards"))


if __name__ == "__main__":
    main()
