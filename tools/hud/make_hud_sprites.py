#!/usr/bin/env python3
"""Writes the HUD's icon sprites (content/resources/UI/Hud/*.png): restart arrow, skip arrows, hint bulb,
ink drop, ink bottle, ad badge, pointer hand. White shapes on transparent, anti-aliased, tinted by the
Image colour in the views. Pure Python (zlib only); the same run always writes the same files."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "content"))
from png_file import write_rgba_png  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "resources", "UI", "Hud")
N = 128


def render(name, sdf):
    rows = []
    for j in range(N):
        row = []
        for i in range(N):
            x = (i + 0.5) / N * 2 - 1
            y = 1 - (j + 0.5) / N * 2
            d = sdf(x, y)
            a = max(0.0, min(1.0, 0.5 - d * N / 2))
            row += [255, 255, 255, int(round(a * 255))]
        rows.append(row)
    write_rgba_png(os.path.join(OUT, name + ".png"), N, N, rows)


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, hw, hh):
    def f(x, y):
        dx, dy = abs(x - cx) - hw, abs(y - cy) - hh
        return math.hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0)
    return f


def tri(a, b, c):
    pts = [a, b, c]
    def f(x, y):
        d = 1e9
        signs = []
        for i in range(3):
            (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % 3]
            ex, ey = x2 - x1, y2 - y1
            wx, wy = x - x1, y - y1
            t = max(0, min(1, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            d = min(d, math.hypot(wx - ex * t, wy - ey * t))
            signs.append(ex * wy - ey * wx > 0)
        inside = all(signs) or not any(signs)  # either winding
        return -d if inside else d
    return f


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def minus(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def ring_arc(r, w, start_deg, end_deg):
    def f(x, y):
        ang = math.degrees(math.atan2(y, x)) % 360
        s, e = start_deg % 360, end_deg % 360
        inside = (s <= ang <= e) if s <= e else (ang >= s or ang <= e)
        d = abs(math.hypot(x, y) - r) - w
        if inside:
            return d
        pts = [(r * math.cos(math.radians(a)), r * math.sin(math.radians(a))) for a in (s, e)]
        return min(math.hypot(x - px, y - py) for px, py in pts) - w
    return f


def main():
    os.makedirs(OUT, exist_ok=True)
    # Restart: an open ring with an arrow head at its upper end.
    render("Restart", union(ring_arc(0.55, 0.12, 120, 60), tri((0.22, 0.78), (0.62, 0.3), (0.88, 0.86))))
    # Skip: two arrow heads and a bar.
    render("Skip", union(tri((-0.8, 0.6), (-0.8, -0.6), (-0.05, 0)), tri((-0.1, 0.6), (-0.1, -0.6), (0.65, 0)),
                         box(0.74, 0, 0.08, 0.6)))
    # Hint: a bulb with its screw base.
    render("Bulb", union(circle(0, 0.2, 0.55), box(0, -0.45, 0.26, 0.2), box(0, -0.74, 0.18, 0.07)))
    # Ink drop.
    render("Drop", union(circle(0, -0.25, 0.55), tri((0, 0.95), (-0.48, -0.05), (0.48, -0.05))))
    # Ink bottle: body, neck and cap.
    render("Bottle", union(box(0, -0.3, 0.62, 0.55), box(0, 0.4, 0.25, 0.2), box(0, 0.7, 0.33, 0.12)))
    # Ad badge: a play triangle in a ring.
    render("Ad", union(minus(circle(0, 0, 0.9), circle(0, 0, 0.72)), tri((-0.3, 0.45), (-0.3, -0.45), (0.5, 0))))
    # Pointer hand: a finger and a palm.
    render("Hand", union(box(-0.12, 0.35, 0.16, 0.5), box(0.05, -0.4, 0.45, 0.38), circle(-0.12, 0.85, 0.16)))
    # Pause-like gear for settings: a ring with teeth.
    teeth = [box(0.72 * math.cos(a), 0.72 * math.sin(a), 0.14, 0.14) for a in [k * math.pi / 4 for k in range(8)]]
    render("Gear", minus(union(circle(0, 0, 0.62), *teeth), circle(0, 0, 0.26)))


if __name__ == "__main__":
    main()
