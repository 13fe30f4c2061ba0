#!/usr/bin/env python3
"""Writes the template screens' view resources and the demo kit: content/resources/UI/{InGameView,
FlyingCoinsView,DebriefingView,LobbyView,SettingsView,HealthBarView,TouchStickView}/, the demo's pooled
sound and effect templates (content/templates/demo/), its pool preset (content/presets/demo/DemoPools.json)
and the "Demo" scene (content/scenes/Demo.scene.json): a "Stage" root with the demo player, four spike
strips, a gem and the finish on a ground seen from above and behind. Views are on the 828 x 1792 UI root
like the other screens (848 x 1812 with the 10-unit bleed). The same run always writes the same files."""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")
W, H = 848, 1812

WHITE = "#FFFFFF"
INK = "#3A2A55"
GREEN = "#4CC26B"
ORANGE = "#F0A53C"
BLUE = "#3C8CF0"
RED = "#E2574C"
GOLD = "#FFD84A"
PAPER = "#FFF6E5"


def rect(size, pos=(0, 0), pivot=None, depth=None, anchors=None):
    fields = {"sizeDelta": list(size)}
    if pos != (0, 0):
        fields["anchoredPosition"] = list(pos)
    if pivot:
        fields["pivot"] = list(pivot)
    if depth is not None:
        fields["depth"] = depth
    if anchors:
        fields.update({"anchorMin": list(anchors[0]), "anchorMax": list(anchors[1])})
    return {"type": "RectTransform", "fields": fields}


def sprite(name=None, color=WHITE, **extra):
    fields = {}
    if name:
        fields["spriteName"] = name
    fields["color"] = color
    fields.update(extra)
    return {"type": "UISprite", "fields": fields}


def label(text, size, color=WHITE):
    return {"type": "UILabel", "fields": {"text": text, "fontSize": size, "color": color}}


def obj(name, components, children=None, active=True, pos=None):
    o = {"name": name}
    if not active:
        o["active"] = False
    if pos is not None:
        o["transform"] = {"position": list(pos)}
    o["components"] = components
    if children:
        o["children"] = children
    return o


def text_obj(name, text, size, box, pos=(0, 0), color=WHITE, active=True):
    return obj(name, [rect(box, pos), label(text, size, color)], active=active)


def button(name, path, caption, box, pos, color, font=48, active=True, icon=None):
    kids = [obj("Label", [rect((box[0] - 20, box[1] - 20)), label(caption, font)])] if caption else []
    if icon:
        kids.append(obj("Icon", [rect((box[1] * 0.6, box[1] * 0.6)), sprite(icon)]))
    fields = {"label": path + "/Label"} if caption else {}
    return obj(name, [rect(box, pos), sprite("UI/Common/Button" if not icon else "UI/Meta/Round", color),
                      {"type": "UIButtonTrigger", "fields": fields}], kids, active)


def view(name, fields, children, depth=None):
    return {"name": name, "components": [rect((W, H), depth=depth), {"type": "UIWidget"},
                                         {"type": name, "fields": fields}], "children": children}


def curve(*keys):
    return {"keys": [{"time": t, "value": v, "inTangent": i, "outTangent": o} for t, v, i, o in keys]}


EASE_OUT = curve((0, 0, 2, 2), (1, 1, 0, 0))
EASE_IN = curve((0, 0, 0, 0), (1, 1, 2, 2))
LINEAR = curve((0, 0, 1, 1), (1, 1, 1, 1))

TOP_Y = H / 2 - 105 - 24
STRETCH = rect((0, 0), anchors=((0, 0), (1, 1)))


