#!/usr/bin/env python3
"""Writes the meta-game's own scenes and their templates: the shop scene (content/scenes/Shop.scene.json,
its tab bar, scrolling two-column grid, coin counter, not-enough-coins box and ad button, with the item icon
templates/meta/ShopIcon.json), the level map (content/scenes/Selector.scene.json with the level icon
templates/meta/LevelIcon.json) and the boss-progress screen (templates/meta/BossProgress.json). Uses the
builders of make_meta_views.py; the same run always writes the same files."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_meta_views import GOLD, WHITE, image, label, obj, rect, stretch, text  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content")
TEMPLATES = os.path.join(ROOT, "templates", "meta")
SCENES = os.path.join(ROOT, "scenes")
BACK = "#1F2550"
CARD = "#2D3266"
HEAD = "#3E4585"
DIM = "#0B0E24B0"
GREEN = "#58C83C"
ORANGE = "#E8661F"
GREY = "#7A7F9A"
RED = "#D8433C"


def press(name, pos, size, color, caption, target, component, method, caption_size=48, anchor=(0.5, 0.5),
          argument=None, face="UI/Meta/Round", children=None, active=True):
    call = {"target": target, "component": component, "method": method}
    if argument is not None:
        call["argument"] = argument
    kids = [obj("Shadow", [rect((0, 0), (1, 1), (0, -8), (0, 0)), image("#00000055", face)]),
            obj("Face", [stretch(), image(color, face)])]
    if caption:
        kids.append(obj("Caption", [stretch(), text(caption, caption_size, WHITE, True)]))
    kids += children or []
    return obj(name, [rect(anchor, None, pos, size), image("#00000000", raycast=True),
                      {"type": "Button", "fields": {"onClick": [call]}}, {"type": "BaseButton"}], kids, active)


def camera(name):
    return {"name": name, "transform": {"position": [0, 0, -10]},
            "components": [{"type": "Camera", "fields": {"orthographic": True, "orthographicSize": 8.0,
                                                          "backgroundColor": BACK}}]}


def ui_root(children):
    return {"name": "UI Root", "layer": "UI",
            "components": [{"type": "RectTransform"}, {"type": "UIRoot", "fields": {"manualHeight": 1792}}],
            "children": children}


def ad_mark(pos=(64, 0)):
    return obj("Ad", [rect((0, 0.5), None, pos, (76, 76)), image(WHITE, "UI/Meta/Disc")],
               [obj("Mark", [stretch(), text("AD", 26, ORANGE, True)])])


def coin_counter(pos):
    path = "UI Root/Shop/CoinBar"
    return obj("CoinBar", [rect((1, 1), None, pos, (250, 90)),
                           {"type": "CoinsController", "fields": {"TextCoins": path + "/Value", "CoinImage": path + "/Coin",
                                                                  "animateSpeed": 5}}], [
        obj("Pill", [stretch(), image("#00000077", "UI/Meta/Round")]),
        obj("Coin", [rect((0, 0.5), None, (42, 0), (80, 80)), image(WHITE, "UI/Meta/Coin")]),
        obj("Value", [rect((0, 0), (1, 1), (32, 0), (-84, 0)), text("0", 46, WHITE, True)]),
    ])


# ---------------------------------------------------------------- shop

def shop_icon():
    """One item of the grid. Its direct children are the looks' pieces; IconPurchaser switches them per mode."""
    def piece(name, components, children=None):
        return obj(name, components, children)

    pieces = [
        piece("Tile", [stretch(), image(HEAD, "UI/Meta/Panel")]),
        piece("OwnedTile", [stretch(), image("#4B55A0", "UI/Meta/Panel")]),
        piece("Image", [rect((0.5, 0.5), None, (0, 50), (180, 120)), image(WHITE, preserveAspect=True)]),
        piece("Name", [rect((0.5, 0), None, (0, 95), (300, 50)), text("Item", 20, WHITE, True)]),
        piece("PricePill", [rect((0.5, 0), None, (0, 42), (200, 64)), image(GREEN, "UI/Meta/Round")], [
            obj("Coin", [rect((0, 0.5), None, (34, 0), (50, 50)), image(WHITE, "UI/Meta/Coin")]),
            obj("Value", [rect((0, 0), (1, 1), (24, 0), (-56, 0)), text("100", 28, WHITE, True)])]),
        piece("Ads", [rect((0.5, 0), None, (0, 42), (200, 64)), image(ORANGE, "UI/Meta/Round")],
              [obj("Mark", [stretch(), text("WATCH AD", 22, WHITE, True)])]),
        piece("Owned", [rect((0.5, 0), None, (0, 42), (200, 56)), text("OWNED", 24, "#C9CCDA", True)]),
        piece("Soon", [stretch(), image("#151833DD", "UI/Meta/Panel")], [obj("Caption", [stretch(), text("SOON", 30, GREY, True)])]),
        piece("Check", [rect((1, 1), None, (-36, -36), (72, 72)), image(GREEN, "UI/Meta/Disc")],
              [obj("Mark", [stretch(), text("V", 34, WHITE, True)])]),
    ]
    for p in pieces:
        if p["name"] in ("OwnedTile", "Ads", "Owned", "Soon", "Check"):
            p["active"] = False
    priced = ["Tile", "Image", "Name", "PricePill", "Ads"]
    modes = [("Close", priced), ("Open", priced), ("Bought", ["OwnedTile", "Image", "Name", "Owned"]),
             ("CommingSoon", ["Tile", "Soon"])]
    return obj("ShopIcon", [
        rect((0.5, 1), None, (0, 0), (340, 360)), image("#00000000", raycast=True),
        {"type": "IconPurchaser", "fields": {
            "ImagePurchaser": "Image", "ImageAds": "Ads", "TextNamePurchaser": "Name",
            "TextPricePurchaser": "PricePill/Value", "ImageCheck": "Check", "SelectedImage": "Check",
            "ImageCoin": "PricePill/Coin",
            "ModeElements": [{"PurchaserMode": m, "ShowElements": names} for m, names in modes]}},
    ], pieces)


