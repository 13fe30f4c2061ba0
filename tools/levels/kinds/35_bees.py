"""Bee levels: a line that knocks a hive lets its bees out; they fly at the target eggs, bump into whatever
is in their way and break what they hit hard enough, good eggs too. The target eggs wait where no line
reaches them: only the bees can break them."""
from levelkit import *  # noqa: F401,F403
from hazardkit import bee_controller, fragile, hazard_frame, hive, shade  # noqa: F401

# A bee's bump breaks this egg; a line never reaches it.
BEE_EGG = 150
# The lines come to rest long before the swarm is done: the level waits 5 s of quiet, not 1.2 s.
SWARM_TIME = {"CountTestNoMoveIteration": 250}


def cave(x, name="Cave", side=1):
    """A stone cave, its floor the ground, open to the left from x (side 1) or to the right (side -1, mirrored
    about x = 0): a roof, a back wall and its shaded inside."""
    return [
        box(name + " Roof", side * (x + 0.9), -4.2, 2.6, 0.3, STONE),
        box(name + " Wall", side * (x + 2.05), -5.1, 0.3, 1.5, STONE),
        shade(name + " Inside", side * (x + 0.8), -5.1, 2.2, 1.5),
    ]


def sheltered_good_egg(name, x):
    """A good egg on a cave's roof between two stone posts: a line laid across the posts roofs it over."""
    return [
        box(name + " Post Left", x - 0.7, -3.4, 0.25, 1.3, STONE),
        box(name + " Post Right", x + 0.7, -3.4, 0.25, 1.3, STONE),
        good_egg(name, x, -3.55),
    ]


@level("Bee_1")
def bee_1():
    # The egg hides in a cave no line can reach; the hive hangs high on the left under a stone ledge.
    # Knock it: a short line in the gap between the two.
    scene = hazard_frame(1, [bee_controller(), hive("Hive", -2.0, 2.8),
                             box("Ledge", -2.0, 4.4, 2.6, 0.3, STONE)] + cave(1.7) + [
        fragile("Egg", 3.0, -5.5, impuls=BEE_EGG, only_crack_from_draw=False),
    ], settings=SWARM_TIME)
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(-2.4, 3.95), (-1.6, 3.95)])
    return scene, ev


@level("Bee_2")
def bee_2():
    # A good egg sits on the cave's roof, right where the swarm dives in: roof it over before the knock.
    scene = hazard_frame(2, [bee_controller(), hive("Hive", -2.0, 2.8)] + cave(1.7) + [
        fragile("Egg", 3.0, -5.5, impuls=BEE_EGG, only_crack_from_draw=False),
    ] + sheltered_good_egg("Good Egg", 2.25), settings=SWARM_TIME)
    ev = []
    f = stroke(ev, FIRST_STROKE_FRAME, [(1.15, -2.35), (3.35, -2.35)])
    stroke(ev, f + 10, [(-2.5, 4.4), (-1.5, 4.4)])
    return scene, ev


@level("Bee_3")
def bee_3():
    # The hive hangs in the middle, an egg in a cave on either side and a good egg on each cave's roof:
    # the swarm splits between the two eggs, so both good eggs need their roofs before the knock.
    scene = hazard_frame(3, [bee_controller(), hive("Hive", 0.0, 2.8, bees=10)] + cave(1.7) + cave(1.7, "Cave Left", -1) + [
        fragile("Egg Right", 3.0, -5.5, impuls=BEE_EGG, only_crack_from_draw=False),
        fragile("Egg Left", -3.0, -5.5, impuls=BEE_EGG, only_crack_from_draw=False),
    ] + sheltered_good_egg("Good Egg Right", 2.25) + sheltered_good_egg("Good Egg Left", -2.25), settings=SWARM_TIME)
    ev = []
    f = stroke(ev, FIRST_STROKE_FRAME, [(1.15, -2.35), (3.35, -2.35)])
    f = stroke(ev, f + 10, [(-3.35, -2.35), (-1.15, -2.35)])
    stroke(ev, f + 10, [(-0.5, 4.4), (0.5, 4.4)])
    return scene, ev
