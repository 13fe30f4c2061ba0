#!/usr/bin/env python3
"""Writes the hub's and the popups' view templates (content/templates/meta/): the hub popup with its level
road, shop, challenge and special tabs, the settings, add-coins, chest and hat popups. Uses the builders of make_meta_views.py;
the same run always writes the same files."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_meta_views import GOLD, WHITE, image, label, obj, rect, stretch, text  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "templates", "meta")
CARD = "#2D3266"
HEAD = "#3E4585"
DIM = "#0B0E24B0"
GREEN = "#58C83C"
ORANGE = "#E8661F"
GREY = "#7A7F9A"


def press(name, pos, size, color, caption, method, component, caption_size=48, anchor=(0.5, 0.5), argument=None,
          children=None, face="UI/Meta/Round", active=True, invisible=False, target=""):
    call = {"target": target, "component": component, "method": method}
    if argument is not None:
        call["argument"] = argument
    kids = []
    if not invisible:
        kids.append(obj("Shadow", [rect((0, 0), (1, 1), (0, -8), (0, 0)), image("#00000055", face)]))
        kids.append(obj("Face", [stretch(), image(color, face)]))
        if caption:
            kids.append(obj("Caption", [stretch(), text(caption, caption_size, WHITE, True)]))
    kids += children or []
    comps = [rect(anchor, None, pos, size), image("#00000000", raycast=True),
             {"type": "Button", "fields": {"onClick": [call]}}]
    if not invisible:
        comps.append({"type": "BaseButton"})
    return obj(name, comps, kids, active)


def close_x(component, method="OnClickButtonExit", pos=(300, 410), name="ButtonClose"):
    return press(name, pos, (96, 96), "#D8433C", "X", method, component, 44, face="UI/Meta/Disc")


def coin_bar(path, pos=(-150, -110)):
    return obj("CoinBar", [
        rect((1, 1), None, pos, (240, 84)),
        {"type": "CashBarCanvas", "fields": {"Text": path + "/Value", "CoinImage": path + "/Coin", "animateSpeed": 4}},
    ], [
        obj("Pill", [stretch(), image("#00000077", "UI/Meta/Round")]),
        obj("Coin", [rect((0, 0.5), None, (40, 0), (76, 76)), image(WHITE, "UI/Meta/Coin")]),
        obj("Value", [rect((0, 0), (1, 1), (30, 0), (-80, 0)), text("0", 46, WHITE, True)]),
    ])


def card(size, title, children, pos=(0, 0)):
    return obj("Card", [rect((0.5, 0.5), None, pos, size), image(CARD, "UI/Meta/Panel")], [
        obj("Header", [rect((0.5, 1), None, (0, -24), (size[0] - 180, 96), (0.5, 1)), image(HEAD, "UI/Meta/Round")],
            [obj("Caption", [stretch(), text(title, 48, WHITE, True)])]),
    ] + children)


def screen(name, controller, fields, view_type, view_children, order, extra_components=None, extra_children=None):
    view = obj("View", [stretch(), {"type": view_type}], view_children, active=False)
    return obj(name, [stretch(), {"type": "Canvas", "fields": {"sortingOrder": order}},
                      {"type": controller, "fields": fields}] + (extra_components or []), [view] + (extra_children or []))


def toggle(name, caption, y, method):
    return obj(name, [rect((0.5, 0.5), None, (0, y), (560, 120))], [
        obj("Caption", [rect((0, 0.5), None, (170, 0), (340, 100)), text(caption, 36, WHITE, True, "MiddleLeft")]),
        obj("Switch", [rect((1, 0.5), None, (-100, 0), (170, 84)), image(GREY, "UI/Meta/Round", raycast=True),
                       {"type": "Toggle", "fields": {"graphic": "View/Card/%s/Switch/On" % name,
                                                     "onValueChanged": [{"target": "", "component": "SettingsControllerCanvas", "method": method}]}}], [
            obj("Off", [rect((0, 0.5), None, (42, 0), (70, 70)), image("#C9CCDA", "UI/Meta/Disc")]),
            obj("On", [stretch(), image(GREEN, "UI/Meta/Round")], [
                obj("Knob", [rect((1, 0.5), None, (-42, 0), (70, 70)), image(WHITE, "UI/Meta/Disc")]),
                obj("Mark", [rect((0, 0.5), None, (48, 0), (70, 70)), text("ON", 22, WHITE, True)])]),
        ]),
    ])


def settings():
    digits = [press("Digit%d" % d, (-240 + 120 * (d - 1), -24), (110, 96), "#00000000", "", "OnInvisibleDebugButton",
                    "SettingsControllerCanvas", anchor=(0.5, 1), argument=str(d), invisible=True) for d in range(1, 6)]
    debug = obj("Debug", [rect((0.5, 0), None, (0, 250), (600, 120))], [
        press("Next", (-225, 0), (140, 96), ORANGE, "NEXT", "OnNextLevelButton", "SettingsControllerCanvas", 26),
        press("Clear", (-75, 0), (140, 96), "#D8433C", "CLEAR", "OnClear", "SettingsControllerCanvas", 26),
        press("Coins", (75, 0), (140, 96), GOLD, "+1000", "OnCoins", "SettingsControllerCanvas", 26),
        press("Hints", (225, 0), (140, 96), GREEN, "+5 HINT", "OnAddFreeHintButton", "SettingsControllerCanvas", 22),
    ], active=False)
    body = card((700, 900), "SETTINGS", [
        obj("Icon", [rect((0.5, 0.5), None, (0, 240), (150, 150)), image(GOLD, "UI/Meta/Disc")],
            [obj("Gear", [stretch(), text("\u2699", 80, CARD, True)])]),
        toggle("Sound", "SOUND", 60, "OnToggleSoundsHandler"),
        toggle("Vibro", "VIBRATION", -90, "OnToggleVibroHandler"),
        label("Version", "Ver 1.0.0 (build ?)", (0, -260), (600, 60), 30, "#C9CCDA"),
        label("Config", "config -", (0, -320), (600, 50), 26, "#9AA0C0"),
        close_x("SettingsControllerCanvas", "OnCloseHandler"),
        debug,
    ] + digits)
    return screen("SettingsPopup", "SettingsControllerCanvas", {
        "toggleSound": "View/Card/Sound/Switch", "toggleVibro": "View/Card/Vibro/Switch",
        "TextVersion": "View/Card/Version", "TextConfig": "View/Card/Config",
        "DebugButtons": ["View/Card/Debug"], "DeveloperCode": "31524",
        "DeveloperCodeButtons": ["View/Card/Digit%d" % d for d in range(1, 6)]},
        "SettingsViewCanvas", [obj("Dim", [stretch(), image(DIM, raycast=True)]), body], 40)


def add_coins():
    body = card((700, 820), "FREE COINS", [
        obj("Rays", [rect((0.5, 0.5), None, (0, 130), (420, 420)), image("#FFD84A55", "UI/Meta/Rays")]),
        obj("Coin", [rect((0.5, 0.5), None, (0, 130), (220, 220)), image(WHITE, "UI/Meta/Coin")]),
        label("Amount", "+500", (0, -50), (400, 110), 80, GOLD),
        press("ButtonAddCoins", (0, -220), (420, 130), GREEN, "GET", "OnClickButtonGerCoins", "AddCoinsPopupController", 56,
              children=[obj("Ad", [rect((0, 0.5), None, (64, 0), (76, 76)), image(WHITE, "UI/Meta/Disc")],
                            [obj("Mark", [stretch(), text("AD", 26, ORANGE, True)])])]),
        label("NotReady", "No video right now", (0, -330), (600, 60), 30, "#C9CCDA"),
        close_x("AddCoinsPopupController"),
        obj("FlyFrom", [rect((0.5, 0.5), None, (0, 130), (10, 10))]),
        # The ad button shows only while an ad can be watched; "No video right now" lies under it.
        obj("Tester", [{"type": "RewardReadyTester", "fields": {"ObjectsShowHide": ["View/Card/ButtonAddCoins"]}}]),
    ])
    return screen("AddCoinsPopup", "AddCoinsPopupController", {
        "CoinsReward": 500, "TextTitle": "View/Card/Header/Caption", "TextAdNotReady": "View/Card/NotReady",
        "ButtonClose": "View/Card/ButtonClose", "ButtonAddCoins": "View/Card/ButtonAddCoins",
        "CashBar": "View/CoinBar", "StartFlyCoinsPosition": "View/Card/FlyFrom", "RewardReadyTester": "View/Card/Tester"},
        "AddCoinsPopupView", [obj("Dim", [stretch(), image(DIM, raycast=True)]), body, coin_bar("View/CoinBar")], 45)


def hat_place(path, pos, size=260):
    return obj("HatPlace", [rect((0.5, 0.5), None, pos, (size, size)),
                            {"type": "HatRewardPlace", "fields": {
                                "HatTarget": path + "/Hat", "EggImage": path + "/Egg", "EggSilhouette": path + "/Silhouette",
                                "QuationMark": path + "/Question", "StarsEffect": path + "/Stars", "RaysEffect": path + "/Rays"}}], [
        obj("Rays", [rect((0.5, 0.5), None, (0, 0), (size * 1.6, size * 1.6)), image("#FFD84A66", "UI/Meta/Rays")], active=False),
        obj("Egg", [rect((0.5, 0.5), None, (0, -size * 0.08), (size * 0.62, size * 0.8)), image("#F6F1E4", "UI/Meta/Disc")]),
        obj("Silhouette", [rect((0.5, 0.5), None, (0, -size * 0.08), (size * 0.62, size * 0.8)), image("#151833", "UI/Meta/Disc")]),
        obj("Question", [rect((0.5, 0.5), None, (0, -size * 0.08), (size * 0.5, size * 0.5)), text("?", 70, GOLD, True)]),
        obj("Hat", [rect((0.5, 0.5), None, (0, size * 0.36), (size * 0.72, size * 0.54)), image(WHITE)], active=False),
        obj("Stars", [rect((0.5, 0.5), None, (0, size * 0.5), (size, 60)), text("* * *", 40, GOLD, True)], active=False),
    ])


def hat_popup():
    body = card((700, 900), "NEW HAT!", [
        hat_place("View/Card/HatPlace", (0, 110), 340),
        label("Name", "Cowboy hat", (0, -130), (600, 80), 50, GOLD),
        press("ButtonGetReward", (0, -280), (420, 130), GREEN, "GET IT", "OnButtonGetHatClick", "GetHatPopupController", 52,
              children=[obj("Ad", [rect((0, 0.5), None, (64, 0), (76, 76)), image(WHITE, "UI/Meta/Disc")],
                            [obj("Mark", [stretch(), text("AD", 26, ORANGE, True)])])]),
        close_x("GetHatPopupController"),
    ])
    return screen("HatPopup", "GetHatPopupController", {
        "ButtonClose": "View/Card/ButtonClose", "ButtonGetReward": "View/Card/ButtonGetReward",
        "TextHat": "View/Card/Name", "HatRewardPlace": "View/Card/HatPlace"},
        "GetHatView", [obj("Dim", [stretch(), image(DIM, raycast=True)]), body], 50)


def chest_states():
    """The chest's clips: a slow breath while closed, a pop that ends in the open event, a settle."""
    def key(t, v):
        return {"time": t, "value": v, "inTangent": 0.0, "outTangent": 0.0}

    def state(name, length, tracks, events=(), loop=False):
        return {"name": name, "length": length, "loop": loop,
                "tracks": [{"property": p, "curve": {"keys": k}} for p, k in tracks],
                "events": [{"time": t, "functionName": f} for t, f in events]}
    return [
        state("Chest_Idle", 1.6, [("Scale", [key(0, 1), key(0.8, 1.03), key(1.6, 1)])], loop=True),
        state("Chest_Open", 0.6, [("Scale", [key(0, 1), key(0.2, 1.16), key(0.4, 0.96), key(0.6, 1)]),
                                  ("RotationZ", [key(0, 0), key(0.1, -6), key(0.2, 6), key(0.3, -3), key(0.4, 0)])],
              [(0.6, "OnChestOpened")]),
        state("Chest_Close", 0.3, [("Scale", [key(0, 1), key(0.15, 0.95), key(0.3, 1)])]),
    ]