SHOP = "UI Root/Shop"
GRID = SHOP + "/Viewport/Grid"


def tab(name, caption, x, index):
    return obj(name, [rect((0.5, 0.5), None, (x, 0), (330, 96)), image(HEAD, "UI/Meta/Round", raycast=True),
                      {"type": "Button", "fields": {"onClick": [{"target": SHOP + "/Tabs", "component": "TabsController",
                                                                 "method": "OnButtonClick", "argument": index}]}},
                      {"type": "TabButton"}],
               [obj("Caption", [stretch(), text(caption, 40, WHITE, True)])])


def no_money_box():
    path = SHOP + "/NoMoney"
    card = obj("Card", [rect((0.5, 0.5), None, (0, 0), (680, 600)), image(CARD, "UI/Meta/Panel")], [
        obj("Header", [rect((0.5, 1), None, (0, -24), (500, 96), (0.5, 1)), image(HEAD, "UI/Meta/Round")],
            [obj("Caption", [stretch(), text("OOPS!", 48, WHITE, True)])]),
        obj("Coin", [rect((0.5, 0.5), None, (0, 90), (140, 140)), image(WHITE, "UI/Meta/Coin")]),
        label("Message", "Not enough coins", (0, -40), (600, 80), 40, GOLD),
        press("ButtonAd", (0, -150), (420, 110), GREEN, "+500", SHOP, "ShopUIController", "OnTextboxAdCoinsClick", 48,
              children=[ad_mark()]),
        press("ButtonOk", (0, -250), (260, 80), GREY, "OK", path, "TextBox", "OnClickOkButton", 36),
    ])
    return obj("NoMoney", [stretch(), {"type": "TextBox", "fields": {"Text2": path + "/Card/Message"}}],
               [obj("Dim", [stretch(), image(DIM, raycast=True)]), card], active=False)


