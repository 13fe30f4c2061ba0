"""Bomb levels: a fused bomb lit by a line's touch breaks the eggs in its radius, a blast lights the next
bomb, a swelling mine throws loose stone towards the camera. The target eggs only crack from a line: the
bombs must do the breaking."""
from levelkit import *  # noqa: F401,F403
from hazardkit import bomb, fragile, hazard_frame, mine, shade  # noqa: F401


@level("Bomb_1")
def bomb_1():
    # The bomb waits at the bottom of a stone well with a narrow neck: only an upright line drops in.
    scene = hazard_frame(1, [
        box("Well Left", -0.7, -4.3, 0.3, 3.4, STONE),
        box("Well Right", 0.7, -4.3, 0.3, 3.4, STONE),
        # The well's neck: only a slim, upright line passes.
        box("Neck Left", -0.55, -2.5, 0.6, 0.3, STONE),
        box("Neck Right", 0.55, -2.5, 0.6, 0.3, STONE),
        shade("Shaft", 0, -4.3, 1.1, 3.4),
        bomb("Bomb", 0, -5.5, blast_diameter=5.6),
        # Far from the wall, so a line that knocks it over cannot crush it there.
        fragile("Egg", 2.8, -5.5),
        # Out of the blast's reach, but not out of a careless line's.
        good_egg("Good Egg", -3.6, -5.5),
    ])
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(0, -0.5), (0, -2.0)])
    return scene, ev


@level("Bomb_2")
def bomb_2():
    # The egg sits in a stone bunker beside a bomb no line can reach; the bomb outside reaches that one.
    # The bomb on the left would take the good egg with it.
    scene = hazard_frame(1, [
        box("Bunker Roof", 2.55, -2.85, 4.3, 0.3, STONE),
        box("Bunker Wall", 1.0, -4.5, 0.3, 3.0, STONE),
        bomb("Bomb Inside", 2.3, -5.5),
        fragile("Egg", 3.6, -5.5),
        # The bomb a line can reach, down a well like the first one.
        box("Well Left", -0.4, -4.5, 0.3, 3.0, STONE),
        box("Neck Left", -0.25, -2.85, 0.6, 0.3, STONE),
        box("Neck Right", 0.85, -2.85, 0.6, 0.3, STONE),
        shade("Shaft", 0.3, -4.5, 1.1, 3.0),
        shade("Bunker", 2.9, -4.5, 3.5, 3.0),
        bomb("Bomb", 0.3, -5.5),
        good_egg("Good Egg", -2.5, -5.5),
        bomb("Bomb Left", -3.8, -5.5),
    ])
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(0.3, -1.2), (0.3, -2.4)])
    return scene, ev


@level("Bomb_3")
def bomb_3():
    # The egg stands on a loose stone slab high on the right, over a bomb. The mine's burst throws the slab
    # at the camera; the egg drops onto the bomb. Two good eggs keep the mine company on its shelf.
    slab = box("Slab", 2.4, -2.4, 1.6, 0.35, STONE)
    slab["components"].append({"type": "BombDetectMarker"})
    scene = hazard_frame(1, [
        box("Pillar", 3.7, -4.3, 0.5, 3.4, STONE),
        slab,
        fragile("Egg", 2.4, -1.75),
        bomb("Bomb", 2.4, -5.5),
        box("Shelf", -2.0, -2.4, 3.6, 0.35, STONE),
        mine("Mine", -2.0, -1.6, radius=6.0),
        good_egg("Good Egg Left", -3.25, -1.75),
        good_egg("Good Egg Right", -0.75, -1.75),
    ])
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(-2.0, 0.9), (-2.0, 0.1)])
    return scene, ev
