#!/usr/bin/env python3
"""Writes the meta-game's view templates (content/templates/meta/*.json): the standard win screen with its
reward dial, buttons, free-ink row, cross-promotion panel and coin counter, and the flying coins. Kept as
a generator so the dial's slot labels and factor table stay in step with the dial sprite
(make_meta_sprites.py). The same run always writes the same files."""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "content"))
from view_json import image, obj, rect, stretch  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "templates", "meta")

GOLD = "#FFD84A"
WHITE = "#FFFFFF"
INK = "#1E2140"


# Font sizes below are scaled by 1.7 into the design canvas's units (828 x 1792, the boot's UI root).
def text(value, size=40, color=WHITE, bold=True, align="MiddleCenter"):
    return {"type": "Text", "fields": {"text": value, "fontSize": round(size * 1.7), "color": color, "bold": bold,
                                       "alignment": align}}


def label(name, value, pos, size, font, color=WHITE, anchor=(0.5, 0.5), bold=True):
    return obj(name, [rect(anchor, None, pos, size), text(value, font, color, bold)])


def button(name, pos, size, color, caption, method, target="", component="DebriefingControllerCanvas",
           caption_size=56, extra_children=None):
    children = [obj("Shadow", [rect((0, 0), (1, 1), (0, -10), (0, 0)), image("#00000055", "UI/Meta/Round")])]
    children.append(obj("Face", [stretch(), image(color, "UI/Meta/Round")]))
    if caption:
        children.append(obj("Caption", [stretch(), text(caption, caption_size, WHITE, True)]))
    children += extra_children or []
    return obj(name, [rect((0.5, 0.5), None, pos, size),
                      image("#00000000", raycast=True),
                      {"type": "Button", "fields": {"onClick": [
                          {"target": target, "component": component, "method": method}]}},
                      {"type": "BaseButton"}], children)


# The needle's slots: lengths and colours match the dial sprite; the factors are the multipliers.
LOWER, UPPER = -60, 60
SLOTS = [(24, 2.0), (24, 3.0), (24, 5.0), (24, 3.0), (24, 2.0)]


def dial():
    labels = []
    start = 0
    for i, (length, coef) in enumerate(SLOTS):
        angle = math.radians(start + length / 2 + LOWER)  # needle angle of the slot's middle
        r = 228
        x, y = -math.sin(angle) * r, math.cos(angle) * r + 8
        labels.append(obj("Slot%d" % (i + 1), [rect((0.5, 0), None, (round(x, 1), round(y, 1)), (90, 50)),
                                                text("x%d" % coef, 46, WHITE, True)]))
        start += length
    needle = obj("NeedlePivot", [rect((0.5, 0), None, (0, 8), (0, 0))], [
        obj("Needle", [rect((0.5, 0.5), None, (0, 0), (26, 250), (0.5, 0.04)), image(INK, "UI/Meta/Needle")]),
    ])
    hub = obj("Hub", [rect((0.5, 0), None, (0, 8), (64, 64)), image(INK, "UI/Meta/Disc")])
    return obj("Roller", [
        rect((0.5, 0.5), None, (0, -260), (640, 336), (0.5, 0)),
        image(WHITE, "UI/Meta/Dial"),
        {"type": "RollerEnlarger", "fields": {
            "lowerAngle": LOWER, "upperAngle": UPPER, "animationSpeed": 1.6, "pivot": "View/Card/Roller/NeedlePivot",
            "curve": {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0},
                               {"time": 1, "value": 1, "inTangent": 0, "outTangent": 0}]},
            "factors": [{"length": l, "coef": c} for l, c in SLOTS]}},
    ], labels + [needle, hub])


def progress_cell(i):
    return obj("Cell%d" % (i + 1), [
        rect((0.5, 0.5), None, (-240 + i * 120, 0), (88, 88)),
        {"type": "ProgressIconLevel", "fields": {
            "LevelNumberText": "View/FreeInk/Cell%d/Number" % (i + 1),
            "Close": "View/FreeInk/Cell%d/Close" % (i + 1),
            "PassedFill": "View/FreeInk/Cell%d/Fill" % (i + 1),
            "Road": "View/FreeInk/Cell%d/Road" % (i + 1),
            "CurrentBolder": "View/FreeInk/Cell%d/Border" % (i + 1),
            "CloseColor": "#7A7F9A", "PassedColor": "#58C83C"}},
    ], [
        obj("Road", [rect((0.5, 0.5), None, (-60, 0), (40, 14)), image("#7A7F9A")]),
        obj("Border", [rect((0.5, 0.5), None, (0, 0), (104, 104)), image(GOLD, "UI/Meta/Disc")], active=False),
        obj("Close", [stretch(), image("#7A7F9A", "UI/Meta/Disc")]),
        obj("Fill", [stretch(), image("#58C83C", "UI/Meta/Disc", type="Filled", fillMethod="Vertical")]),
        obj("Number", [stretch(), text(str(i + 1), 38, WHITE, True)]),
    ])