def in_game_view():
    cash = obj("Cash", [rect((260, 100), (250, -190)), {"type": "UIWidget"},
                        {"type": "CashBar", "fields": {"container": "Top/Cash/Container", "label": "Top/Cash/Container/Value",
                                                       "animateSpeed": 6}}],
               [obj("Container", [rect((260, 100)), sprite("UI/Common/Panel", "#00000055")],
                    [obj("Icon", [rect((80, 80), (-80, 0)), sprite("UI/Meta/Coin")]),
                     text_obj("Value", "0", 56, (160, 90), (40, 0))])])
    progress = obj("Progress", [rect((520, 100), (-120, -10)), {"type": "UIWidget"},
                                {"type": "Velmora.LevelProgress", "fields": {
                                    "container": "Top/Progress/Container", "currentLevel": "Top/Progress/Container/Current",
                                    "nextLevel": "Top/Progress/Container/Next", "fill": "Top/Progress/Container/Fill",
                                    "roller": "Top/Progress/Container/Marker"}}],
                   [obj("Container", [rect((520, 100)), {"type": "UIWidget"}],
                        [obj("Track", [rect((420, 36)), sprite("UI/Common/Bar", "#00000055")]),
                         obj("Fill", [rect((420, 36)), sprite("UI/Common/Bar", GREEN, type="Filled", fillAmount=0.125)]),
                         obj("Marker", [rect((48, 48), (-198, 0)), sprite("UI/Common/Dot", WHITE)]),
                         text_obj("Current", "1", 44, (70, 70), (-250, 0)),
                         text_obj("Next", "2", 44, (70, 70), (250, 0))])], active=False)
    buttons = obj("Buttons", [rect((800, 170), (0, H / 2 - 340)), {"type": "UIWidget"},
                              {"type": "ButtonsBar", "fields": {"container": "Buttons", "btnRestart": "Buttons/Restart",
                                                                "btnSkip": "Buttons/Skip", "btnHome": "Buttons/Home"}}],
                  [button("Restart", "Buttons/Restart", None, (140, 140), (-300, 0), BLUE, icon="UI/Hud/Restart"),
                   button("Skip", "Buttons/Skip", None, (140, 140), (-140, 0), ORANGE, icon="UI/Hud/Skip"),
                   button("Home", "Buttons/Home", None, (140, 140), (20, 0), GREEN, active=False, icon="UI/Hud/Gear")])
    top = obj("Top", [rect((800, 210), (0, TOP_Y)), {"type": "UIWidget"}], [cash, progress])
    # Over the dialogs (the coins land in its counter), below their title bars and clear of their bodies.
    return view("InGameView", {"top": "Top", "cashBar": "Top/Cash", "buttonsBar": "Buttons",
                               "levelProgress": "Top/Progress"}, [top, buttons], depth=2)


def flying_coins_view():
    return view("FlyingCoinsView", {"coins": [{"coin": "resources/UI/FlyingCoinsView/Coin", "quantity": 30}],
                                    "coinsContainerRef": "Coins"},
                [obj("Coins", [STRETCH, {"type": "UIWidget"}])], depth=5)


def flying_coin():
    return {"name": "Coin", "components": [
        rect((72, 72)), sprite("UI/Meta/Coin"), {"type": "ZilEntity"},
        {"type": "FlyingCoin", "fields": {"randomScale": [0.8, 1.1], "spawnDelay": 0.05, "spawnRandomness": 0.05,
                                          "spawnDistance": [60, 170], "spawnDuration": 0.35, "spawnCurve": EASE_OUT,
                                          "waitTime": 0.2, "waitTimeRandomness": 0.15, "flyingDuration": 0.7,
                                          "flyCurve": EASE_IN}}]}


