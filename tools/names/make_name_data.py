#!/usr/bin/env python3
"""Writes the name lists of the made-up leaderboard players (content/resources/Velmora/NameLists/*.bytes, read through the preset
Velmora/NameData) in the framework's binary JSON form: {"content": {"names": [ ...strings... ]}}.

Binary form: a tag byte per node (1 array, 2 object, 3 text value); arrays and objects carry their entry
count as a little-endian int32; texts and keys carry their UTF-8 byte count as a 7-bit variable-length
integer, then the bytes. The same script always writes the same files; run it after changing a list.
"""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "resources", "Velmora", "NameLists")

NAMES = [
    "Yolkinator", "ShellShock", "CrackMaster", "ScrambleKid", "SunnySide", "OmeletteQueen", "EggBert",
    "YolkoOno", "HardBoiled", "PoachedPete", "InkSlinger", "LineRider", "DoodleDash", "SketchySam",
    "PencilPusher", "ScribbleBee", "GravityGus", "TumbleTom", "WobbleWen", "SplatCat", "ZigZagZoe",
    "BouncyBao", "RopeRanger", "GearGrinder", "FanFlipper", "BombDefuser", "BeeKeeper", "GlassBreaker",
    "PendulumPal", "CatapultCarl", "BubbleBob", "ZombieDodger", "NestBuilder", "HenHouseHero",
    "CluckNorris", "FeatherFox", "ChickPea", "RoosterRex", "SpeckledSue", "FryPanFred", "EggcellentEd",
    "Shellby", "YolkyDokey", "CrackleJack", "SqueakyShell", "MarbleMo", "PebblePip", "DominoDan",
    "SeesawSal", "LeverLou", "PulleyPaula", "BrickBreaker", "TowerToppler", "BalanceBen", "ClumsyClem",
    "NudgeNina", "TiltTina", "DropZone", "FreeFallFlo", "LastLine",
]

FIRST_NAMES = [
    "Ada", "Bram", "Cleo", "Dario", "Edda", "Faro", "Greta", "Hugo", "Ines", "Jory", "Kaia", "Lenz",
    "Mira", "Nils", "Olla", "Pim", "Quin", "Rosa", "Sten", "Tilda", "Ugo", "Vera", "Wim", "Xan", "Yara",
    "Zeno", "Alba", "Bodo", "Cora", "Dex", "Elin", "Finn", "Gala", "Hans", "Ivo", "Juna",
]

MIDDLE_NAMES = [
    "Bright", "Quick", "Lucky", "Steady", "Nimble", "Brave", "Clever", "Gentle", "Jolly", "Merry",
    "Plucky", "Quiet", "Rapid", "Sly", "Tidy", "Witty", "Zesty", "Bold", "Calm", "Daring", "Eager",
    "Fuzzy", "Giddy", "Handy", "Keen", "Lively", "Mellow", "Noble", "Peppy", "Snappy",
]

PLACES = [
    "Yolkshire", "Shellbridge", "Crackford", "Nestwick", "Henley Hollow", "Featherfield", "Brooding Bay",
    "Omelette Oasis", "Scramble Springs", "Poach Point", "Speckle Isle", "Cluckington", "Roost Ridge",
    "Eggmont", "Hatchet Hills", "Sunnyside Vale", "Goldenyolk", "Clutch Cove", "Pebble Plains",
    "Marble Marsh", "Seesaw Sands", "Pulley Peaks", "Gearwood", "Fanfare Fields", "Bumblebrook",
    "Ropeway Run", "Glassmere", "Pendle Park", "Catapult Crag", "Bubble Basin",
]


def varint(n):
    out = bytearray()
    while True:
        b = n & 0x7F
        n >>= 7
        if n:
            out.append(b | 0x80)
        else:
            out.append(b)
            return bytes(out)


def text(s):
    data = s.encode("utf-8")
    return varint(len(data)) + data


def document(words):
    body = bytes([1]) + struct.pack("<i", len(words)) + b"".join(bytes([3]) + text(w) for w in words)
    content = bytes([2]) + struct.pack("<i", 1) + text("names") + body
    return bytes([2]) + struct.pack("<i", 1) + text("content") + content


def main():
    for name, words in (("Names", NAMES), ("FirstNames", FIRST_NAMES), ("MiddleNames", MIDDLE_NAMES),
                        ("Places", PLACES)):
        assert len(set(words)) == len(words), name + " repeats a word"
        with open(os.path.join(HERE, name + ".bytes"), "wb") as f:
            f.write(document(words))


if __name__ == "__main__":
    main()