def win_screen():
    coin_bar = obj("CoinBar", [
        rect((1, 1), None, (-150, -110), (240, 84)),
        {"type": "CashBarCanvas", "fields": {"Text": "View/CoinBar/Value", "CoinImage": "View/CoinBar/Coin",
                                               "animateSpeed": 4}},
    ], [
        obj("Pill", [stretch(), image("#00000077", "UI/Meta/Round")]),
        obj("Coin", [rect((0, 0.5), None, (40, 0), (76, 76)), image(WHITE, "UI/Meta/Coin")]),
        obj("Value", [rect((0, 0), (1, 1), (30, 0), (-80, 0)), text("0", 46, WHITE, True)]),
    ])
    reward = obj("Reward", [rect((0.5, 0.5), None, (0, 165), (420, 130))], [
        obj("Coin", [rect((0.5, 0.5), None, (-110, 0), (110, 110)), image(WHITE, "UI/Meta/Coin")]),
        obj("Value", [rect((0.5, 0.5), None, (60, 0), (220, 130)), text("15", 100, GOLD, True, "MiddleLeft")]),
    ])
    card = obj("Card", [rect((0.5, 0.5), None, (0, 30), (740, 740)), image("#2D3266", "UI/Meta/Panel")], [
        obj("Header", [rect((0.5, 1), None, (0, -24), (520, 92), (0.5, 1)), image("#3E4585", "UI/Meta/Round")],
            [obj("Caption", [stretch(), text("REWARD", 50, WHITE, True)])]),
        reward,
        dial(),
    ])
    claim_extra = [
        obj("Ad", [rect((0, 0.5), None, (64, 0), (70, 70)), image("#FFFFFF", "UI/Meta/Disc")],
            [obj("Mark", [stretch(), text("AD", 26, "#E8661F", True)])]),
        obj("Coin", [rect((1, 0.5), None, (-70, 0), (70, 70)), image(WHITE, "UI/Meta/Coin")]),
        obj("Value", [rect((0, 0), (1, 1), (10, 0), (-80, 0)), text("45", 64, WHITE, True)]),
    ]
    base = obj("BaseConfigContent", [rect((0.5, 0.5), None, (0, -470), (10, 10))], [
        button("ButtonNext", (0, 0), (460, 150), "#3BB54A", "NEXT", "OnButtonNext", caption_size=70),
    ])
    challenge = obj("ChallengeConfigContent", [rect((0.5, 0.5), None, (0, -450), (10, 10))], [
        button("ButtonChallengClame", (0, 30), (500, 150), "#F08A24", None, "OnChallengButtonClaim",
               extra_children=claim_extra),
        obj("ButtonChallengeNext", [rect((0.5, 0.5), None, (0, -130), (360, 90)), image("#00000000", raycast=True),
                                    {"type": "Button", "fields": {"onClick": [
                                        {"target": "", "component": "DebriefingControllerCanvas",
                                         "method": "OnChallengeButtonNext"}]}},
                                    {"type": "BaseButton"}],
            [obj("Caption", [stretch(), text("No, thanks", 44, "#C9CCE8", False)])]),
    ], active=False)
    free_ink = obj("FreeInk", [
        rect((0.5, 0.5), None, (0, -330), (640, 110)),
        {"type": "ReachLevelProgress", "fields": {"ListIconLevel": [
            "View/FreeInk/Cell%d" % (i + 1) for i in range(5)]}},
    ], [progress_cell(i) for i in range(5)], active=False)
    promo = obj("CrossPromo", [
        rect((0.5, 0), None, (0, 60), (700, 230), (0.5, 0)),
        {"type": "CrossPromo", "fields": {"VideoFrame_1": "View/CrossPromo/Panel/Video1",
                                            "VideoFrame_2": "View/CrossPromo/Panel/Video2"}},
    ], [obj("Panel", [stretch(), image("#00000000", raycast=True),
                      {"type": "Button", "fields": {"onClick": [
                          {"target": "View/CrossPromo", "component": "CrossPromo",
                           "method": "OnCrossPromoButtonClick"}]}}], [
        obj("Video1", [stretch(), image("#37A0E6", "UI/Meta/Panel")], [
            label("Title", "ROLLER BLOOM", (0, 30), (600, 80), 46),
            label("Play", "PLAY FREE  >", (0, -50), (600, 60), 36, GOLD),
        ]),
        obj("Video2", [stretch(), image("#9B4FD6", "UI/Meta/Panel")], [
            label("Title", "STACK QUEST", (0, 30), (600, 80), 46),
            label("Play", "PLAY FREE  >", (0, -50), (600, 60), 36, GOLD),
        ], active=False),
    ], active=False)])
    ad_place = obj("InWinAdinmo", [rect((0.5, 0), None, (0, 60), (700, 230), (0.5, 0)),
                                   image("#FFFFFF22", "UI/Meta/Panel"), {"type": "InWinAdinmo"}],
                   [label("Mark", "AD", (0, 0), (200, 80), 40, "#FFFFFF88")], active=False)
    view = obj("View", [stretch(), {"type": "DebriefingViewCanvas"}], [
        obj("Background", [stretch(), {"type": "DebriefingBackground", "fields": {
            "Black": "View/Background/Black", "Purple": "View/Background/Purple"}}], [
            obj("Black", [stretch(), image("#151A36D9")]),
            obj("Purple", [stretch(), image("#3B1F66D9")], active=False),
        ]),
        obj("Rays", [rect((0.5, 1), None, (0, -330), (1100, 1100)), image("#FFD84A66", "UI/Meta/Rays")]),
        obj("WinText", [rect((0.5, 1), None, (0, -250), (800, 120)), text("LEVEL COMPLETE!", 52, GOLD, True)]),
        obj("TextLevel", [rect((0.5, 1), None, (0, -345), (600, 70)), text("level 1", 46, "#DDE0FF", True)]),
        coin_bar,
        card,
        free_ink,
        base,
        challenge,
        promo,
        ad_place,
    ], active=False)
    coins = obj("FlyingCoins", [stretch(), {"type": "FlyingCoinsControllerCanvas", "fields": {
        "CoinSound": "FlyingCoins/CoinSound"}}], [
        obj("CoinSound", [{"type": "AudioSource", "fields": {"clip": "Coin", "loop": False, "playOnAwake": False,
                                                              "volume": 0.5}}]),
        obj("View", [stretch(), {"type": "FlyingCoinsViewCanvas", "fields": {
            "coins": [{"prefab": "templates/meta/FlyingCoin", "quantity": 120}],
            "coinsContainerRef": "FlyingCoins/View"}}]),
    ])
    # The promotional videos: the platform's video players (on the desktop a clip is its name and length).
    videos = obj("PromoVideos", [{"type": "VideoPlayerController", "fields": {"VideoPlayers": [
        {"Type": "FirstPromo", "VideoPlayer": "PromoVideos/RollerBloom"},
        {"Type": "SecondPromo", "VideoPlayer": "PromoVideos/StackQuest"}]}}], [
        obj("RollerBloom", [{"type": "VideoPlayer", "fields": {"clip": "Promo/RollerBloom", "length": 15,
                                                               "isLooping": True}}]),
        obj("StackQuest", [{"type": "VideoPlayer", "fields": {"clip": "Promo/StackQuest", "length": 15,
                                                              "isLooping": True}}]),
    ])
    return obj("DebriefingControllerCanvas", [
        stretch(),
        {"type": "Canvas", "fields": {"sortingOrder": 20}},
        {"type": "DebriefingControllerCanvas", "fields": {
            "ButtonNext": "View/BaseConfigContent/ButtonNext",
            "ButtonChallengeNext": "View/ChallengeConfigContent/ButtonChallengeNext",
            "ButtonChallengClame": "View/ChallengeConfigContent/ButtonChallengClame",
            "BaseConfigContent": "View/BaseConfigContent",
            "ChallengeConfigContent": "View/ChallengeConfigContent",
            "RollerEnlarger": "View/Card/Roller",
            "TextDefaulReward": "View/Card/Reward/Value",
            "TextClaimReward": "View/ChallengeConfigContent/ButtonChallengClame/Value",
            "TextLevel": "View/TextLevel",
            "WinText": "View/WinText",
            "InWinAdinmo": "View/InWinAdinmo",
            "ReachLevelProgress": "View/FreeInk",
            "CrossPromo": "View/CrossPromo",
            "Background": "View/Background",
            "CashBar": "View/CoinBar",
            "FlyingCoins": "FlyingCoins"}},
    ], [videos, view, coins])


