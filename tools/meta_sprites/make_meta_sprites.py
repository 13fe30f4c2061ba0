#!/usr/bin/env python3
"""Writes the meta-game's UI sprites (coin, rounded panel, disc, star, reward dial, needle, rays) as PNG
files under content/resources/UI/Meta/. Pure Python (zlib only); the same run always writes the same
files. Run it again after changing a shape here."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "content"))
from png_file import write_rgba_png  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "resources", "UI", "Meta")
SS = 3  # supersampling per axis


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) floats 0..1 for the pixel centre (x right, y down)."""
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    r, g, b, a = pixel(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SS * SS
            a = acc[3] / n
            if a > 0:
                rgb = [acc[i] / acc[3] for i in range(3)]
            else:
                rgb = [1.0, 1.0, 1.0]
            row += bytes(max(0, min(255, int(round(c * 255)))) for c in rgb + [a])
        rows.append(bytes(row))
    write_rgba_png(path, width, height, rows)


CLEAR = (1.0, 1.0, 1.0, 0.0)


def rounded_rect(w, h, r):
    def px(x, y):
        dx = max(r - x, 0, x - (w - r))
        dy = max(r - y, 0, y - (h - r))
        return (1.0, 1.0, 1.0, 1.0) if dx * dx + dy * dy <= r * r else CLEAR
    return px


def disc(size):
    c = size / 2

    def px(x, y):
        return (1.0, 1.0, 1.0, 1.0) if (x - c) ** 2 + (y - c) ** 2 <= (c - 0.5) ** 2 else CLEAR
    return px


def coin(size):
    c = size / 2

    def px(x, y):
        d = math.hypot(x - c, y - c)
        if d > c - 0.5:
            return CLEAR
        if d > c * 0.80:
            return (0.80, 0.48, 0.05, 1.0)  # rim
        if d > c * 0.70:
            return (1.00, 0.86, 0.25, 1.0)  # bright ring
        # face with a soft highlight towards the upper left
        t = max(0.0, 1.0 - math.hypot(x - c * 0.7, y - c * 0.7) / (c * 1.2))
        inner = (0.98, 0.70 + 0.15 * t, 0.10 + 0.3 * t, 1.0)
        # an embossed star in the middle
        if in_star(x - c, y - c, c * 0.45, c * 0.2):
            return (0.85, 0.55, 0.05, 1.0)
        return inner
    return px


def in_star(x, y, outer, inner, points=5):
    a = math.atan2(x, -y)  # 0 at the top, clockwise
    r = math.hypot(x, y)
    seg = 2 * math.pi / points
    k = (a % seg) / seg
    # distance of the star's edge at this angle (straight edges between tips)
    t = abs(k - 0.5) * 2  # 1 at a tip, 0 between
    edge = inner + (outer - inner) * t
    return r <= edge


def star(size):
    c = size / 2

    def px(x, y):
        return (1.0, 1.0, 1.0, 1.0) if in_star(x - c, y - c, c - 1, c * 0.42) else CLEAR
    return px


# The dial's slots as the win screen's needle reads them: degrees of travel from the lower angle (-60,
# the right end) and colours; the factor table in the win screen's view uses the same lengths.
DIAL_LOWER = -60
DIAL_SLOTS = [(24, (0.30, 0.75, 0.95)), (24, (0.55, 0.85, 0.30)), (24, (1.00, 0.55, 0.15)),
              (24, (0.55, 0.85, 0.30)), (24, (0.30, 0.75, 0.95))]


def dial(w, h):
    cx, cy = w / 2, h - 4  # pivot at the bottom centre
    outer, inner = h - 8, (h - 8) * 0.42
    span = sum(length for length, _ in DIAL_SLOTS)

    def px(x, y):
        dx, dy = x - cx, cy - y
        r = math.hypot(dx, dy)
        if r > outer or r < inner or dy < 0:
            return CLEAR
        # needle angle convention: 0 points up, positive turns counter-clockwise (towards the left)
        theta = math.degrees(math.atan2(-dx, dy))
        travel = theta - DIAL_LOWER
        if travel < 0 or travel > span:
            return CLEAR
        start = 0
        for length, colour in DIAL_SLOTS:
            if travel <= start + length:
                edge = min(travel - start, start + length - travel)
                if edge < 0.5 or r > outer - 3 or r < inner + 3:
                    return (1.0, 1.0, 1.0, 1.0)  # white separators and border
                return colour + (1.0,)
            start += length
        return CLEAR
    return px


def needle(w, h):
    def px(x, y):
        # a tapered needle pointing up, pivot at the bottom; a round hub at the base
        t = 1 - y / h
        half = (w / 2 - 1) * (1 - t * 0.85)
        if abs(x - w / 2) <= half and y > 2:
            return (0.20, 0.20, 0.28, 1.0)
        return CLEAR
    return px


def rays(size, count=12):
    c = size / 2

    def px(x, y):
        dx, dy = x - c, y - c
        r = math.hypot(dx, dy)
        if r > c:
            return CLEAR
        a = (math.atan2(dy, dx) / (2 * math.pi) * count) % 1.0
        fade = 1 - r / c
        if a < 0.5:
            return (1.0, 1.0, 1.0, 0.55 * fade)
        return (1.0, 1.0, 1.0, 0.0)
    return px


def main():
    os.makedirs(OUT, exist_ok=True)
    sprites = {
        "Coin": (64, 64, coin(64)),
        "Round": (96, 48, rounded_rect(96, 48, 22)),
        "Panel": (128, 128, rounded_rect(128, 128, 28)),
        "Disc": (64, 64, disc(64)),
        "Star": (64, 64, star(64)),
        "Dial": (320, 168, dial(320, 168)),
        "Needle": (16, 110, needle(16, 110)),
        "Rays": (192, 192, rays(192)),
    }
    for name, (w, h, fn) in sprites.items():
        write_png(os.path.join(OUT, name + ".png"), w, h, fn)


if __name__ == "__main__":
    main()