def shop_scene():
    grid = obj("Grid", [rect((0.5, 1), None, (0, 0), (800, 10)),
                        {"type": "ShopController", "fields": {
                            "ScrollTargetPerformer": SHOP, "TabsController": SHOP + "/Tabs", "ShopUIController": SHOP,
                            "nextRightPosition": GRID + "/NextRight", "nextUpPosition": GRID + "/NextUp",
                            "LockMoveDistIconSelect": 0.02,
                            "ListPurchaserData": [
                                {"shopPurchaserPreset": "presets/shop/Ink", "prefabPurchaserIcon": GRID + "/PenIcon"},
                                {"shopPurchaserPreset": "presets/shop/Wardrobe", "prefabPurchaserIcon": GRID + "/HatIcon"}]}}], [
        {"template": "templates/meta/ShopIcon", "name": "PenIcon", "overrides": [
            {"path": "", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [-180, -200]}}]}]},
        {"template": "templates/meta/ShopIcon", "name": "HatIcon", "overrides": [
            {"path": "", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [-180, -200]}}]}]},
        obj("NextRight", [rect((0.5, 1), None, (180, -200), (10, 10))]),
        obj("NextUp", [rect((0.5, 1), None, (-180, -590), (10, 10))]),
    ])
    viewport = obj("Viewport", [rect((0, 0), (1, 1), (0, -40), (0, -560)), {"type": "RectMask"}], [grid])
    tabs = obj("Tabs", [rect((0.5, 1), None, (0, -260), (700, 110)), {"type": "TabsController", "fields": {
        "ColorDefault": HEAD, "ColorSelected": ORANGE}}],
        [tab("Pens", "PENS", -175, 0), tab("Hats", "HATS", 175, 1)])
    shop = obj("Shop", [stretch(), {"type": "Canvas", "fields": {"sortingOrder": 1}},
                        {"type": "StartShop", "fields": {"ShopController": GRID}},
                        {"type": "SwipeYDetector", "fields": {"allowScreenHeight": True}},
                        {"type": "ScrollTargetPerformer", "fields": {"swipeYDetector": SHOP, "target": GRID}},
                        {"type": "ShopUIController", "fields": {"TextBoxNoMoney": SHOP + "/NoMoney", "CashBar": SHOP + "/CoinBar",
                                                                "ShopController": GRID}}], [
        obj("Back", [stretch(), image(BACK)]),
        viewport,
        obj("Header", [rect((0, 1), (1, 1), (0, -100), (0, 200))], [obj("Band", [stretch(), image(CARD)])]),
        label("Title", "SHOP", (0, -100), (400, 110), 60, GOLD, anchor=(0.5, 1)),
        press("Home", (100, -100), (120, 120), "#7A5AD8", "\u2302", SHOP, "ShopUIController", "OnHomeButtonClick", 56,
              anchor=(0, 1), face="UI/Meta/Disc"),
        coin_counter((-160, -100)),
        tabs,
        obj("Footer", [rect((0, 0), (1, 0), (0, 110), (0, 220))], [obj("Band", [stretch(), image(CARD)])]),
        press("AdCoins", (0, 110), (460, 130), GREEN, "+500", SHOP, "ShopUIController", "OnUIAdCoinsClick", 52,
              anchor=(0.5, 0), children=[ad_mark(), obj("Coin", [rect((1, 0.5), None, (-70, 0), (76, 76)),
                                                                 image(WHITE, "UI/Meta/Coin")])]),
        no_money_box(),
    ])
    return {"objects": [camera("Shop Camera"), ui_root([shop])]}


# ---------------------------------------------------------------- level map