def debriefing_view():
    p = "Popup"
    popup = obj("Popup", [rect((680, 900)), sprite("UI/Common/Panel", PAPER)], [
        obj("LevelBack", [rect((360, 100), (0, 370)), sprite("UI/Common/Button", "#E8DCC6")]),
        text_obj("Level", "level 1", 70, (360, 100), (0, 370), INK),
        obj("Roller", [rect((420, 220), (0, 170)), sprite("UI/Meta/Dial", WHITE),
                       {"type": "RollerEnlarger", "fields": {"pivot": p + "/Roller/Needle"}}],
            [obj("Needle", [rect((40, 180), (0, -40), pivot=(0.5, 0.1)), sprite("UI/Meta/Needle", WHITE)])]),
        obj("Coins", [rect((130, 130), (-90, -30)), sprite("UI/Meta/Coin")]),
        text_obj("Reward", "50", 90, (220, 120), (90, -30), INK),
        button("Claim", p + "/Claim", "CLAIM x2", (460, 140), (0, -200), GREEN, 52),
        button("NoThanksSingle", p + "/NoThanksSingle", "No thanks", (320, 90), (0, -350), "#B9A98C", 40, active=False),
        obj("MainMenu", [rect((600, 110), (0, -350)), {"type": "UIWidget"}], [
            button("NoThanks", p + "/MainMenu/NoThanks", "No thanks", (260, 90), (-150, 0), "#B9A98C", 36, active=False),
            button("Shop", p + "/MainMenu/Shop", "SHOP", (260, 90), (150, 0), BLUE, 36)], active=False)])
    top = obj("Top", [rect((800, 210)), sprite("UI/Common/Bar", GREEN)],
              [text_obj("Title", "LEVEL COMPLETE", 66, (800, 110), (0, -20))])
    return view("DebriefingView", {
        "MainmenuGroupBtns": "Popup/MainMenu", "top": "Top", "popup": "Popup", "background": "Background",
        "roller": "Popup/Roller", "coins": "Popup/Coins", "lblReward": "Popup/Reward", "lblLevel": "Popup/Level",
        "lblBackLevel": "Popup/LevelBack", "btnClaim": "Popup/Claim", "btnNoThanks": "Popup/MainMenu/NoThanks",
        "btnShop": "Popup/MainMenu/Shop", "btnNoThanksSingle": "Popup/NoThanksSingle"},
        [obj("Background", [STRETCH, sprite(None, "#000000BF")]), top, popup])


def lobby_view():
    top = obj("Top", [rect((800, 180)), {"type": "UIWidget"}], [
        obj("LevelBack", [rect((420, 120)), sprite("UI/Common/Button", "#00000066")]),
        text_obj("Level", "Level 1", 70, (420, 120))])
    bottom = obj("Bottom", [rect((800, 200)), {"type": "UIWidget"}], [
        button("Settings", "Bottom/Settings", None, (150, 150), (300, 0), BLUE, icon="UI/Hud/Gear")])
    return view("LobbyView", {"top": "Top", "bottom": "Bottom", "lblLevel": "Top/Level", "backLevel": "Top/LevelBack",
                              "btnSettings": "Bottom/Settings"}, [top, bottom])


def toggle(name, path, caption, y):
    states = [{"state": "On", "togglePosition": 45, "backgroundAlpha": 1, "iconSpriteName": "UI/Common/Star"},
              {"state": "Off", "togglePosition": -45, "backgroundAlpha": 0.35, "iconSpriteName": "UI/Common/Dot"}]
    return obj(name, [rect((560, 120), (0, y)), {"type": "UIWidget"}], [
        text_obj("Caption", caption, 48, (300, 100), (-120, 0), INK),
        # A plain widget: its own alpha would carry on to the track and the knob.
        obj("Switch", [rect((190, 90), (170, 0)), {"type": "UIWidget"},
                       {"type": "UIButtonTrigger", "fields": {"isAnimate": False}},
                       {"type": "SettingsToggle", "fields": {
                           "sprBackground": path + "/Switch/Track", "sprIcon": path + "/Switch/Icon",
                           "sprToggle": path + "/Switch/Knob", "states": states}}],
            [obj("Track", [rect((190, 90)), sprite("UI/Common/Button", GREEN)]),
             obj("Knob", [rect((80, 80)), sprite("UI/Meta/Round", WHITE)]),
             obj("Icon", [rect((50, 50), (-150, 0)), sprite("UI/Common/Star", GOLD)])])])