def coin_bar(path):
    return obj("CoinBar", [
        rect((1, 1), None, (-150, -110), (240, 84)),
        {"type": "CashBarCanvas", "fields": {"Text": path + "/CoinBar/Value", "CoinImage": path + "/CoinBar/Coin",
                                               "animateSpeed": 4}},
    ], [
        obj("Pill", [stretch(), image("#00000077", "UI/Meta/Round")]),
        obj("Coin", [rect((0, 0.5), None, (40, 0), (76, 76)), image(WHITE, "UI/Meta/Coin")]),
        obj("Value", [rect((0, 0), (1, 1), (30, 0), (-80, 0)), text("0", 46, WHITE, True)]),
    ])


def coins_panel(path, pos):
    """The counting reward number: a coin and the amount, which runs down as the coins fly off."""
    return obj("Reward", [rect((0.5, 0.5), None, pos, (460, 140)),
                          {"type": "CoinsPanel", "fields": {"TextRewardValue": path + "/Reward/Value",
                                                            "CoinsImage": path + "/Reward/Coin"}}], [
        obj("Coin", [rect((0.5, 0.5), None, (-120, 0), (120, 120)), image(WHITE, "UI/Meta/Coin")]),
        obj("Value", [rect((0.5, 0.5), None, (60, 0), (240, 140)), text("0", 110, GOLD, True, "MiddleLeft")]),
    ])


