"""Path levels: the player drags a path from the pendulum's axis and the ragdoll hanging from it travels
along it, into the eggs, clear of the red spikes and saws."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from levelkit import *  # noqa: F401,F403,E402
from ropekit import *  # noqa: F401,F403,E402


def path_level(content, pendulum="Pendulum"):
    return path_frame(content + [path_mover(pendulum)])


@level("Path_1")
def path1():
    # The egg waits on a ledge across the level under a hanging saw; the floor is lined with spikes.
    # Carry the ragdoll over, low enough to pass under the saw.
    scene = path_level([
        pendulum_ragdoll("Pendulum", -2.6, 5.5),
        box("Ledge", 2.6, -1.4, 2.4, 0.5, STONE),
        box("Back Wall", 3.95, -0.4, 0.3, 2.5, STONE),
        egg("Egg", 2.6, -0.65),
        saw("Saw", 2.2, 3.0, 1.0),
        box("Saw Arm", 2.2, 6.0, 0.25, 5.0, "#5A5F6B"),
        # A second saw guards the ledge's front from paths that dive at it.
        saw("Saw Low", 0.9, -2.9, 0.9),
        box("Saw Post", 0.9, -4.6, 0.25, 2.8, "#5A5F6B"),
        spikes("Spikes", 0, -5.85, 12),
    ])
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(-2.6, 5.5), (-1.0, 2.0), (2.3, 1.8)])
    return scene, ev


@level("Path_2")
def path2():
    # A saw hangs from the ceiling in the middle: the way to the egg on the right is under it, low over
    # the spikes.
    scene = path_level([
        pendulum_ragdoll("Pendulum", -2.8, 6.0),
        saw("Saw", 0.0, 1.6, 1.3),
        box("Saw Arm", 0.0, 5.2, 0.3, 6.0, "#5A5F6B"),
        box("Block", 2.9, -4.0, 2.0, 1.0, STONE),
        egg("Egg", 2.9, -3.0),
        spikes("Spikes", 0, -5.85, 12),
    ])
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(-2.8, 6.0), (-2.6, -0.8), (1.4, -0.8), (2.3, -0.7)])
    return scene, ev


@level("Path_3")
def path3():
    # Two eggs on two blocks with a saw on a post between them: one path through both, over the saw.
    scene = path_level([
        pendulum_ragdoll("Pendulum", -2.8, 6.5),
        box("Left Block", -3.0, -4.0, 1.8, 1.0, STONE),
        egg("Egg Left", -3.0, -3.0),
        box("Right Block", 3.0, -4.0, 1.8, 1.0, STONE),
        egg("Egg Right", 3.0, -3.0),
        saw("Saw", 0.0, -0.4, 1.3),
        box("Saw Post", 0.0, -3.4, 0.3, 5.0, "#5A5F6B"),
        spikes("Spikes", 0, -5.85, 12),
    ])
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(-2.8, 6.5), (-3.0, -0.8), (-2.2, 5.0), (2.2, 5.0), (3.0, -0.8)])
    return scene, ev