def settings_view():
    p = "Popup"
    hidden = [obj("Debug%d" % i, [rect((140, 140), pos), sprite(None, "#00000000"), {"type": "UIButtonTrigger",
                                                                                      "fields": {"isAnimate": False}}])
              for i, pos in ((1, (-270, 390)), (2, (270, 390)), (3, (0, -470)))]
    popup = obj("Popup", [rect((680, 1000)), sprite("UI/Common/Panel", PAPER)], [
        toggle("Sound", p + "/Sound", "Sound", 300),
        toggle("Vibro", p + "/Vibro", "Vibration", 160),
        button("RateUs", p + "/RateUs", "RATE US", (420, 120), (0, 0), ORANGE, 48),
        button("Restore", p + "/Restore", "Restore purchases", (460, 100), (0, -140), BLUE, 36, active=False),
        text_obj("Version", "Ver 1.0.0 (build 0)", 34, (600, 60), (0, -300), "#7A6A90"),
        text_obj("Config", "config", 30, (600, 50), (0, -360), "#7A6A90"),
        button("Close", p + "/Close", "CLOSE", (300, 100), (0, -440), RED, 44)] + hidden)
    top = obj("Top", [rect((800, 210)), sprite("UI/Common/Bar", BLUE)],
              [text_obj("Title", "SETTINGS", 66, (800, 110), (0, -20))])
    return view("SettingsView", {
        "top": "Top", "popup": "Popup", "background": "Background", "lblVersion": "Popup/Version",
        "lblConfig": "Popup/Config", "btnClose": "Popup/Close", "btnRestorePurchases": "Popup/Restore",
        "btnRateUs": "Popup/RateUs", "debugBtn_1": "Popup/Debug1", "debugBtn_2": "Popup/Debug2",
        "debugBtn_3": "Popup/Debug3", "toggleSounds": "Popup/Sound/Switch", "toggleVibro": "Popup/Vibro/Switch"},
        [obj("Background", [STRETCH, sprite(None, "#000000BF")]), top, popup])


def health_bar_view():
    return view("HealthBarView", {"bar": "resources/UI/HealthBarView/HealthBar", "container": "Bars"},
                [obj("Bars", [rect((W, H)), {"type": "UIWidget"}])])


def health_bar():
    return {"name": "HealthBar", "components": [
        rect((200, 34)), {"type": "UIWidget"},
        {"type": "HealthBarItem", "fields": {
            "background": "Background", "fill": "Fill", "previousFill": "Trail", "fillCurve": EASE_OUT,
            "defaultColor": "#2A2340", "blinkColors": ["#2A2340", "#E2574C"],
            "visuals": [{"kind": "Player", "spriteName": "UI/Common/Bar"}, {"kind": "Enemy", "spriteName": "UI/Common/Bar"}]}}],
        "children": [
            obj("Background", [rect((200, 34)), sprite("UI/Common/Bar", "#2A2340")]),
            obj("Trail", [rect((184, 22), (-92, 0), pivot=(0, 0.5)), sprite("UI/Common/Bar", GOLD)]),
            obj("Fill", [rect((184, 22), (-92, 0), pivot=(0, 0.5)), sprite("UI/Common/Bar", GREEN)])]}


def touch_stick_view():
    # The view rests 30 % of the height below the centre; its touch area is lifted back over the screen.
    area = obj("Area", [rect((W, H), (0, round(0.3 * 1792))), sprite(None, "#00000000", raycastTarget=True)])
    stick = obj("Stick", [rect((260, 260)), {"type": "UIWidget"}], [
        obj("Ring", [rect((260, 260)), sprite("UI/Meta/Round", WHITE)]),
        obj("Knob", [rect((120, 120)), sprite("UI/Meta/Round", WHITE)])])
    return view("TouchStickView", {"container": "Stick", "sprStick": "Stick/Knob", "sprBackground": "Stick/Ring",
                                   "maxAlpha": 0.5, "radius": 90}, [area, stick], depth=-10)


