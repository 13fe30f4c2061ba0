#!/usr/bin/env python3
"""Writes the wardrobe's hat sprites (one distinct look per hat) as PNG files under
content/resources/Shop/Hats/. Pure Python (zlib only, the PNG writer of make_meta_sprites.py); the same run
always writes the same files. Shapes are drawn back to front in a unit square (x right, y down)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_meta_sprites import write_png  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "resources", "Shop", "Hats")
W, H = 96, 72
CLEAR = (1.0, 1.0, 1.0, 0.0)


def hexc(text, a=1.0):
    return (int(text[0:2], 16) / 255, int(text[2:4], 16) / 255, int(text[4:6], 16) / 255, a)


def ellipse(cx, cy, rx, ry, col):
    return lambda u, v: col if ((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2 <= 1 else None


def dome(cx, base, rx, ry, col):
    """The upper half of an ellipse standing on the line v = base."""
    return lambda u, v: col if v <= base and ((u - cx) / rx) ** 2 + ((v - base) / ry) ** 2 <= 1 else None


def rect(x0, y0, x1, y1, col):
    return lambda u, v: col if x0 <= u <= x1 and y0 <= v <= y1 else None


def trapezoid(y0, y1, top_half, bottom_half, col, cx=0.5):
    def f(u, v):
        if not (y0 <= v <= y1):
            return None
        t = (v - y0) / (y1 - y0)
        half = top_half + (bottom_half - top_half) * t
        return col if abs(u - cx) <= half else None
    return f


def tri(ax, ay, bx, by, cx, cy, col):
    def side(px, py, qx, qy, rx, ry):
        return (px - rx) * (qy - ry) - (qx - rx) * (py - ry)

    def f(u, v):
        d1 = side(u, v, ax, ay, bx, by)
        d2 = side(u, v, bx, by, cx, cy)
        d3 = side(u, v, cx, cy, ax, ay)
        neg = d1 < 0 or d2 < 0 or d3 < 0
        pos = d1 > 0 or d2 > 0 or d3 > 0
        return None if (neg and pos) else col
    return f


def star(cx, cy, r, col):
    def f(u, v):
        dx, dy = u - cx, v - cy
        a = math.atan2(dy, dx)
        d = math.hypot(dx, dy)
        k = 0.55 + 0.45 * abs(math.cos(2.5 * (a + math.pi / 2)))
        return col if d <= r * k else None
    return f


def outline(shape, col, grow=0.025):
    """The shape's dark rim: sampled a little around each point."""
    def f(u, v):
        for du, dv in ((grow, 0), (-grow, 0), (0, grow), (0, -grow)):
            if shape(u + du, v + dv) is not None:
                return col
        return None
    return f


def draw(name, shapes, out=None):
    ink = hexc("2a1f1a")
    layers = []
    for s in shapes:
        layers.append(outline(s, ink))
    layers += shapes

    def px(x, y):
        u, v = x / W, y / H
        col = CLEAR
        # rims under every shape, then the shapes in order
        for layer in layers:
            c = layer(u, v)
            if c is not None:
                col = c
        return col

    write_png(os.path.join(out or OUT, name + ".png"), W, H, px)


def shade(col, k):
    return (col[0] * k, col[1] * k, col[2] * k, col[3])