def chest(i):
    x = (i % 3 - 1) * 230
    y = 210 - (i // 3) * 210
    path = "View/Chests/Chest%d" % (i + 1)
    closed = obj("Closed", [stretch()], [
        obj("Body", [rect((0.5, 0), None, (0, 10), (170, 100), (0.5, 0)), image("#8A5A2B", "UI/Meta/Round")]),
        obj("Lid", [rect((0.5, 0), None, (0, 100), (184, 70), (0.5, 0)), image("#A86D35", "UI/Meta/Round")]),
        obj("Band", [rect((0.5, 0), None, (0, 10), (34, 160), (0.5, 0)), image(GOLD)]),
        obj("Lock", [rect((0.5, 0), None, (0, 84), (46, 46), (0.5, 0)), image("#F2C230", "UI/Meta/Disc")]),
    ])
    open_ = obj("Open", [stretch()], [
        obj("Lid", [rect((0.5, 0), None, (0, 128), (184, 44), (0.5, 0)), image("#A86D35", "UI/Meta/Round")]),
        obj("Inside", [rect((0.5, 0), None, (0, 10), (170, 118), (0.5, 0)), image("#3B2414", "UI/Meta/Round")]),
        obj("Body", [rect((0.5, 0), None, (0, 10), (170, 70), (0.5, 0)), image("#8A5A2B", "UI/Meta/Round")]),
    ], active=False)
    return obj("Chest%d" % (i + 1), [
        rect((0.5, 0.5), None, (x, y), (200, 190)), image("#00000000", raycast=True),
        {"type": "Button", "fields": {"onClick": [{"target": path, "component": "Chest", "method": "OnClick"}]}},
        {"type": "Chest", "fields": {
            "ClosedLook": path + "/Closed", "OpenLook": path + "/Open", "CoinsRewardImage": path + "/Coin",
            "HatRewardImage": path + "/Hat", "AdImage": path + "/Ad", "TextCoinsRewarded": path + "/Prize/Text",
            "BackHatRedPlast": path + "/Red", "EffectIdle": path + "/Glow", "RewardCoinsPopup": path + "/Prize"}},
        {"type": "Animator", "fields": {"states": chest_states()}},
    ], [
        obj("Glow", [rect((0.5, 0.5), None, (0, 0), (220, 210)), image("#FFD84A30", "UI/Meta/Disc")]),
        obj("Red", [rect((0.5, 0.5), None, (0, 0), (200, 190)), image("#D8433C88", "UI/Meta/Round")], active=False),
        closed, open_,
        obj("Coin", [rect((0.5, 0.5), None, (0, 40), (90, 90)), image(WHITE, "UI/Meta/Coin")], active=False),
        obj("Hat", [rect((0.5, 0.5), None, (0, 50), (150, 112)), image(WHITE)], active=False),
        obj("Prize", [rect((0.5, 1), None, (0, -40), (200, 60))],
            [obj("Text", [stretch(), text("+50", 40, GOLD, True)], active=False)], active=False),
        obj("Ad", [rect((1, 1), None, (-26, -26), (66, 66)), image(ORANGE, "UI/Meta/Disc")],
            [obj("Mark", [stretch(), text("AD", 22, WHITE, True)])], active=False),
    ])


def key_cell(i):
    path = "View/Keys/Key%d" % (i + 1)
    return obj("Key%d" % (i + 1), [rect((0.5, 0.5), None, (-110 + 110 * i, 0), (92, 92)),
                                   {"type": "KeyCell", "fields": {"KeyOpen": path + "/Open", "KeyClose": path + "/Close"}}], [
        obj("Close", [stretch(), image("#151833", "UI/Meta/Disc")],
            [obj("Mark", [stretch(), text("o-", 36, "#3E4585", True)])]),
        obj("Open", [stretch(), image(GOLD, "UI/Meta/Disc")], [obj("Mark", [stretch(), text("o-", 36, "#8A5A2B", True)])],
            active=False),
    ])


def chest_popup():
    keys = obj("Keys", [rect((0.5, 0.5), None, (0, -475), (360, 100)),
                        {"type": "KeyBar", "fields": {"KeyCells": ["View/Keys/Key%d" % (i + 1) for i in range(3)]}}],
               [key_cell(i) for i in range(3)])
    view_children = [
        obj("Dim", [stretch(), image("#141838F0", raycast=True)]),
        label("Title", "OPEN THE CHESTS", (0, 640), (760, 110), 46, GOLD),
        hat_place("View/HatPlace", (0, 470), 250),
        # Three rows of 210 around the panel's middle, with a margin all round.
        obj("Chests", [rect((0.5, 0.5), None, (0, -60), (740, 680)), image("#2D3266", "UI/Meta/Panel")],
            [chest(i) for i in range(9)]),
        keys,
        label("TapText", "Tap a chest to open it", (0, -580), (700, 70), 36, WHITE),
        # The offer of keys sits above the way out, so both can show at once.
        press("Get3Keys", (0, -680), (460, 120), GREEN, "+3 KEYS", "OnButtonGet3Key", "ChestPopupController", 46,
              children=[obj("Ad", [rect((0, 0.5), None, (60, 0), (72, 72)), image(WHITE, "UI/Meta/Disc")],
                            [obj("Mark", [stretch(), text("AD", 24, ORANGE, True)])])], active=False),
        press("ButtonClose", (0, -815), (420, 100), GREY, "NO, THANKS", "OnClickButtonExit", "ChestPopupController", 40,
              active=False),
        coin_bar("View/CoinBar"),
    ]
    return obj("ChestPopup", [stretch(), {"type": "Canvas", "fields": {"sortingOrder": 30}},
                              {"type": "ChestPopupController", "fields": {
                                  "ButtonClose": "View/ButtonClose", "SystButtonGet3Keys": "Get3",
                                  "CashBar": "View/CoinBar", "HatRewardPlace": "View/HatPlace", "KeyBar": "View/Keys",
                                  "TextTapOpen": "View/TapText", "FlyingCoins": "FlyingCoins",
                                  "CoinsRewardList": [50, 60, 70, 80, 90, 100]}}], [
        obj("View", [stretch(), {"type": "ChestPopupView"}], view_children, active=False),
        obj("Get3", [{"type": "Get3KeysSystem", "fields": {"ButtonGet3Keys": "View/Get3Keys", "AdImage": "View/Get3Keys/Ad",
                                                            "RewardReadyTester": "Get3"}},
                     {"type": "RewardReadyTester", "fields": {"ObjectsShowHide": ["View/Get3Keys"]}}]),
        # The popup's own coin flight, after its view so the coins fly over the dimmer.
        obj("FlyingCoins", [stretch(), {"type": "FlyingCoinsControllerCanvas", "fields": {"CoinSound": "FlyingCoins/CoinSound"}}], [
            obj("CoinSound", [{"type": "AudioSource", "fields": {"clip": "Coin", "loop": False, "playOnAwake": False,
                                                                  "volume": 0.5}}]),
            obj("View", [stretch(), {"type": "FlyingCoinsViewCanvas", "fields": {
                "coins": [{"prefab": "templates/meta/FlyingCoin", "quantity": 100}],
                "coinsContainerRef": "FlyingCoins/View"}}]),
        ]),
    ])


def shop_icon(base):
    path = base + "/Grid/Icon"

    def look(mode, children):
        return obj(mode, [stretch()], children, active=(mode == "Open"))

    def look_fields(mode, price):
        f = {"Mode": mode, "Content": path + "/" + mode, "NamePurchase": path + "/" + mode + "/Name",
             "ImagePurchase": path + "/" + mode + "/Image"}
        if price:
            f["Price"] = path + "/" + mode + "/Price/Value"
            f["ImageCoin"] = path + "/" + mode + "/Price/Coin"
        return f

    def body(mode, price, tint):
        kids = [
            obj("Tile", [stretch(), image(tint, "UI/Meta/Panel")]),
            obj("Image", [rect((0.5, 0.5), None, (0, 42), (150, 112)), image(WHITE)]),
            obj("Name", [rect((0.5, 0), None, (0, 86), (184, 40)), text("Item", 17, WHITE, True)]),
        ]
        if price:
            kids.append(obj("Price", [rect((0.5, 0), None, (0, 38), (150, 54)), image(GREEN, "UI/Meta/Round")], [
                obj("Coin", [rect((0, 0.5), None, (28, 0), (40, 40)), image(WHITE, "UI/Meta/Coin")]),
                obj("Value", [rect((0, 0), (1, 1), (20, 0), (-44, 0)), text("100", 24, WHITE, True)])]))
        else:
            kids.append(obj("Owned", [rect((0.5, 0), None, (0, 38), (150, 50)), text("OWNED", 20, "#C9CCDA", True)]))
        return look(mode, kids)

    return obj("Icon", [rect((0.5, 1), None, (-294, -130), (184, 246)), image("#00000000", raycast=True),
                        {"type": "Button", "fields": {"onClick": [{"target": path, "component": "IconPurchaseInk", "method": "OnClick"}]}},
                        {"type": "BaseButton"},
                        {"type": "IconPurchaseInk", "fields": {
                            "Check": path + "/Check",
                            "ListIconPurchaseItem": [look_fields("Open", True), look_fields("Bought", False)]}}], [
        body("Open", True, HEAD), body("Bought", False, "#4B55A0"),
        obj("Check", [rect((1, 1), None, (-30, -30), (64, 64)), image(GREEN, "UI/Meta/Disc")],
            [obj("Mark", [stretch(), text("V", 32, WHITE, True)])], active=False),
    ])


def purchase_tab(base, kind, preset):
    return obj("Panel", [stretch(), {"type": kind, "fields": {
        "Preset": preset, "IconTemplate": base + "/Grid/Icon", "ScrollRect": base + "/Grid", "LockPanel": base + "/Lock",
        "CashBarCanvas": "View/CoinBar", "Columns": 4, "Spacing": [196, 262]}}], [
        obj("Grid", [rect((0.5, 1), None, (0, -410), (800, 1200), (0.5, 1))], [shop_icon(base)]),
        obj("Lock", [stretch(), image("#00000000", raycast=True)], active=False),
    ])


def tab_button(base, caption, x, width=260, y=50, anchor=(0.5, 0), component="SwitchButton", badge=False, size=40):
    fields = {"EnabledContent": base + "/Button/On", "DisabledContent": base + "/Button/Off"}
    kids = [
        obj("Off", [stretch(), image(HEAD, "UI/Meta/Round")], [obj("Caption", [stretch(), text(caption, size, "#C9CCDA", True)])]),
        obj("On", [stretch(), image(GOLD, "UI/Meta/Round")], [obj("Caption", [stretch(), text(caption, size, CARD, True)])],
            active=False),
    ]
    if badge:
        # The number of extra levels the player could open now.
        fields["ImageCountLevel"] = base + "/Button/Badge"
        fields["TextCountAvailableLevels"] = base + "/Button/Badge/Count"
        kids.append(obj("Badge", [rect((1, 1), None, (-14, -10), (56, 56)), image("#D8433C", "UI/Meta/Disc")],
                        [obj("Count", [stretch(), text("0", 24, WHITE, True)])], active=False))
    return obj("Button", [rect(anchor, None, (x, y), (width, 84)), image("#00000000", raycast=True),
                          {"type": "Button", "fields": {"onClick": [{"target": base + "/Button", "component": component, "method": "OnButtonClick"}]}},
                          {"type": component, "fields": fields}], kids)


SHOP = "View/Tabs/Shop/Panel"


def shop_tab():
    subtabs = obj("SubTabs", [rect((0, 0), (1, 1), (0, 0), (0, 0)), {"type": "SwitchSystem"}], [
        obj("Ink", [stretch(), {"type": "SwitchComposit", "fields": {"Name": "Ink"}}],
            [tab_button(SHOP + "/SubTabs/Ink", "PENS", -150, 280, -320, (0.5, 1)),
             purchase_tab(SHOP + "/SubTabs/Ink/Panel", "InkSystem", "presets/shop/Ink")]),
        obj("Wardrobe", [stretch(), {"type": "SwitchComposit", "fields": {"Name": "Wardrobe"}}],
            [tab_button(SHOP + "/SubTabs/Wardrobe", "HATS", 150, 280, -320, (0.5, 1)),
             purchase_tab(SHOP + "/SubTabs/Wardrobe/Panel", "WardrobeSystem", "presets/shop/Wardrobe")]),
    ])
    return obj("Panel", [stretch(), {"type": "ShopSystem", "fields": {"SwitchSystem": SHOP + "/SubTabs"}}], [
        label("Title", "SHOP", (0, -90), (700, 100), 64, GOLD, anchor=(0.5, 1)),
        subtabs,
    ], active=False)


# ---------------------------------------------------------------- the extra levels' tabs

EPIC = "#B0438F"
MODE_LOOKS = {  # face colour, caption of the block
    "Lock": ("#4B4F6E", "LOCK"),
    "Close": ("#3E4585", ""),
    "Open": (GREEN, "PLAY"),
    "Failed": (ORANGE, "RETRY"),
    "Passed": ("#3BB54A", "DONE"),
}


def level_icon(path, k, kind, accent):
    """One icon of a column row: a tile per mode (the Close tile shows the price or the ad, the Open and
    Failed tiles the reward) and the level number above them."""
    icon = "%s/Icon%d" % (path, k + 1)
    items, blocks = [], []
    for mode, (colour, caption) in MODE_LOOKS.items():
        block = icon + "/" + mode
        kids = [obj("Tile", [stretch(), image(colour, "UI/Meta/Panel")])]
        item = {"Mode": mode, "Icon": block}
        if mode == "Lock":
            kids.append(obj("Padlock", [rect((0.5, 0.5), None, (0, 6), (70, 70)), image("#2A2D48", "UI/Meta/Disc")],
                            [obj("Mark", [stretch(), text("?", 34, "#9AA0C0", True)])]))
            if kind == "challenge":
                kids.append(obj("Reach", [rect((0.5, 0), None, (0, 30), (170, 40))], [
                    obj("Caption", [rect((0.5, 0.5), None, (-22, 0), (110, 40)), text("LEVEL", 16, "#C9CCDA", True)]),
                    obj("Value", [rect((0.5, 0.5), None, (48, 0), (60, 40)), text("1", 20, WHITE, True)])]))
                item["ReachLevel"] = block + "/Reach/Value"
        elif mode == "Close":
            if kind == "challenge":
                kids.append(obj("Price", [rect((0.5, 0), None, (0, 34), (160, 56)), image(GOLD, "UI/Meta/Round")], [
                    obj("Coin", [rect((0, 0.5), None, (30, 0), (42, 42)), image(WHITE, "UI/Meta/Coin")]),
                    obj("Value", [rect((0, 0), (1, 1), (22, 0), (-48, 0)), text("100", 24, CARD, True)])]))
                item["Coins"] = block + "/Price/Value"
                item["ImageCoin"] = block + "/Price/Coin"
            else:
                kids.append(obj("Ad", [rect((0.5, 0), None, (0, 34), (160, 56)), image(ORANGE, "UI/Meta/Round")], [
                    obj("Coin", [rect((0, 0.5), None, (30, 0), (42, 42)), image(WHITE, "UI/Meta/Disc")]),
                    obj("Mark", [rect((0, 0), (1, 1), (22, 0), (-48, 0)), text("AD", 24, WHITE, True)])]))
                item["ImageCoin"] = block + "/Ad/Coin"
        else:
            kids.append(obj("Caption", [rect((0.5, 0), None, (0, 88), (170, 40)), text(caption, 22, WHITE, True)]))
            if mode in ("Open", "Failed"):
                kids.append(obj("Reward", [rect((0.5, 0), None, (0, 34), (160, 50))], [
                    obj("Coin", [rect((0, 0.5), None, (30, 0), (40, 40)), image(WHITE, "UI/Meta/Coin")]),
                    obj("Value", [rect((0, 0), (1, 1), (22, 0), (-48, 0)), text("30", 24, WHITE, True)])]))
                item["Coins" if kind == "challenge" else "Reward"] = block + "/Reward/Value"
                item["ImageCoin"] = block + "/Reward/Coin"
            else:
                kids.append(obj("Check", [rect((0.5, 0), None, (0, 30), (56, 56)), image(WHITE, "UI/Meta/Disc")],
                                [obj("Mark", [stretch(), text("V", 26, "#3BB54A", True)])]))
        blocks.append(obj(mode, [stretch()], kids, active=(mode == "Lock")))
        items.append(item)
    component = "IconLevelChallenge" if kind == "challenge" else "IconLevelSpecial"
    number = obj("Number", [rect((0.5, 1), None, (0, -34), (84, 64)), image(accent, "UI/Meta/Disc")],
                 [obj("Value", [stretch(), text("1", 28, WHITE, True)])])
    return obj("Icon%d" % (k + 1), [
        rect((0.5, 0.5), None, (-230 + 230 * k, 0), (200, 220)), image("#00000000", raycast=True),
        {"type": "Button", "fields": {"onClick": [{"target": icon, "component": component, "method": "OnClick"}]}},
        {"type": "BaseButton"},
        {"type": component, "fields": {"ListIconLevelChallengeItem": items, "TextNumber": icon + "/Number/Value"}},
    ], blocks + [number])


def progress_bar(path, name, caption, y):
    bar = path + "/" + name
    return obj(name, [rect((0.5, 1), None, (0, y), (640, 110)),
                      {"type": "ChallengeProgressController", "fields": {
                          "ProgressContent": bar + "/Progress", "CompleteContent": bar + "/Complete",
                          "Bar": bar + "/Progress/Back/Fill", "ProgressText": bar + "/Progress/Text"}}], [
        obj("Progress", [stretch()], [
            obj("Caption", [rect((0.5, 1), None, (0, -4), (640, 44)), text(caption, 22, "#C9CCDA", True)]),
            obj("Back", [rect((0.5, 0), None, (0, 16), (560, 40)), image("#151833", "UI/Meta/Round")], [
                obj("Fill", [stretch(4), image(GREEN, "UI/Meta/Round", type="Filled", fillMethod="Horizontal")])]),
            obj("Text", [rect((0.5, 0), None, (0, 16), (300, 40)), text("0 / 0", 24, WHITE, True)]),
        ]),
        obj("Complete", [stretch()], [obj("Caption", [stretch(), text("ALL DONE!", 36, GOLD, True)])], active=False),
    ])


def column(path, kind, selector, accent, title, epic):
    """One list's column: a scroll view whose content stacks the rows (built from Row at run time) and
    the list's progress bar; the epic column also shows the hard list's progress while it waits."""
    content = path + "/Scroll/Viewport/Content"
    row = obj("Row", [rect((0.5, 1), None, (0, 0), (700, 240), (0.5, 1))],
              [level_icon(content + "/Row", k, kind, accent) for k in range(3)])
    fields = {"IconLinePrefab": content + "/Row", "ScrollRect": path + "/Scroll", "EaseScaleEffect": "OutElastic",
              "StartScaleEffect": [0.8, 0.8, 0.8], "DelayEffect": 0.5, "MyProgress": content + "/Progress"}
    if kind == "challenge":
        fields.update({"ChallengesId": "EpicLevel" if epic else "HardLevel", "CashBarCanvas": "View/CoinBar",
                       "HeartBar": "View/Tabs/Challenge/Panel/HeartBar"})
    else:
        fields["LevelId"] = "EpicLevel" if epic else "HardLevel"
    kids = [obj("Scroll", [rect((0.5, 1), None, (0, -450), (760, 900), (0.5, 1)),
                           {"type": "ScrollRect", "fields": {"content": content, "viewport": path + "/Scroll/Viewport",
                                                             "horizontal": False, "vertical": True, "movementType": "Clamped"}}], [
        obj("Viewport", [stretch()], [
            obj("Content", [rect((0, 1), (1, 1), (0, 0), (0, 600), (0.5, 1)),
                            {"type": "VerticalLayoutGroup", "fields": {"spacing": 24, "paddingTop": 10,
                                                                       "childAlignment": "UpperCenter", "childControlWidth": False,
                                                                       "fitHeightToContent": True}}],
                [row, progress_bar(content, "Progress", "PASSED", 0)]),
        ]),
    ])]
    if epic:
        fields["HardProgress"] = path + "/HardProgress"
        kids.append(progress_bar(path, "HardProgress", "WIN EVERY HARD LEVEL FIRST", -480))
    if kind == "challenge" and not epic:
        fields["Anim"] = path + "/Hand"
        kids.append(obj("Hand", [rect((0.5, 1), None, (-170, -700), (110, 110)), image("#FFFFFFDD", "UI/Meta/Disc"),
                                 {"type": "Animator"}], [obj("Mark", [stretch(), text("\u261D", 56, CARD, True)])],
                        active=False))
    return obj("Panel", [stretch(), {"type": selector, "fields": fields}], kids, active=False)


def heart_bar(path):
    bar = path + "/HeartBar"
    return obj("HeartBar", [rect((0.5, 1), None, (190, -200), (330, 90)),
                            {"type": "HeartBar", "fields": {
                                "TextTimer": bar + "/Timer", "TextHeartCount": bar + "/Heart/Count",
                                "TextMAX": bar + "/Max", "ButtonAddHeart": bar + "/Add", "CountdownTimer": bar,
                                "RewardHeartCount": 1, "MaxHeartCount": 5}},
                            {"type": "CountdownTimer", "fields": {"TimerText": bar + "/Timer"}}], [
        obj("Pill", [stretch(), image("#00000077", "UI/Meta/Round")]),
        obj("Heart", [rect((0, 0.5), None, (50, 0), (84, 84)), image("#D8433C", "UI/Meta/Disc")],
            [obj("Count", [stretch(), text("5", 30, WHITE, True)])]),
        obj("Timer", [rect((0.5, 0.5), None, (0, 0), (150, 70)), text("20:00", 30, WHITE, True)]),
        obj("Max", [rect((0.5, 0.5), None, (0, 0), (150, 70)), text("MAX", 30, GOLD, True)], active=False),
        press("Add", (-46, 0), (76, 76), GREEN, "+", "OnClickAddHeartButton", "HeartBar", 40, anchor=(1, 0.5),
              face="UI/Meta/Disc", target=bar),
    ])


def extra_tab(name, kind, tab_type, selectors, title):
    """The Challenge or Special panel: its title, its inner HardLevel / EpicLevel switch group and, on the
    challenge tab, the heart bar."""
    base = "View/Tabs/%s/Panel" % name
    inner = base + "/Lists"
    lists = []
    for i, (list_name, caption, accent) in enumerate((("HardLevel", "HARD", "#D8433C"), ("EpicLevel", "EPIC", EPIC))):
        path = inner + "/" + list_name
        lists.append(obj(list_name, [stretch(), {"type": "SwitchComposit", "fields": {"Name": list_name}}], [
            tab_button(path, caption, -150 + 300 * i, 280, -330, (0.5, 1)),
            column(path + "/Panel", kind, selectors[i], accent, caption, i == 1),
        ]))
    fields = {"SwitchSystem": inner, "LockPanel": "View/Lock",
              "SelectorSystemList": [inner + "/HardLevel/Panel", inner + "/EpicLevel/Panel"]}
    kids = [label("Title", title, (0, -90), (700, 100), 64, GOLD, anchor=(0.5, 1))]
    if kind == "challenge":
        fields["HeartBar"] = base + "/HeartBar"
        kids.append(heart_bar(base))
    kids.append(obj("Lists", [stretch(), {"type": "SwitchSystem"}], lists))
    return obj("Panel", [stretch(), {"type": tab_type, "fields": fields}], kids, active=False)


def hub():
    # The hub's own backdrop shows behind both tabs, so the tab buttons of the other composite stay visible.
    road = {"template": "templates/meta/LevelRoadTab", "name": "Panel", "overrides": [
        {"path": "", "components": [{"type": "Image", "fields": {"color": "#1F255000"}}]}]}
    tabs = obj("Tabs", [stretch(), {"type": "SwitchSystem"}], [
        obj("Selector", [stretch(), {"type": "SwitchComposit", "fields": {"Name": "Selector"}}],
            [road, tab_button("View/Tabs/Selector", "LEVELS", -309, 196, size=28)]),
        obj("Shop", [stretch(), {"type": "SwitchComposit", "fields": {"Name": "Shop"}}],
            [shop_tab(), tab_button("View/Tabs/Shop", "SHOP", -103, 196, size=28)]),
        obj("Challenge", [stretch(), {"type": "SwitchComposit", "fields": {"Name": "Challenge"}}],
            [extra_tab("Challenge", "challenge", "ChallengeLevelSystem",
                       ("HardChallengeSelectorSystem", "EpicChallengeSelectorSystem"), "CHALLENGE"),
             tab_button("View/Tabs/Challenge", "VS", 103, 196, component="ChallengeButton", badge=True, size=28)]),
        obj("Special", [stretch(), {"type": "SwitchComposit", "fields": {"Name": "Special"}}],
            [extra_tab("Special", "special", "SpecialLevelSystem",
                       ("HardSpecialSelectorSystem", "EpicSpecialSelectorSystem"), "SPECIAL"),
             tab_button("View/Tabs/Special", "EXTRA", 309, 196, size=28)]),
    ])
    view_children = [
        obj("Back", [stretch(), image("#1F2550", raycast=True)]),
        tabs,
        press("ExitShop", (-80, -110), (96, 96), "#D8433C", "X", "OnClickButtonExit", "MenuPopupController", 44,
              anchor=(1, 1), face="UI/Meta/Disc"),
        obj("ExitChallenge", [rect((0, 1), None, (80, -110), (10, 10))], active=False),
        coin_bar("View/CoinBar", (-680, -200)),
        obj("Pad", [rect((0.5, 0), None, (0, 80), (10, 10))]),
        obj("Lock", [stretch(), image("#00000000", raycast=True)], active=False),
        obj("Black", [stretch(), image("#000000")], active=False),
    ]
    return obj("HubPopup", [stretch(), {"type": "Canvas", "fields": {"sortingOrder": 25}},
                            {"type": "MenuPopupController", "fields": {
                                "LockPanel": "View/Lock", "MainSwitchSystem": "View/Tabs",
                                "SelectorSwitchButton": "View/Tabs/Selector/Button",
                                "ShopSystem": "View/Tabs/Shop/Panel", "StandartSelectorSystem": "View/Tabs/Selector/Panel",
                                "ChallengeLevelSystem": "View/Tabs/Challenge/Panel",
                                "SpecialLevelSystem": "View/Tabs/Special/Panel",
                                "CashBarCanvas": "View/CoinBar", "ButtonExitShop": "View/ExitShop",
                                "ButtonExitChallenge": "View/ExitChallenge", "BlackScreen": "View/Black",
                                "ButtonPad": "View/Pad"}}], [
        obj("View", [stretch(), {"type": "MenuPopupView"}], view_children, active=False)])


def main():
    for name, build in (("SettingsPopup", settings), ("AddCoinsPopup", add_coins), ("HatPopup", hat_popup),
                        ("ChestPopup", chest_popup), ("HubPopup", hub)):
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            json.dump(build(), f, indent=1, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