def one_shot_sound(name, clips):
    return {"name": name, "components": [
        {"type": "ZilPoolable"}, {"type": "ZilEntity"}, {"type": "AudioSource", "fields": {"pitch": 1}},
        {"type": "InstantSound", "fields": {"playRandom": False, "pitchRandomness": 0.05, "sounds": clips}}]}


def one_shot_effect(name, color):
    return {"name": name, "components": [
        {"type": "ZilPoolable"}, {"type": "ZilEntity"},
        {"type": "ParticleSystem", "fields": {"playOnAwake": False, "duration": 0.6, "loop": False,
                                              "startLifetime": 0.6, "startSpeed": 3, "startSize": 0.25,
                                              "startColor": color, "gravityModifier": 0.5, "maxParticles": 40,
                                              "emissionEnabled": True, "rateOverTime": 0, "burstCount": 24,
                                              "shapeRadius": 0.2, "randomSeed": 7}},
        {"type": "InstantEffect"}]}


def pool_preset():
    items = [{"template": "templates/demo/" + n, "initialSize": 2, "isGrow": True}
             for n in ("PickupSound", "HitSound", "FinishSound", "PickupEffect")]
    return {"type": "ZilPoolPreset", "fields": {"items": items}}


def box(name, pos, size, color, components=(), layer=None, mesh="Cube", children=None):
    o = {"name": name, "transform": {"position": list(pos), "scale": list(size)},
         "components": [{"type": "MeshRenderer", "fields": {"mesh": mesh, "color": color}}] + list(components)}
    if layer:
        o["layer"] = layer
    if children:
        o["children"] = children
    return o


