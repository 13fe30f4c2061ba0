#!/usr/bin/env python3
"""Writes the challenge levels' screens for the boot scene's UI: the challenge HUD
(content/templates/gameplay/InGameHardHud.json: level number and set, settings, shop and close buttons,
the ink bar, the coin bar) and the challenge win and fail screens (content/templates/meta/DebriefingHard.json,
GameOverHard.json), the add-heart popup, the challenge-unlocked popup and the challenge start banner
(content/templates/meta/AddHeartPopup.json, ChallengeUnlockedPopup.json, LobbyHardBanner.json). Same look and units as the main HUD (make_hud_views.py). The same run always writes the
same files."""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "content"))
from make_hud_views import (BLUE, GOLD, GREEN, INK, INKBLUE, PURPLE, RED, WHITE, canvas_root, label,  # noqa: E402
                            round_button, text)
from view_json import image, obj, rect, stretch  # noqa: E402

ROOT = os.path.join(HERE, "..", "..", "content", "templates")
EPIC = "#B0438F"


def hard_hud():
    top = -120
    ink = obj("PaidInk", [rect((0.5, 1), None, (0, top - 10), (480, 64)), {"type": "HardPaidInkController", "fields": {
        "ProgressBar": "View/PaidInk/Bar", "BottleInc": "View/PaidInk/Bottle/Fill"}}], [
        obj("Bar", [rect((0, 0), (1, 1), (36, 0), (-72, 0)),
                    {"type": "ProgressBar", "fields": {"Bar": "View/PaidInk/Bar/Fill",
                                                       "TextPercent": "View/PaidInk/Bar/Percent"}}], [
            obj("Back", [stretch(), image("#1E2140AA", "UI/Common/Bar")]),
            obj("Fill", [stretch(5), image(INKBLUE, "UI/Common/Bar", type="Filled", fillMethod="Horizontal")]),
            label("Percent", "100%", (0, 0), (220, 60), 36, WHITE),
        ]),
        obj("Bottle", [rect((0, 0.5), None, (0, 0), (96, 96))], [
            obj("Back", [stretch(), image("#1E2140CC", "UI/Hud/Bottle")]),
            obj("Fill", [stretch(6), image(INKBLUE, "UI/Hud/Bottle", type="Filled", fillMethod="Vertical")]),
        ]),
    ], active=False)
    info = obj("LevelInfo", [rect((0.5, 1), None, (0, top - 120), (360, 110)), image("#1E2140AA", "UI/Common/Panel")], [
        obj("Mode", [rect((0.5, 0.5), None, (0, 22), (340, 56)), text("Hard", 44, GOLD, True)]),
        obj("Number", [rect((0.5, 0.5), None, (0, -28), (340, 48)), text("Lvl: 1", 36, WHITE, True)]),
    ], active=False)
    buttons = [
        round_button("ButtonClose", (0, 1), (100, top), (130, 130), RED, caption="X", method="OnCloseButton",
                     component="InGameHardController", active=False),
        round_button("ButtonSettings", (0, 1), (100, top - 170), (110, 110), PURPLE, "UI/Hud/Gear",
                     method="OnSettingsButton", component="InGameHardController", active=False),
        round_button("ButtonShop", (1, 0), (-100, 160), (120, 120), GOLD, caption="SHOP", method="OnShopButton",
                     component="InGameHardController", active=False, caption_size=30),
        obj("Cashbar", [rect((0.5, 1), None, (0, -40), (260, 70)), image("#1E2140AA", "UI/Common/Bar")], [
            obj("Coin", [rect((0, 0.5), None, (30, 0), (64, 64)), image(WHITE, "UI/Meta/Coin")]),
            label("Value", "0", (20, 0), (160, 60), 40, WHITE)], active=False),
    ]
    fields = {"Cashbar": "View/Cashbar", "SettingsButton": "View/ButtonSettings", "ShopButton": "View/ButtonShop",
              "CloseButton": "View/ButtonClose", "PaidInkController": "View/PaidInk",
              "TextNumLevel": "View/LevelInfo/Number", "TextModeLevel": "View/LevelInfo/Mode",
              "LevelInfoPanel": "View/LevelInfo"}
    return canvas_root("InGameHardController", "InGameHardController", fields, 4, buttons + [ink, info],
                       "InGameViewCanvas")


