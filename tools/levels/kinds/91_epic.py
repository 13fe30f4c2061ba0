"""The epic challenge levels, offered once every hard level is won: one line, a tight ink budget."""
from challengekit import challenge
from levelkit import *  # noqa: F401,F403


@challenge("Epic_1", "epic", price=150, reward=100, reach=1, ink=28)
def epic1():
    # A swinging egg in a stone cup: only a hooked line slides in.
    scene = level_frame(
        1,
        [
            box("Cup Left", -1.0, -5.2, 0.4, 1.6, STONE),
            box("Cup Right", 1.0, -5.2, 0.4, 1.6, STONE),
            deco("Cup Floor", 0, -5.93, 2.4, 0.14, STONE),
            egg("Egg", 0, -5.5, extra=[{"type": "SideToSideSwinging", "fields": {"ZAngle": 12, "Delay": 0.8}}]),
        ],
    )
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(-0.7, 3.0), (0.7, 3.0), (0.7, 1.6), (-0.5, 1.6)])
    return scene, ev


@challenge("Epic_2", "epic", price=180, reward=120, reach=1, ink=20)
def epic2():
    # Drawing only inside the lit window over the egg, with ink for one short line.
    area = {
        "name": "Draw Window",
        "transform": {"position": [-1.5, 1.5, 2]},
        "components": [
            {"type": "SpriteRenderer", "fields": {"size": [3.2, 2.4], "color": [1, 1, 1, 0.55]}},
            {"type": "AreaDraw"},
        ],
    }
    scene = level_frame(1, [box("Step", -1.5, -5.5, 3.0, 1.0, STONE), egg("Egg", -1.5, -4.5)], areas=[area])
    ev = []
    stroke(ev, FIRST_STROKE_FRAME, [(-2.9, 1.2), (-0.1, 1.2)])
    return scene, ev
