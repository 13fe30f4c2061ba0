"""Challenge levels (the hard and epic extra levels): the main level frame with the challenge copies of the
level controllers, one line, and the record the configuration lists for the level (price, reward, the main
level that makes it reachable, its ink budget in pen points).

    @challenge("Hard_1", "hard", price=60, reward=40, reach=3, ink=30)
    def hard1():
        return level_frame(1, [...]), events

make_levels.py writes RECORDS into the configuration copy's HardLevels and EpicLevels, in list order.
"""
from levelkit import level

# name -> the configuration record's fields besides name, index and LevelId.
RECORDS = {}

# Main controller -> its challenge copy; None leaves it out of a challenge level.
TWINS = {
    "LevelStartController": "HardLevelStartController",
    "LevelWinController": "HardLevelWinController",
    "LevelFailController": "HardLevelFailController",
    "EggLevelFlow": "HardEggLevelFlow",
    "TestFailController": "HardTestFailController",
    "WakeupItemController": "HardWakeupItemController",
    "EggController": "HardEggController",
    "EggGoodController": "HardEggGoodController",
    "DrawController": "HardDrawController",
    "WardrobeHats": None,
}


def _to_challenge(node, name):
    comps = []
    for c in node.get("components", []):
        if c["type"] in TWINS:
            twin = TWINS[c["type"]]
            if twin is None:
                continue
            c = dict(c, type=twin)
            if twin == "HardLevelStartController":
                c["fields"] = dict(c.get("fields", {}), SceneName=name)
            if twin == "HardDrawController":
                c["fields"] = dict(c.get("fields", {}), DrawCount=1)
        comps.append(c)
    if "components" in node:
        node["components"] = comps
    for child in node.get("children", []):
        _to_challenge(child, name)


def challenge(name, list_name, price, reward, reach, ink):
    assert list_name in ("hard", "epic")

    def register(fn):
        def make():
            scene, events = fn()
            for o in scene["objects"]:
                _to_challenge(o, name)
            return scene, events

        RECORDS[name] = {"price": price, "reward": reward, "reachLevel": reach, "inkLength": ink}
        level(name, list_name)(make)
        return fn

    return register
