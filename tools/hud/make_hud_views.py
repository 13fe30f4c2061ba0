#!/usr/bin/env python3
"""Writes the in-level HUD and its dialogs (content/templates/gameplay/{InGameHud,RanOutInkDialog,InkRefill,
HintPopup}.json) for the boot scene's UI: restart, settings and skip buttons at the top, the hint button
with its free-hint badge, the lines counter, the drawn-length meter with its stars and the ink bar; the
ran-out-of-ink dialog with its countdown and refill-now button; the refill overlay; the hint-pack popup.
Reference resolution 828 x 1792, like the other screens. The same run always writes the same files."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "content"))
from view_json import image, obj, rect, stretch  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "templates", "gameplay")

WHITE = "#FFFFFF"
INK = "#1E2140"
GOLD = "#FFD84A"
BLUE = "#3C8CF0"
GREEN = "#4CC25A"
ORANGE = "#FF9A2E"
PURPLE = "#8A5CF0"
RED = "#F0504A"
INKBLUE = "#2F6BFF"


def text(value, size=40, color=WHITE, bold=True, align="MiddleCenter"):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "color": color, "bold": bold,
                                       "alignment": align}}


def label(name, value, pos, size, font, color=WHITE, anchor=(0.5, 0.5), bold=True):
    return obj(name, [rect(anchor, None, pos, size), text(value, font, color, bold)])


def round_button(name, anchor, pos, size, color, icon=None, caption=None, method=None, component="InGameControllerCanvas",
                 target="", children=None, active=True, caption_size=44):
    kids = [obj("Shadow", [rect((0, 0), (1, 1), (0, -8), (0, 0)), image("#00000055", "UI/Meta/Round")]),
            obj("Face", [stretch(), image(color, "UI/Meta/Round")])]
    if icon:
        kids.append(obj("Icon", [rect((0.5, 0.5), None, (0, 0), (size[1] * 0.62, size[1] * 0.62)),
                                 image(WHITE, icon)]))
    if caption:
        kids.append(obj("Caption", [stretch(), text(caption, caption_size, WHITE, True)]))
    kids += children or []
    comps = [rect(anchor, None, pos, size), image("#00000000", raycast=True)]
    if method:
        comps.append({"type": "Button", "fields": {"onClick": [
            {"target": target, "component": component, "method": method}]}})
    else:
        comps.append({"type": "Button"})
    comps.append({"type": "BaseButton"})
    return obj(name, comps, kids, active)


def challenge_button():
    # The challenge widget shows the openable extra levels in its badge, pulses after a wait and raises its
    # click for the HUD.
    path = "View/ButtonChallenge"
    button = round_button("ButtonChallenge", (0, 0), (100, 160), (120, 120), RED, caption="VS",
                          method="OnChallengeButtonClick", component="ButtonChallengeSystem", target=path,
                          children=[badge("Badge", "0", GOLD, active=False)], active=False)
    button["components"].append({"type": "ButtonChallengeSystem", "fields": {
        "ImageCount": path + "/Badge", "TextNewLvlCount": path + "/Badge/Text", "ButtonChallenge": path,
        "ButtonFlashDelay": 30}})
    return button


def pulsing(button):
    # The special button swells until it has been pressed once (the HUD switches the pulse).
    button["components"].append({"type": "ScalePulse", "fields": {"Scale": 1.1, "Period": 1.0}})
    return button


def badge(name, value, color=RED, pos=(48, 48), active=True):
    # A count badge, or with no value the watch-an-ad badge.
    inner = obj("Text", [stretch(), text(value, 38, WHITE, True)]) if value else \
        obj("Icon", [stretch(8), image(WHITE, "UI/Hud/Ad")])
    return obj(name, [rect((0.5, 0.5), None, pos, (64, 64)), image(color, "UI/Meta/Round")], [inner], active)


def canvas_root(name, controller, fields, order, children, view_type):
    return {
        "name": name,
        "components": [
            rect((0, 0), (1, 1), (0, 0), (0, 0)),
            {"type": "Canvas", "fields": {"sortingOrder": order}},
            {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                                "referenceResolution": [828, 1792], "matchWidthOrHeight": 1}},
            {"type": controller, "fields": fields},
        ],
        "children": [obj("View", [stretch(), {"type": view_type}], children, active=False)],
    }


def filled_bar(name, pos, size, color, anchor=(0.5, 1), children=None, icon=None):
    kids = [obj("Back", [stretch(), image("#1E214099", "UI/Common/Bar")]),
            obj("Fill", [stretch(4), image(color, "UI/Common/Bar", type="Filled", fillMethod="Horizontal")])]
    kids += children or []
    return obj(name, [rect(anchor, None, pos, size)], kids)


def hud():
    top = -120
    lines = obj("LinesCount", [rect((0.5, 1), None, (0, -420), (220, 150)), {"type": "LinesCount", "fields": {
        "TextLinesCount": "View/LinesCount/Count", "TextLines": "View/LinesCount/Lines"}}], [
        obj("Back", [stretch(), image("#1E2140AA", "UI/Common/Panel")]),
        label("Count", "1", (0, 22), (200, 90), 84, GOLD),
        label("Lines", "LINE", (0, -46), (200, 50), 36, WHITE),
    ], active=False)
    stars = obj("Stars", [rect((0.5, 0.5), None, (0, 58), (240, 80))], [
        obj("Star%d" % (i + 1), [rect((0.5, 0.5), None, (-80 + 80 * i, 0), (72, 72)), image(GOLD, "UI/Common/Star")])
        for i in range(3)])
    meter = obj("DrawProgress", [rect((0.5, 1), None, (0, top - 110), (440, 56)), {"type": "DrawProgress", "fields": {
        "ProgressBar": "View/DrawProgress/Fill", "TextPercent": "View/DrawProgress/Percent",
        "ImageStarLimit_3": "View/DrawProgress/Limit3", "ImageStarLimit_2": "View/DrawProgress/Limit2",
        "Star1": "View/DrawProgress/Stars/Star1", "Star2": "View/DrawProgress/Stars/Star2",
        "Star3": "View/DrawProgress/Stars/Star3", "LevelStars": "View/DrawProgress/Stars", "DrawLenght": 200}}], [
        obj("Back", [stretch(), image("#1E214099", "UI/Common/Bar")]),
        obj("Fill", [stretch(4), image(GREEN, "UI/Common/Bar", type="Filled", fillMethod="Horizontal")]),
        obj("Limit3", [rect((0.6, 0.5), None, (0, 0), (6, 56)), image(WHITE)]),
        obj("Limit2", [rect((0.3, 0.5), None, (0, 0), (6, 56)), image(WHITE)]),
        # The meter only shows: a tap on a prop under it must reach the prop.
        obj("Percent", [rect((0.5, 0.5), None, (0, 0), (200, 56)), dict(text("100%", 34, WHITE), fields=dict(
            text("100%", 34, WHITE)["fields"], raycastTarget=False))]),
        stars,
    ], active=False)
    ink = obj("PaidInk", [rect((0.5, 1), None, (0, top), (480, 64)), {"type": "PaidInkController", "fields": {
        "ProgressBar": "View/PaidInk/Bar", "BottleInc": "View/PaidInk/Bottle/Fill"}}], [
        obj("Bar", [rect((0, 0), (1, 1), (36, 0), (-72, 0)),
                    {"type": "ProgressBar", "fields": {"Bar": "View/PaidInk/Bar/Fill", "TextPercent": "View/PaidInk/Bar/Percent"}}], [
            obj("Back", [stretch(), image("#1E2140AA", "UI/Common/Bar")]),
            obj("Fill", [stretch(5), image(INKBLUE, "UI/Common/Bar", type="Filled", fillMethod="Horizontal")]),
            label("Percent", "100%", (0, 0), (220, 60), 36, WHITE),
        ]),
        obj("Bottle", [rect((0, 0.5), None, (0, 0), (96, 96))], [
            obj("Back", [stretch(), image("#1E2140CC", "UI/Hud/Bottle")]),
            obj("Fill", [stretch(6), image(INKBLUE, "UI/Hud/Bottle", type="Filled", fillMethod="Vertical")]),
        ]),
    ], active=False)
    hint = obj("Hint", [rect((1, 1), None, (-100, top - 170), (150, 150)), {"type": "HintSystem", "fields": {
        "ImageCount": "View/Hint/ButtonHint/Count", "ImageAds": "View/Hint/ButtonHint/Ad",
        "TextFreeCount": "View/Hint/ButtonHint/Count/Text", "ButtonHint": "View/Hint/ButtonHint",
        "RewardReadyTester": "View/Hint"}}, {"type": "RewardReadyTester", "fields": {"ObjectsShowHide": ["View/Hint/ButtonHint/Ad"]}}], [
        round_button("ButtonHint", (0.5, 0.5), (0, 0), (130, 130), ORANGE, "UI/Hud/Bulb", method="OnHintButtonClick",
                     component="HintSystem", target="View/Hint", children=[
                         badge("Count", "2"), badge("Ad", "", BLUE, active=False)]),
    ], active=False)
    buttons = [
        round_button("ButtonRestart", (0, 1), (100, top), (130, 130), BLUE, "UI/Hud/Restart", method="OnRestartButton"),
        round_button("ButtonSettings", (0, 1), (100, top - 170), (110, 110), PURPLE, "UI/Hud/Gear", method="OnSettingsButton"),
        round_button("ButtonHome", (0, 1), (100, top - 170), (110, 110), PURPLE, caption="HOME", method="OnHomeButton",
                     active=False, caption_size=28),
        round_button("ButtonLevels", (0, 1), (100, top - 170), (110, 110), PURPLE, caption="MAP", method="OnLevelsButton",
                     active=False, caption_size=30),
        round_button("ButtonSkip", (1, 1), (-100, top), (130, 130), GREEN, "UI/Hud/Skip", method="OnSkipButton",
                     children=[badge("Ad", "", BLUE)]),
        round_button("ButtonShop", (1, 0), (-100, 160), (120, 120), GOLD, caption="SHOP", method="OnShopButton",
                     active=False, caption_size=30),
        challenge_button(),
        pulsing(round_button("ButtonSpecial", (0, 0), (100, 310), (120, 120), PURPLE, caption="EPIC",
                             method="OnSpecialButtonClicked", active=False, caption_size=30)),
        obj("Cashbar", [rect((0.5, 1), None, (0, -40), (260, 70)), image("#1E2140AA", "UI/Common/Bar")], [
            obj("Coin", [rect((0, 0.5), None, (30, 0), (64, 64)), image(WHITE, "UI/Meta/Coin")]),
            label("Value", "0", (20, 0), (160, 60), 40, WHITE)], active=False),
    ]
    positions = [obj("DrawProgressLongPosition", [rect((0.5, 1), None, (0, top - 110), (10, 10))]),
                 obj("DrawProgressShortPosition", [rect((0.5, 1), None, (0, top - 110), (10, 10))])]
    children = buttons + [lines, meter, ink, hint] + positions
    fields = {
        "Cashbar": "View/Cashbar", "RestartButton": "View/ButtonRestart", "SpecialButton": "View/ButtonSpecial",
        "HomeButton": "View/ButtonHome", "LevelsButton": "View/ButtonLevels", "SettingsButton": "View/ButtonSettings",
        "SkipButton": "View/ButtonSkip", "ShopButton": "View/ButtonShop", "ChallengeButton": "View/ButtonChallenge",
        "LinesCount": "View/LinesCount", "HintSystem": "View/Hint", "DrawProgress": "View/DrawProgress",
        "PaidInkController": "View/PaidInk", "DrawProgressShortPosition": "View/DrawProgressShortPosition",
        "DrawProgressLongPosition": "View/DrawProgressLongPosition", "SpecialButtonPulse": "View/ButtonSpecial"}
    return canvas_root("InGameControllerCanvas", "InGameControllerCanvas", fields, 4, children, "InGameViewCanvas")


def panel(children, size=(680, 820)):
    return obj("Panel", [rect((0.5, 0.5), None, (0, 40), size), image("#FFFFFF", "UI/Common/Panel")], children)


def ran_out():
    refill = obj("RefillNow", [rect((0.5, 0.5), None, (0, -250), (420, 140)), {"type": "RefillNowSystem", "fields": {
        "ImageCount": "View/Panel/RefillNow/ButtonRefill/Count", "ImageAds": "View/Panel/RefillNow/ButtonRefill/Ad",
        "TextFreeCount": "View/Panel/RefillNow/ButtonRefill/Count/Text",
        "ButtonRefill": "View/Panel/RefillNow/ButtonRefill", "RewardReadyTester": "View/Panel/RefillNow"}},
        {"type": "RewardReadyTester", "fields": {"ObjectsShowHide": []}}], [
        round_button("ButtonRefill", (0.5, 0.5), (0, 0), (420, 130), GREEN, caption="REFILL NOW",
                     method="OnRefillButtonClick", component="RefillNowSystem", target="View/Panel/RefillNow",
                     children=[badge("Count", "2", RED, (190, 50)), badge("Ad", "", BLUE, (190, 50), active=False)])],
        active=False)
    content = [
        label("Title", "OUT OF INK!", (0, 330), (640, 90), 64, INK),
        obj("Bottle", [rect((0.5, 0.5), None, (0, 120), (240, 240)), image("#C9D3F2", "UI/Hud/Bottle")], [
            obj("Drop", [rect((0.5, 0.5), None, (0, -30), (90, 90)), image(INKBLUE, "UI/Hud/Drop")])]),
        label("Wait", "Free refill in", (0, -60), (600, 60), 40, "#5A6080", bold=False),
        obj("Countdown", [rect((0.5, 0.5), None, (0, -130), (400, 90)), text("10:00", 72, INKBLUE, True),
                          {"type": "CountdownTimer", "fields": {"TimerText": "View/Panel/Countdown"}}]),
        refill,
    ]
    children = [obj("Dim", [stretch(-20), image("#0A0F28C8", raycast=True)]), panel(content)]
    fields = {"CountdownTimer": "View/Panel/Countdown", "RefillNowSystem": "View/Panel/RefillNow"}
    return canvas_root("RanOutInkDialogController", "RanOutInkDialogController", fields, 30, children,
                       "RanOutInkDialogView")


def scaled(o, k):
    o["transform"] = {"scale": [k, k, 1]}
    return o


def refill_overlay():
    # The bottle's flash when it is full: a quick swell and back (its place in the layout has scale 1).
    flash = {"name": "FlashBottle", "length": 0.4, "loop": False, "tracks": [
        {"property": axis, "curve": {"keys": [
            {"time": 0, "value": 1, "inTangent": 0.0, "outTangent": 0.0},
            {"time": 0.15, "value": 1.15, "inTangent": 0.0, "outTangent": 0.0},
            {"time": 0.4, "value": 1, "inTangent": 0.0, "outTangent": 0.0}]}} for axis in ("ScaleX", "ScaleY")]}
    children = [
        obj("Background", [stretch(-20), image("#00000000", raycast=True)]),
        # Where the bar and the bottle enter, and how big they grow there before they fly to their places.
        scaled(obj("StartBarPosition", [rect((0.5, 0.5), None, (0, -520), (10, 10))]), 0.6),
        scaled(obj("StartBottlePosition", [rect((0.5, 0.5), None, (0, 480), (10, 10))]), 1.3),
        obj("Bottle", [rect((0.5, 0.5), None, (0, 160), (320, 320)),
                       {"type": "Animator", "fields": {"states": [flash]}}], [
            obj("Back", [stretch(), image("#C9D3F2", "UI/Hud/Bottle")]),
            obj("Fill", [stretch(10), image(INKBLUE, "UI/Hud/Bottle", type="Filled", fillMethod="Vertical")])]),
        filled_bar("Bar", (0, -90), (520, 70), INKBLUE, anchor=(0.5, 0.5), children=[
            label("Progress", "0%", (0, 0), (300, 64), 44, WHITE)]),
        label("TextRefill", "REFILLING...", (0, -200), (600, 80), 54, WHITE),
        label("TextFull", "FULL!", (0, -200), (600, 90), 72, GOLD),
    ]
    fields = {"TextProgress": "View/Bar/Progress", "FillBar": "View/Bar/Fill", "FillBottle": "View/Bottle/Fill",
              "Background": "View/Background", "TextFull": "View/TextFull", "TextRefill": "View/TextRefill",
              "StartBarPosition": "View/StartBarPosition", "StartBottlePosition": "View/StartBottlePosition",
              "Bar": "View/Bar", "Bottle": "View/Bottle", "BottleAnimator": "View/Bottle",
              "EaseMoveBar": "OutCubic", "EaseMoveBottle": "OutBack", "DurationMoveBar": 0.5,
              "DurationMoveBottle": 0.6}
    return canvas_root("InklRefillController", "InklRefillController", fields, 31, children, "InkRefillViewCanvas")


def hint_popup():
    content = [
        label("Title", "NEED A HINT?", (0, 330), (640, 90), 60, INK),
        obj("ImageHint", [rect((0.5, 0.5), None, (0, 110), (260, 260))], [
            obj("Glow", [stretch(), image("#FFD84A66", "UI/Meta/Round")]),
            obj("Bulb", [stretch(40), image(ORANGE, "UI/Hud/Bulb")]),
            label("Count", "x3", (90, -90), (140, 80), 60, INK)]),
        label("Offer", "Watch a video for 3 hints", (0, -80), (640, 60), 38, "#5A6080", bold=False),
        round_button("ButtonGet", (0.5, 0.5), (0, -200), (420, 130), GREEN, caption="GET 3", children=[
            badge("Ad", "", BLUE, (190, 50))]),
        round_button("ButtonClose", (0.5, 0.5), (0, -330), (300, 90), "#9AA0B8", caption="No, thanks", caption_size=34),
    ]
    children = [obj("Dim", [stretch(-20), image("#0A0F28C8", raycast=True)]), panel(content)]
    fields = {"ImageHint": "View/Panel/ImageHint", "ButtonGet": "View/Panel/ButtonGet",
              "ButtonClose": "View/Panel/ButtonClose"}
    return canvas_root("HintPopupController", "HintPopupController", fields, 30, children, "HintPopupView")


def tutorial_hint():
    root = canvas_root("TutorialHintController", "TutorialHintController", {}, 6, [], "TutorialHintView")
    # The view is the hand itself: the controller moves it to the hint button and back.
    root["children"] = [obj("Hand", [rect((0.5, 0.5), None, (0, -260), (150, 150)), image("#FFE2C4", "UI/Hud/Hand"),
                                     {"type": "TutorialHintView"}], active=False)]
    return root


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, fn in [("InGameHud", hud), ("RanOutInkDialog", ran_out), ("InkRefill", refill_overlay),
                     ("HintPopup", hint_popup), ("TutorialHint", tutorial_hint)]:
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            json.dump(fn(), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