def demo_scene():
    sounds = lambda *items: {"type": "SoundSet", "fields": {"sounds": [  # noqa: E731
        {"sound": "templates/demo/" + t, "kind": k} for t, k in items]}}
    spikes = []
    for i in range(4):
        z = -1.6 - 0.9 * i
        spikes.append({"name": "Spikes %d" % (i + 1), "transform": {"position": [0, 0.25, z], "rotation": [0, 90, 0]},
                       "components": [{"type": "BoxCollider", "fields": {"size": [0.4, 1, 3], "isTrigger": True}},
                                      {"type": "GameOverTrigger"}, sounds(("HitSound", "HitA"))],
                       "children": [{"name": "Spike %d" % j, "transform": {"position": [0, 0.05, -1.2 + 0.6 * j],
                                                                             "rotation": [0, 45, 0], "scale": [0.35, 0.6, 0.35]},
                                     "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cylinder",
                                                                                         "color": "#D0503C"}}]}
                                    for j in range(5)]})
    gem = {"name": "Gem", "transform": {"position": [0, 0.7, 2.2]},
           "components": [{"type": "SphereCollider", "fields": {"radius": 0.45, "isTrigger": True}},
                          {"type": "GemTrigger"}, sounds(("PickupSound", "Pickup")),
                          {"type": "EffectSet", "fields": {"effects": [{"effect": "templates/demo/PickupEffect",
                                                                        "effectId": "Pickup"}]}}],
           "children": [{"name": "Body", "transform": {"rotation": [45, 0, 45], "scale": [0.45, 0.45, 0.45]},
                         "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": "#3CD7F0"}},
                                        {"type": "GemRotator", "fields": {
                                            "levitation": {"speed": 3, "amplitude": 0.12, "offset": 0},
                                            "rotation": {"speed": 2, "amplitude": 40, "offset": 0}}}]}]}
    finish = {"name": "Finish", "transform": {"position": [0, 0.5, 4.6], "rotation": [0, 90, 0]},
              "components": [{"type": "BoxCollider", "fields": {"size": [0.6, 1, 3], "isTrigger": True}},
                             {"type": "LevelCompleteTrigger"}, sounds(("FinishSound", "ActionA"))],
              "children": [box("Post L", [0, 0.5, -1.4], [0.2, 2, 0.2], "#FFFFFF"),
                           box("Post R", [0, 0.5, 1.4], [0.2, 2, 0.2], "#FFFFFF"),
                           box("Banner", [0, 1.4, 0], [0.1, 0.4, 3], "#4CC26B")]}
    player = {"name": "Player", "transform": {"position": [0, 0.5, 0]},
              "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.35, "height": 1}},
                             {"type": "Rigidbody", "fields": {"mass": 1, "useGravity": False,
                                                              "constraints": 116}},
                             {"type": "MeshRenderer", "fields": {"mesh": "Capsule", "color": "#F0A53C"}},
                             {"type": "PlayerMovement", "fields": {"movementSpeed": 2.8}}],
              "children": [box("Eye L", [-0.13, 0.3, -0.32], [0.13, 0.13, 0.13], "#222222", mesh="Sphere"),
                           box("Eye R", [0.13, 0.3, -0.32], [0.13, 0.13, 0.13], "#222222", mesh="Sphere")]}
    stage = {"name": "Stage", "children": [
        box("Ground", [0, -0.25, 0], [8, 0.5, 16], "#7CC46A",
            [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]),
        box("Path", [0, 0.01, 0], [3.2, 0.02, 14], "#D9C79A"),
        box("Back wall", [0, 0.6, 6.2], [8, 1.2, 0.3], "#8A6A4A"),
        box("Left wall", [-2.2, 0.3, 0], [0.3, 0.6, 12], "#8A6A4A"),
        box("Right wall", [2.2, 0.3, 0], [0.3, 0.6, 12], "#8A6A4A"),
        player] + spikes + [gem, finish]}
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 9, -8.5], "rotation": [42, 0, 0]},
         "components": [{"type": "Camera", "fields": {"fieldOfView": 50, "backgroundColor": "#CDEBF7"}},
                        {"type": "ZilCameraShake", "fields": {"cameras": ["Main Camera"],
                                                             "presets": ["presets/camera/SpikeHit"]}}]},
        {"name": "Demo", "components": [{"type": "DemoScreens", "fields": {"pools": ["presets/demo/DemoPools"]}}]},
        stage]}


def write(path, document):
    full = os.path.join(CONTENT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(document, f, indent=1)
        f.write("\n")


def main():
    write("resources/UI/InGameView/InGameView.json", in_game_view())
    write("resources/UI/FlyingCoinsView/FlyingCoinsView.json", flying_coins_view())
    write("resources/UI/FlyingCoinsView/Coin.json", flying_coin())
    write("resources/UI/DebriefingView/DebriefingView.json", debriefing_view())
    write("resources/UI/LobbyView/LobbyView.json", lobby_view())
    write("resources/UI/SettingsView/SettingsView.json", settings_view())
    write("resources/UI/HealthBarView/HealthBarView.json", health_bar_view())
    write("resources/UI/HealthBarView/HealthBar.json", health_bar())
    write("resources/UI/TouchStickView/TouchStickView.json", touch_stick_view())
    write("templates/demo/PickupSound.json", one_shot_sound("PickupSound", ["TakeTarget"]))
    write("templates/demo/HitSound.json", one_shot_sound("HitSound", ["Pain_1", "Pain_2", "Pain_3"]))
    write("templates/demo/FinishSound.json", one_shot_sound("FinishSound", ["Win"]))
    write("templates/demo/PickupEffect.json", one_shot_effect("PickupEffect", "#3CD7F0"))
    write("presets/demo/DemoPools.json", pool_preset())
    write("scenes/Demo.scene.json", demo_scene())


if __name__ == "__main__":
    main()