def flying_coins():
    return obj("FlyingCoins", [stretch(), {"type": "FlyingCoinsControllerCanvas", "fields": {
        "CoinSound": "FlyingCoins/CoinSound"}}], [
        obj("CoinSound", [{"type": "AudioSource", "fields": {"clip": "Coin", "loop": False, "playOnAwake": False,
                                                              "volume": 0.5}}]),
        obj("View", [stretch(), {"type": "FlyingCoinsViewCanvas", "fields": {
            "coins": [{"prefab": "templates/meta/FlyingCoin", "quantity": 60}],
            "coinsContainerRef": "FlyingCoins/View"}}]),
    ])


def ad_claim_extra(value="0"):
    return [
        obj("Ad", [rect((0, 0.5), None, (64, 0), (70, 70)), image("#FFFFFF", "UI/Meta/Disc")],
            [obj("Mark", [stretch(), text("AD", 26, "#E8661F", True)])]),
        obj("Coin", [rect((1, 0.5), None, (-70, 0), (70, 70)), image(WHITE, "UI/Meta/Coin")]),
        obj("Value", [rect((0, 0), (1, 1), (10, 0), (-80, 0)), text(value, 64, WHITE, True)]),
    ]


def ball_win_screen():
    """The shooting levels' win screen: the coins the level earned, doubled by an ad, then the next level.
    The shop scene is not in the build, so the view holds no shop button."""
    view_path = "View"
    card = obj("Card", [rect((0.5, 0.5), None, (0, 60), (740, 620)), image("#2D3266", "UI/Meta/Panel")], [
        obj("Header", [rect((0.5, 1), None, (0, -24), (560, 92), (0.5, 1)), image("#3E4585", "UI/Meta/Round")],
            [obj("Caption", [stretch(), text("COINS EARNED", 50, WHITE, True)])]),
        coins_panel(view_path + "/Card", (0, 40)),
        label("Hint", "Watch an ad to double them", (0, -150), (640, 60), 34, "#C9CCE8", bold=False),
    ])
    claim = button("ButtonClame", (0, -370), (520, 150), "#F08A24", None, "OnButtonClaim",
                   component="DebriefingBonusController", extra_children=ad_claim_extra("x2"))
    next_button = obj("ButtonNext", [rect((0.5, 0.5), None, (0, -540), (360, 100)), image("#00000000", raycast=True),
                                     {"type": "Button", "fields": {"onClick": [
                                         {"target": "", "component": "DebriefingBonusController",
                                          "method": "OnButtonNext"}]}},
                                     {"type": "BaseButton"}],
                      [obj("Caption", [stretch(), text("Next  >", 56, WHITE, True)])])
    view = obj("View", [stretch(), {"type": "DebriefingBonusView"}], [
        obj("Background", [stretch(), image("#151A36D9")]),
        obj("Rays", [rect((0.5, 1), None, (0, -330), (1100, 1100)), image("#FFD84A66", "UI/Meta/Rays")]),
        obj("WinText", [rect((0.5, 1), None, (0, -250), (800, 120)), text("BONUS LEVEL!", 56, GOLD, True)]),
        obj("TextLevel", [rect((0.5, 1), None, (0, -345), (600, 70)), text("level 1", 46, "#DDE0FF", True)]),
        coin_bar(view_path),
        card,
        claim,
        next_button,
    ], active=False)
    return obj("DebriefingBonusController", [
        stretch(),
        {"type": "Canvas", "fields": {"sortingOrder": 21}},
        {"type": "DebriefingBonusController", "fields": {
            "ButtonNext": "View/ButtonNext",
            "ButtonClame": "View/ButtonClame",
            "CoinsPanel": "View/Card/Reward",
            "TextLevel": "View/TextLevel",
            "WinText": "View/WinText",
            "CashBar": "View/CoinBar",
            "FlyingCoins": "FlyingCoins"}},
    ], [view, flying_coins()])