def panel(children, size=(680, 820), color="#2D3266"):
    return obj("Panel", [rect((0.5, 0.5), None, (0, 40), size), image(color, "UI/Common/Panel")], children)


def next_button(name, caption, color, children=None, active=True):
    return round_button(name, (0.5, 0.5), (0, -270), (420, 130), color, caption=caption, method="OnButtonNext",
                        component="DebriefingHardController", children=children, active=active)


def debriefing_hard():
    reward = obj("Reward", [rect((0.5, 0.5), None, (0, 40), (420, 130))], [
        obj("Coin", [rect((0.5, 0.5), None, (-110, 0), (110, 110)), image(WHITE, "UI/Meta/Coin")]),
        obj("Value", [rect((0.5, 0.5), None, (60, 0), (220, 130)), text("0", 90, GOLD, True, "MiddleLeft")]),
    ])
    content = [
        obj("Rays", [rect((0.5, 0.5), None, (0, 150), (900, 900)), image("#FFD84A55", "UI/Meta/Rays")]),
        label("Title", "CHALLENGE WON!", (0, 330), (640, 90), 60, GOLD),
        obj("Trophy", [rect((0.5, 0.5), None, (0, 190), (150, 150)), image(GOLD, "UI/Common/Star")]),
        reward,
        label("RewardCaption", "first-win reward", (0, -60), (600, 56), 34, "#C9CCE8", bold=False),
        next_button("ButtonNext", "COLLECT", GREEN),
        next_button("ButtonNextNoReward", "NEXT", BLUE, active=False),
    ]
    coin_bar = obj("CoinBar", [
        rect((1, 1), None, (-150, -110), (240, 84)),
        {"type": "CashBarCanvas", "fields": {"Text": "View/CoinBar/Value", "CoinImage": "View/CoinBar/Coin",
                                               "animateSpeed": 4}},
    ], [
        obj("Pill", [stretch(), image("#00000077", "UI/Meta/Round")]),
        obj("Coin", [rect((0, 0.5), None, (40, 0), (76, 76)), image(WHITE, "UI/Meta/Coin")]),
        obj("Value", [rect((0, 0), (1, 1), (30, 0), (-80, 0)), text("0", 46, WHITE, True)]),
    ])
    children = [obj("Dim", [stretch(-20), image("#151A36D9", raycast=True)]), panel(content), coin_bar]
    fields = {"ButtonNext": "View/Panel/ButtonNext", "ButtonNextNoReward": "View/Panel/ButtonNextNoReward",
              "TextReward": "View/Panel/Reward/Value", "CashBar": "View/CoinBar"}
    return canvas_root("DebriefingHardController", "DebriefingHardController", fields, 20, children,
                       "DebriefingViewCanvas")


def game_over_hard():
    content = [
        label("Title", "CHALLENGE FAILED", (0, 300), (640, 90), 56, WHITE),
        obj("Egg", [rect((0.5, 0.5), None, (0, 60), (220, 280)), image("#F4EBDD", "UI/Meta/Round")], [
            label("Face", "x  x", (0, 30), (200, 80), 56, INK)]),
        label("Hint", "Try a different line", (0, -170), (600, 60), 40, "#C9CCE8", bold=False),
    ]
    children = [obj("Dim", [stretch(-20), image("#0A0F28C8", raycast=True)]), panel(content, (680, 760), "#5A2A3C")]
    return canvas_root("GameOverHardController", "GameOverHardController", {}, 20, children, "GameOverHardView")


def heart(name, pos, size, color=RED):
    return obj(name, [rect((0.5, 0.5), None, pos, size), image(color, "UI/Meta/Round")], [
        label("Mark", "\u2665", (0, 4), size, int(size[1] * 0.7), WHITE)])


