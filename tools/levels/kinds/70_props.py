"""Prop levels: a fan that the player switches with a tap, glass that shatters, a trapdoor port opened by a
switch, and gears that catch whatever touches them."""
from levelkit import *  # noqa: F401,F403
from hazardkit import shade  # noqa: F401

PROPS = "templates/actors/props/"


def fan(name, x, y, force=None):
    overrides = [{"path": "", "components": [{"type": "Fan", "fields": {"Force": force}}]}] if force else None
    return inst(PROPS + "Fan", name, (x, y, 0), overrides=overrides)


def glass(name, x, y, w, h=0.25, fields=None):
    overrides = [{"path": "", "components": [{"type": "GlassObjects", "fields": fields}]}] if fields else None
    return inst(PROPS + "Glass", name, (x, y, 0), scale=(w, h, 1.2), overrides=overrides)


def loose(template, name, x, y):
    # Kept in the level's plane like the level's other loose bodies.
    return inst(PROPS + template, name, (x, y, 0),
                overrides=[{"path": "", "components": [{"type": "Rigidbody", "fields": {"constraints": 56}}]}])


def glass_sounds():
    # The glass's sound goes through the level's dynamic-object controller.
    return obj("Dynamic", components=[{"type": "DynamicObjectController"}])


@level("Props_1")
def props_1():
    # A metal box waits in a stone tunnel beside a fan that is off; the tunnel ends in a chute over the
    # egg's glass roof. No line gets in: the idea is to switch the fan on and let the wind do it.
    scene = level_frame(1, [
        glass_sounds(),
        # The egg's room under its glass roof.
        box("Room Left", -4.0, -3.2, 0.3, 5.6, STONE),
        box("Room Right", -1.2, -4.5, 0.3, 3.0, STONE),
        egg("Egg", -2.1, -5.5),
        shade("Room", -2.6, -4.45, 2.5, 3.1),
        # The box may tumble to either side of the chute: a ramp on the left sends it on over the egg.
        box("Ramp", -3.35, -2.2, 1.4, 0.3, STONE, rotation=(0, 0, -35)),
        # A soft pane: the box lands on it from a short drop, and must break it on every machine.
        glass("Glass Roof", -2.6, -2.875, 2.5, fields={"breakImpuls": 1.0}),
        # The chute over it, closed on top, open to the tunnel on the right.
        box("Chute Right", -1.2, -0.8, 0.3, 4.0, STONE),
        box("Chute Roof", -1.05, 2.75, 6.2, 0.3, STONE),
        box("Chute Back", -4.0, 0.8, 0.3, 3.6, STONE),
        shade("Chute", -2.6, -0.4, 2.5, 6.0),
        shade("Tunnel", 0.6, 1.9, 3.4, 1.4),
        inst(PROPS + "Platform", "Tunnel Floor", (0.45, 1.0, 0), scale=(3.0, 0.4, 2.0)),
        loose("MetalBox", "Metal Box", 1.2, 1.6),
        box("Fan Stand", 2.6, -2.4, 0.6, 7.2, STONE),
        fan("Fan", 2.6, 1.9),
    ], scenery="Canyon")
    ev = []
    tap(ev, FIRST_STROKE_FRAME, (2.6, 2.85))
    return scene, ev


@level("Props_2")
def props_2():
    # A metal box rests on a locked trapdoor over the egg, all under a stone roof. The trapdoor's switch
    # lies at the bottom of a narrow well on the right: only a slim, upright line drops onto it.
    switch = box("Switch", 2.2, -5.8, 0.9, 0.4, "#D9A441")
    # A kinematic body, so the switch hears its contacts.
    switch["components"].append({"type": "Rigidbody", "fields": {"isKinematic": True, "constraints": 56}})
    switch["components"].append({"type": "CallOnContact", "fields": {"StartDelay": 0.5, "Calls": [
        {"target": "Stage/Trapdoor/Door", "component": "Port", "method": "Activate"}]}})
    scene = level_frame(1, [
        # The pit: the trapdoor swings down on its hinge clear of both walls.
        box("Pit Left", -3.5, -3.6, 0.3, 4.8, STONE),
        box("Pit Right", -0.9, -3.6, 0.3, 4.8, STONE),
        box("Roof", -2.2, -0.85, 2.9, 0.3, STONE),
        shade("Room", -2.2, -3.5, 2.3, 5.0),
        egg("Egg", -2.2, -5.5),
        inst(PROPS + "Port", "Trapdoor", (-3.2, -3.05, 0)),
        loose("MetalBox", "Metal Box", -2.0, -2.5),
        # The switch's well, with a neck only an upright line passes.
        box("Well Left", 1.5, -4.3, 0.3, 3.4, STONE),
        box("Well Right", 2.9, -4.3, 0.3, 3.4, STONE),
        box("Neck Left", 1.65, -2.5, 0.6, 0.3, STONE),
        box("Neck Right", 2.75, -2.5, 0.6, 0.3, STONE),
        shade("Shaft", 2.2, -4.3, 1.1, 3.4),
        switch,
    ], scenery="Forest")
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(2.2, -0.5), (2.2, -2.0)])
    return scene, ev


@level("Props_3")
def props_3():
    # The egg sits in a glass case; two gears hang over it and catch any line dropped from above. The
    # way in is low: a line drawn between the gears and the glass.
    scene = level_frame(2, [
        glass_sounds(),
        box("Case Left", 0.55, -5.1, 0.3, 1.8, STONE),
        box("Case Right", 3.05, -5.1, 0.3, 1.8, STONE),
        glass("Case Glass", 1.8, -4.075, 2.8),
        egg("Egg", 1.8, -5.5),
        shade("Case", 1.8, -5.1, 2.2, 1.8),
        inst(PROPS + "Gear", "Gear Left", (1.1, -2.2, 0)),
        inst(PROPS + "Gear", "Gear Right", (2.5, -2.2, 0)),
        box("Gear Arm", 1.8, -0.2, 0.25, 3.4, "#5A5F6B"),
        box("Gear Bar", 1.8, -1.6, 1.8, 0.2, "#5A5F6B"),
        # Wooden crates beside the case keep lines from rolling in from the side.
        loose("WoodBox", "Crate Left", -0.2, -5.6),
        loose("WoodBox", "Crate Right", 3.8, -5.6),
    ], scenery="Meadow")
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(0.9, -3.55), (2.7, -3.55)])
    return scene, ev