def roller_screen():
    """The reward roller screen the ball-level win screen opens on the levels the roller rule picks."""
    card = obj("Card", [rect((0.5, 0.5), None, (0, 30), (740, 740)), image("#2D3266", "UI/Meta/Panel")], [
        obj("Header", [rect((0.5, 1), None, (0, -24), (520, 92), (0.5, 1)), image("#3E4585", "UI/Meta/Round")],
            [obj("Caption", [stretch(), text("SPIN IT UP", 50, WHITE, True)])]),
        coins_panel("View/Card", (0, 165)),
        dial(),
    ])
    claim = button("ButtonClaim", (0, -450), (520, 150), "#F08A24", None, "OnButtonClaim",
                   component="RollerEnlargerController", extra_children=ad_claim_extra())
    next_button = obj("ButtonNext", [rect((0.5, 0.5), None, (0, -600), (360, 90)), image("#00000000", raycast=True),
                                     {"type": "Button", "fields": {"onClick": [
                                         {"target": "", "component": "RollerEnlargerController",
                                          "method": "OnButtonNext"}]}},
                                     {"type": "BaseButton"}],
                      [obj("Caption", [stretch(), text("No, thanks", 44, "#C9CCE8", False)])], active=False)
    view = obj("View", [stretch(), {"type": "RollerEnlargerView"}], [
        obj("Background", [stretch(), image("#151A36D9")]),
        obj("Rays", [rect((0.5, 1), None, (0, -330), (1100, 1100)), image("#FFD84A66", "UI/Meta/Rays")]),
        coin_bar("View"),
        card,
        claim,
        next_button,
    ], active=False)
    return obj("RollerEnlargerController", [
        stretch(),
        {"type": "Canvas", "fields": {"sortingOrder": 22}},
        {"type": "RollerEnlargerController", "fields": {
            "RollerEnlarger": "View/Card/Roller",
            "CoinsPanel": "View/Card/Reward",
            "ButtonClaimRewardText": "View/ButtonClaim/Value",
            "ButtonClaim": "View/ButtonClaim",
            "ButtonNext": "View/ButtonNext",
            "CashBar": "View/CoinBar",
            "FlyingCoins": "FlyingCoins"}},
    ], [view, flying_coins()])


def lobby():
    """The level-start banner: "LEVEL n" on a pill, or the difficulty badge."""
    def pill(name, colour, active=True):
        return obj(name, [stretch(), image(colour, "UI/Meta/Round")], active=active)
    number = obj("LevelNumber", [rect((0.5, 1), None, (0, -200), (420, 120))], [
        obj("Shadow", [rect((0, 0), (1, 1), (0, -8), (0, 0)), image("#00000044", "UI/Meta/Round")]),
        pill("Pill", "#FFFFFF"),
        obj("Text", [stretch(), text("LEVEL 1", 52, INK, True)]),
    ])
    badge = obj("Badge", [
        rect((0.5, 1), None, (0, -200), (520, 170)),
        {"type": "CanvasGroup", "fields": {"alpha": 0}},
        {"type": "LevelDifficulty", "fields": {
            "DifficultyItemsList": [{"Image": "View/Badge/Easy", "Difficulty": "EASY"},
                                    {"Image": "View/Badge/Medium", "Difficulty": "MEDIUM"},
                                    {"Image": "View/Badge/Hard", "Difficulty": "HARD"}],
            "TextNumLevel": "View/Badge/Number", "TextNameDifficulty": "View/Badge/Name", "Delay": 0.3}},
    ], [
        pill("Easy", "#3BB54A"), pill("Medium", "#F08A24", False), pill("Hard", "#E0413A", False),
        obj("Number", [rect((0, 0.5), (1, 1), (0, 0), (0, 0)), text("LEVEL 10", 42, WHITE, True)]),
        obj("Name", [rect((0, 0), (1, 0.5), (0, 8), (0, 0)), text("EASY", 32, "#FFF3C0", True)]),
    ], active=False)
    view = obj("View", [stretch(), {"type": "LobbyViewCanvas"}], [number, badge], active=False)
    return obj("LobbyControllerCanvas", [
        stretch(),
        {"type": "Canvas", "fields": {"sortingOrder": 5}},
        {"type": "LobbyControllerCanvas", "fields": {"LevelNumber": "View/LevelNumber",
                                                       "TextLevel": "View/LevelNumber/Text",
                                                       "LevelDifficulty": "View/Badge"}},
    ], [view])