def level_icon():
    def star(i):
        return obj("Star%d" % (i + 1), [rect((0.5, 0.5), None, (-46 + 46 * i, 0), (44, 44))], [
            obj("Close", [stretch(), image("#151833", "UI/Meta/Star")]),
            obj("Open", [stretch(), image(GOLD, "UI/Meta/Star")], active=False)])

    return obj("LevelIcon", [
        rect((0.5, 0.5), None, (0, 0), (230, 230)), image("#00000000", raycast=True),
        {"type": "IconLevel", "fields": {
            "ImageLevel": "Disc", "NameLevel": "Name", "NumLevel": "Number", "RoadObj": "Road", "SelectedObj": "Selected",
            "SkipedObj": "Skiped", "CloseObj": "Lock", "PassedObj": "Passed", "LevelStars": "Stars"}},
    ], [
        obj("Road", [rect((0.5, 0.5), None, (0, -150), (30, 72)), image("#3E458599", "UI/Meta/Round")]),
        obj("Selected", [rect((0.5, 0.5), None, (0, 0), (250, 250)), image(GOLD, "UI/Meta/Disc")], active=False),
        obj("Disc", [rect((0.5, 0.5), None, (0, 0), (210, 210)), image(ORANGE, "UI/Meta/Disc")]),
        obj("Passed", [rect((0.5, 0.5), None, (0, 0), (210, 210)), image(GREEN, "UI/Meta/Disc")], active=False),
        obj("Skiped", [rect((0.5, 0.5), None, (0, 0), (210, 210)), image("#9A6BD8", "UI/Meta/Disc")],
            [obj("Mark", [rect((0.5, 0.5), None, (0, -62), (160, 40)), text("SKIPPED", 16, WHITE, True)])],
            active=False),
        obj("Lock", [rect((0.5, 0.5), None, (0, 0), (210, 210)), image("#151833", "UI/Meta/Disc")],
            [obj("Mark", [stretch(), text("\u25A0", 50, GREY, True)])], active=False),
        obj("Number", [rect((0.5, 0.5), None, (0, 22), (200, 110)), text("1", 56, WHITE, True)]),
        obj("Name", [rect((0.5, 0.5), None, (0, -132), (320, 44)), text("L_1", 20, "#C9CCDA", True)], active=False),
        obj("Stars", [rect((0.5, 0.5), None, (0, -58), (200, 60)), {"type": "LevelStars", "fields": {"ListStarsImage": [
            {"StarClose": "Stars/Star%d/Close" % (i + 1), "StarOpen": "Stars/Star%d/Open" % (i + 1)} for i in range(3)]}}],
            [star(i) for i in range(3)], active=False),
    ])


SELECTOR = "UI Root/Selector"
MAP = SELECTOR + "/Map"