def add_heart_popup():
    tester = {"type": "RewardReadyTester", "fields": {"ObjectsShowHide": ["View/Panel/ButtonAddHeart/Ad"]}}
    content = [
        label("Title", "MORE HEARTS", (0, 330), (640, 90), 60, INK),
        heart("Heart", (-80, 150), (200, 200)),
        label("Count", "0", (90, 150), (160, 140), 110, INK),
        label("Next", "next heart in", (0, -10), (600, 56), 36, "#5A6080", bold=False),
        label("Timer", "20:00", (0, -70), (400, 80), 64, INKBLUE),
        round_button("ButtonAddHeart", (0.5, 0.5), (0, -200), (420, 130), GREEN, caption="+ HEARTS",
                     method="OnClickButtonGerHeart", component="AddHeartPopupController", children=[
                         obj("Ad", [rect((0.5, 0.5), None, (190, 50), (64, 64)), image(BLUE, "UI/Meta/Round")],
                             [obj("Icon", [stretch(8), image(WHITE, "UI/Hud/Ad")])])]),
        label("TextAdNotReady", "Video is loading...", (0, -290), (600, 50), 32, "#9AA0B8", bold=False),
        round_button("ButtonClose", (0.5, 0.5), (0, -350), (300, 80), "#9AA0B8", caption="Close",
                     method="OnClickButtonExit", component="AddHeartPopupController", caption_size=34),
    ]
    children = [obj("Dim", [stretch(-20), image("#0A0F28C8", raycast=True)]),
                panel(content, (680, 860), "#FFFFFF")]
    root = canvas_root("AddHeartPopupController", "AddHeartPopupController", {
        "ButtonClose": "View/Panel/ButtonClose", "ButtonAddHeart": "View/Panel/ButtonAddHeart",
        "TextTimer": "View/Panel/Timer", "TextAdNotReady": "View/Panel/TextAdNotReady",
        "TextHeartCount": "View/Panel/Count", "RewardReadyTester": "View/Panel"}, 32, children, "AddHeartPopupView")
    root["children"][0]["children"][1]["components"].append(tester)
    return root


def challenge_unlocked_popup():
    content = [
        label("Title", "NEW CHALLENGES!", (0, 330), (640, 90), 58, GOLD),
        obj("Badge", [rect((0.5, 0.5), None, (0, 140), (240, 240)), image(RED, "UI/Meta/Round")], [
            label("Vs", "VS", (0, 0), (240, 160), 100, WHITE)]),
        obj("ContentCount", [rect((0.5, 0.5), None, (0, -40), (600, 70))], [
            obj("Text", [rect((0.5, 0.5), None, (-70, 0), (120, 70)), text("1", 56, GOLD, True)]),
            label("Caption", "levels to open", (70, 0), (360, 60), 38, WHITE, bold=False)]),
        round_button("ButtonGo", (0.5, 0.5), (0, -180), (420, 130), GREEN, caption="PLAY",
                     method="OnButtonClickGoChallenge", component="ChallengeUnlockedPopupController"),
        round_button("ButtonNo", (0.5, 0.5), (0, -320), (300, 80), "#9AA0B8", caption="No, thanks",
                     method="OnButtonClickNoThanks", component="ChallengeUnlockedPopupController", caption_size=34),
    ]
    children = [obj("Dim", [stretch(-20), image("#0A0F28C8", raycast=True)]), panel(content)]
    return canvas_root("ChallengeUnlockedPopupController", "ChallengeUnlockedPopupController", {
        "TextCountOpenLevels": "View/Panel/ContentCount/Text", "ContentCount": "View/Panel/ContentCount"}, 33,
        children, "ChallengeUnlockedPopupView")


def lobby_hard_banner():
    # The challenge levels' start panel; it slides down from StartPositionMovePanel to where it is laid out.
    panel = obj("Panel", [rect((0.5, 1), None, (0, -200), (520, 130)), image(RED, "UI/Meta/Round")], [
        obj("Text", [stretch(), text("CHALLENGE! ", 56, WHITE, True)])])
    return canvas_root("LobbyHardController", "LobbyHardController", {
        "StartPositionMovePanel": [0, 200], "TargetMovePanel": "View/Panel", "TextLevel": "View/Panel/Text"}, 5,
        [panel], "LobbyViewCanvas")


def main():
    for folder, name, fn in [("meta", "LobbyHardBanner", lobby_hard_banner), ("gameplay", "InGameHardHud", hard_hud), ("meta", "DebriefingHard", debriefing_hard),
                             ("meta", "GameOverHard", game_over_hard), ("meta", "AddHeartPopup", add_heart_popup),
                             ("meta", "ChallengeUnlockedPopup", challenge_unlocked_popup)]:
        with open(os.path.join(ROOT, folder, name + ".json"), "w") as f:
            json.dump(fn(), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