def road_tab():
    """The hub's level road tab: upcoming levels above the current one, the levels played below."""
    looks = {"Close": ("#7A7F9A", 120, "#E4E6F2"), "Current": ("#FFC83D", 160, INK), "Passed": ("#3BB54A", 120, WHITE)}
    icons = []
    for i in range(6):
        path = "Scroll/Icons/Icon%d" % (i + 1)
        items, children = [], []
        for mode, (colour, size, ink) in looks.items():
            children.append(obj(mode, [rect((0.5, 0.5), None, (0, 0), (size, size)), image(colour, "UI/Meta/Disc")], [
                obj("Road", [rect((0.5, 0.5), None, (0, -(size // 2 + 45)), (22, 90)), image(colour)]),
                obj("Number", [stretch(), text(str(i + 1), 56 if mode == "Current" else 46, ink, True)]),
            ], active=False))
            items.append({"Mode": mode, "Icon": path + "/" + mode, "TextNumber": path + "/" + mode + "/Number",
                          "Road": path + "/" + mode + "/Road"})
        icons.append(obj("Icon%d" % (i + 1), [
            rect((0.5, 1), None, (0, -110 - i * 210), (200, 200)),
            {"type": "IconStandartLevel", "fields": {"ListIconLevelStandartItem": items}},
        ], children))
    column = obj("Icons", [rect((0.5, 0.5), None, (0, 0), (300, 1260))], icons)
    scroll = obj("Scroll", [rect((0.5, 0.5), None, (0, 120), (600, 1260))], [column])
    play = obj("ButtonPlay", [rect((0.5, 0), None, (0, 170), (460, 150)), image("#00000000", raycast=True),
                              {"type": "Button", "fields": {"onClick": [
                                  {"target": "", "component": "StandartSelectorSystem", "method": "OnClickButtonPlay"}]}},
                              {"type": "BaseButton"}], [
        obj("Shadow", [rect((0, 0), (1, 1), (0, -10), (0, 0)), image("#00000055", "UI/Meta/Round")]),
        obj("Face", [stretch(), image("#3BB54A", "UI/Meta/Round")]),
        obj("Caption", [stretch(), text("PLAY", 70, WHITE, True)]),
    ])
    return obj("LevelRoadTab", [
        stretch(),
        {"type": "Canvas", "fields": {"sortingOrder": 10}},
        image("#1F2550"),
        {"type": "StandartSelectorSystem", "fields": {"IconsParent": "Scroll/Icons", "CurrentIcon": "Scroll/Icons/Icon3",
                                                        "ScrollRect": "Scroll", "EaseScaleEffect": "OutElastic",
                                                        "StartScaleEffect": [0.6, 0.6, 0.6], "DelayEffect": 0.5}},
    ], [obj("Title", [rect((0.5, 1), None, (0, -90), (700, 100)), text("LEVELS", 64, GOLD, True)]), scroll, play])


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "LevelRoadTab.json"), "w") as f:
        json.dump(road_tab(), f, indent=1)
        f.write("\n")
    with open(os.path.join(OUT, "LobbyBanner.json"), "w") as f:
        json.dump(lobby(), f, indent=1)
        f.write("\n")
    for name, view in (("BallWinScreen", ball_win_screen()), ("RollerScreen", roller_screen())):
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            json.dump(view, f, indent=1)
            f.write("\n")
    with open(os.path.join(OUT, "WinScreen.json"), "w") as f:
        json.dump(win_screen(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