def selector_scene():
    game_map = obj("Map", [rect((0.5, 0.5), None, (0, 0), (10, 10)),
                           {"type": "SwipeScroller", "fields": {"SlowDownKoeffOnUp": 0.9, "ScaleFactor": 1}},
                           {"type": "SelectorController", "fields": {
                               "SwipeScroller": MAP, "prefabIconLevel": MAP + "/Icon", "ComingSoon": MAP + "/ComingSoon",
                               "LockMoveDistIconSelect": 0.05, "UIScrollBar": SELECTOR + "/ScrollBar/Fill",
                               "SelectorUIController": SELECTOR}}], [
        {"template": "templates/meta/LevelIcon", "name": "Icon", "overrides": [
            {"path": "", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, 0]}}]}]},
        obj("ComingSoon", [rect((0.5, 0.5), None, (0, 300), (520, 120)), image(CARD, "UI/Meta/Round")],
            [obj("Caption", [stretch(), text("COMING SOON", 40, GOLD, True)])]),
    ])
    selector = obj("Selector", [stretch(), {"type": "Canvas", "fields": {"sortingOrder": 1}},
                                {"type": "StartSelectorController", "fields": {"SelectorController": MAP}},
                                {"type": "SelectorUIController", "fields": {
                                    "SelectorController": MAP, "BackButton": SELECTOR + "/Back",
                                    "SettingsButton": SELECTOR + "/Settings"}}], [
        obj("Backdrop", [stretch(), image(BACK)]),
        obj("Path", [rect((0.5, 0), (0.5, 1), (0, 0), (14, 0)), image("#2A3068")]),
        game_map,
        obj("Header", [rect((0, 1), (1, 1), (0, -100), (0, 200))], [obj("Band", [stretch(), image(CARD)])]),
        label("Title", "LEVELS", (0, -100), (400, 110), 60, GOLD, anchor=(0.5, 1)),
        press("Back", (100, -100), (120, 120), "#7A5AD8", "<", SELECTOR, "SelectorUIController", "OnBackButton", 60,
              anchor=(0, 1), face="UI/Meta/Disc"),
        press("Settings", (-100, -100), (120, 120), "#7A5AD8", "\u2699", SELECTOR, "SelectorUIController",
              "OnSettingsButton", 52, anchor=(1, 1), face="UI/Meta/Disc"),
        obj("ScrollBar", [rect((1, 0.5), None, (-30, -60), (16, 1200)), image("#00000055", "UI/Meta/Round")],
            [obj("Fill", [stretch(), image(GOLD, type="Filled", fillMethod="Vertical", fillOrigin=0, fillAmount=0)])]),
    ])
    return {"objects": [camera("Selector Camera"), ui_root([selector])]}


# ---------------------------------------------------------------- boss progress

def boss_progress():
    view = obj("View", [stretch(), {"type": "BonusProgressView"}], [
        obj("Dim", [stretch(), image(DIM, raycast=True)]),
        obj("Card", [rect((0.5, 0.5), None, (0, 0), (700, 760)), image(CARD, "UI/Meta/Panel")], [
            label("Title", "BOSS", (0, 290), (500, 100), 60, GOLD),
            label("Status", "Your way to the boss", (0, 200), (600, 60), 32, WHITE),
            obj("Medal", [rect((0.5, 0.5), None, (0, 40), (220, 220)), image(GOLD, "UI/Meta/Disc")],
                [obj("Mark", [stretch(), text("\u2605", 90, CARD, True)])]),
            obj("Lock", [rect((0.5, 0.5), None, (0, 40), (220, 220)), image("#151833E0", "UI/Meta/Disc")],
                [obj("Mark", [stretch(), text("?", 90, GREY, True)])]),
            obj("Bar", [rect((0.5, 0.5), None, (0, -150), (560, 64)), image("#151833", "UI/Meta/Round")], [
                obj("Fill", [stretch(), image(GREEN, "UI/Meta/Round", type="Filled", fillMethod="Horizontal",
                                              fillOrigin=0, fillAmount=0)])]),
            label("Percent", "0%", (0, -150), (300, 64), 34, WHITE),
        ]),
    ], active=False)
    return obj("BossProgress", [stretch(), {"type": "Canvas", "fields": {"sortingOrder": 35}},
                                {"type": "BonusProgressController", "fields": {
                                    "TextYourRate": "View/Card/Status", "TextPercent": "View/Card/Percent",
                                    "ImageMedal": "View/Card/Medal", "SpriteLock": "View/Card/Lock",
                                    "SpriteProgress": "View/Card/Bar/Fill"}}], [view])


def write(path, doc):
    with open(path, "w") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    write(os.path.join(TEMPLATES, "ShopIcon.json"), shop_icon())
    write(os.path.join(TEMPLATES, "LevelIcon.json"), level_icon())
    write(os.path.join(TEMPLATES, "BossProgress.json"), boss_progress())
    write(os.path.join(SCENES, "Shop.scene.json"), shop_scene())
    write(os.path.join(SCENES, "Selector.scene.json"), selector_scene())


if __name__ == "__main__":
    main()
