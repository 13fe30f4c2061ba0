"""Bomb levels: a fused bomb lit by a line's touch breaks the eggs in its radius, a blast lights the next
bomb, a swelling mine throws loose stone towards the camera. The target eggs only crack from a line: the
bombs must do the breaking."""
from levelkit import *  # noqa: F401,F403
from hazardkit import bomb, fragile, hazard_frame, mine  # noqa: F401


@level("Bomb_1")
def bomb_1():
    # The bomb waits at the bottom of a stone well with a narrow neck: only an upright line drops in.
    scene = hazard_frame(1, [
        box("Well Left", -0.7, -4.3, 0.3, 3.4, STONE),
        box("Well Right", 0.7, -4.3, 0.3, 3.4, STONE),
        # The well's neck: only a slim, upright line passes.
        box("Neck Left", -0.55, -2.5, 0.6, 0.3, STONE),
        box("Neck Right", 0.55, -2.5, 0.6, 0.3, STONE),
        bomb("Bomb", 0, -5.5, blast_diameter=5.6),
        # Far from the wall, so a line that knocks it over cannot crush it there.
        fragile("Egg", 2.8, -5.5),
        # Out of the blast's reach, but not out of a careless line's.
        good_egg("Good Egg", -3.6, -5.5),
    ])
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(0, -0.5), (0, -2.0)])
    return scene, ev