HATS = {
    "CowboyHat": lambda: [
        ellipse(0.5, 0.78, 0.47, 0.13, hexc("8a5a2b")),
        trapezoid(0.25, 0.78, 0.2, 0.26, hexc("a86d35")),
        ellipse(0.5, 0.27, 0.2, 0.08, hexc("a86d35")),
        rect(0.24, 0.62, 0.76, 0.7, hexc("3b2414")),
    ],
    "BaseballCapBlue": lambda: [
        ellipse(0.76, 0.8, 0.24, 0.07, hexc("1d4fa3")),
        dome(0.5, 0.82, 0.32, 0.56, hexc("2f6fd6")),
        ellipse(0.5, 0.36, 0.05, 0.04, hexc("f2f2f2")),
    ],
    "BaseballCapWhite": lambda: [
        ellipse(0.24, 0.8, 0.24, 0.07, hexc("d8d8d0")),
        dome(0.5, 0.82, 0.32, 0.56, hexc("f4f4f0")),
        ellipse(0.5, 0.36, 0.05, 0.04, hexc("e0392b")),
        rect(0.3, 0.55, 0.7, 0.6, hexc("e0392b")),
    ],
    "PirateHat": lambda: [
        tri(0.02, 0.82, 0.98, 0.82, 0.5, 0.18, hexc("26211f")),
        ellipse(0.5, 0.82, 0.46, 0.08, hexc("3a332f")),
        ellipse(0.5, 0.52, 0.09, 0.09, hexc("f2eee0")),
        rect(0.38, 0.62, 0.62, 0.66, hexc("f2eee0")),
    ],
    "SpaceHelmet": lambda: [
        dome(0.5, 0.9, 0.4, 0.8, hexc("d7dde6")),
        ellipse(0.5, 0.66, 0.28, 0.26, hexc("4fb8e8", 1.0)),
        ellipse(0.42, 0.56, 0.07, 0.06, hexc("d9f3ff")),
        rect(0.12, 0.86, 0.88, 0.98, hexc("9aa5b5")),
    ],
    "EarflapHat": lambda: [
        dome(0.5, 0.7, 0.34, 0.5, hexc("7a4b9c")),
        rect(0.14, 0.62, 0.28, 0.96, hexc("7a4b9c")),
        rect(0.72, 0.62, 0.86, 0.96, hexc("7a4b9c")),
        rect(0.16, 0.66, 0.84, 0.78, hexc("e9e1d3")),
        ellipse(0.5, 0.24, 0.09, 0.09, hexc("e9e1d3")),
    ],
    "NoHeadgear": lambda: [
        ellipse(0.5, 0.55, 0.3, 0.3, hexc("cfcfcf")),
        ellipse(0.5, 0.55, 0.22, 0.22, CLEAR),
        tri(0.3, 0.33, 0.34, 0.29, 0.7, 0.77, hexc("cfcfcf")),
        tri(0.3, 0.33, 0.66, 0.81, 0.7, 0.77, hexc("cfcfcf")),
    ],
    "CylinderHat": lambda: [
        ellipse(0.5, 0.84, 0.4, 0.09, hexc("1e1e24")),
        rect(0.28, 0.1, 0.72, 0.84, hexc("2b2b33")),
        rect(0.28, 0.64, 0.72, 0.74, hexc("b3262c")),
    ],
    "CapHat": lambda: [
        ellipse(0.5, 0.72, 0.34, 0.24, hexc("5b7a3a")),
        ellipse(0.5, 0.5, 0.38, 0.16, hexc("6d9145")),
        rect(0.12, 0.78, 0.88, 0.86, hexc("44602a")),
        ellipse(0.5, 0.36, 0.05, 0.04, hexc("44602a")),
    ],
    "CrownHat": lambda: [
        rect(0.18, 0.5, 0.82, 0.86, hexc("f2c230")),
        tri(0.18, 0.52, 0.3, 0.52, 0.18, 0.12, hexc("f2c230")),
        tri(0.4, 0.52, 0.6, 0.52, 0.5, 0.06, hexc("f2c230")),
        tri(0.7, 0.52, 0.82, 0.52, 0.82, 0.12, hexc("f2c230")),
        ellipse(0.5, 0.68, 0.07, 0.09, hexc("d8283a")),
        ellipse(0.3, 0.68, 0.05, 0.06, hexc("2f9be0")),
        ellipse(0.7, 0.68, 0.05, 0.06, hexc("2fbf6a")),
    ],
    "MexicoHat": lambda: [
        ellipse(0.5, 0.8, 0.49, 0.14, hexc("e3b34a")),
        ellipse(0.5, 0.4, 0.18, 0.32, hexc("e9c25c")),
        rect(0.28, 0.62, 0.72, 0.7, hexc("d3392f")),
        rect(0.28, 0.7, 0.72, 0.74, hexc("2f9a4a")),
    ],
    "PoliceHat": lambda: [
        ellipse(0.5, 0.42, 0.42, 0.2, hexc("1f3766")),
        rect(0.2, 0.44, 0.8, 0.74, hexc("1f3766")),
        rect(0.2, 0.62, 0.8, 0.74, hexc("101c38")),
        ellipse(0.5, 0.82, 0.34, 0.07, hexc("101010")),
        star(0.5, 0.48, 0.1, hexc("f0c63a")),
    ],
    "VikingHat": lambda: [
        tri(0.2, 0.62, 0.3, 0.52, 0.04, 0.08, hexc("efe6cf")),
        tri(0.8, 0.62, 0.7, 0.52, 0.96, 0.08, hexc("efe6cf")),
        dome(0.5, 0.8, 0.32, 0.5, hexc("9aa0a8")),
        rect(0.16, 0.72, 0.84, 0.84, hexc("7a5a33")),
        rect(0.46, 0.36, 0.54, 0.72, hexc("7a5a33")),
    ],
    "WitchHat": lambda: [
        ellipse(0.5, 0.84, 0.46, 0.1, hexc("34204a")),
        tri(0.24, 0.84, 0.76, 0.84, 0.66, 0.02, hexc("4a2d69")),
        rect(0.27, 0.68, 0.73, 0.76, hexc("8fd14f")),
        rect(0.45, 0.66, 0.55, 0.78, hexc("f0c63a")),
    ],
}


# The shop's pens: a drawn stroke of round points in the pen's colour (the colours of the pen templates
# under content/templates/gameplay/pens/).
PENS = {
    "GreenDraw": "2e8b3a",
    "RedDraw": "c8323c",
    "BlueDraw": "2b5fc8",
    "YelowDraw": "e0b020",
    "BlackDraw": "22242a",
    "PurpleDraw": "7a3cb8",
}
PEN_OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "resources", "Shop", "Pens")


def pen_stroke(col):
    points = []
    for i in range(15):
        t = i / 14
        points.append((0.12 + 0.76 * t, 0.5 + 0.22 * math.sin(t * math.pi * 2.0)))
    shapes = [ellipse(x, y, 0.075, 0.1, col) for x, y in points]
    shapes.append(ellipse(points[0][0], points[0][1], 0.1, 0.133, shade(col, 0.8)))
    shapes.append(ellipse(points[0][0] - 0.02, points[0][1] - 0.03, 0.03, 0.04, hexc("ffffff", 0.8)))
    return shapes


def main():
    os.makedirs(OUT, exist_ok=True)
    os.makedirs(PEN_OUT, exist_ok=True)
    for name, shapes in HATS.items():
        draw(name, shapes())
    for name, col in PENS.items():
        draw(name, pen_stroke(hexc(col)), PEN_OUT)


if __name__ == "__main__":
    main()
