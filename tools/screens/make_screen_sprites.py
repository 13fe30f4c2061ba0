#!/usr/bin/env python3
"""Writes the small sprites of the shell's screens (content/resources/UI/Common/*.png).

Shapes are white where the views tint them (dots, panels, buttons, stars, arrows) and coloured where the
picture is the point (smiles, flags). Every shape is drawn from a signed distance with 4 x 4 samples per
pixel, so edges are smooth at any size. The same script always writes the same files: run it again after
changing a shape here.
"""
import math
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "resources", "UI", "Common")


def write_png(name, width, height, pixels):
    """pixels: rows from the top, each a list of (r, g, b, a) in 0..255."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(os.path.join(HERE, name + ".png"), "wb") as f:
        f.write(png)


def render(width, height, shade, samples=4):
    """shade(x, y) -> (r, g, b, a) floats 0..1 at a point in pixel units (y down); averaged per pixel."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    x = px + (sx + 0.5) / samples
                    y = py + (sy + 0.5) / samples
                    r, g, b, a = shade(x, y)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = samples * samples
            a = acc[3] / n
            if a > 0:
                col = tuple(int(round(255 * min(1.0, c / acc[3]))) for c in acc[:3])
            else:
                col = (255, 255, 255)
            row.append(col + (int(round(255 * a)),))
        rows.append(row)
    return rows


def rounded_rect_sd(x, y, w, h, r):
    qx = abs(x - w / 2) - (w / 2 - r)
    qy = abs(y - h / 2) - (h / 2 - r)
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def star_inside(x, y, cx, cy, outer, inner):
    """Whether a point lies in a five-pointed star with a point up."""
    pts = []
    for i in range(10):
        ang = -math.pi / 2 + i * math.pi / 5
        rad = outer if i % 2 == 0 else inner
        pts.append((cx + rad * math.cos(ang), cy + rad * math.sin(ang)))
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


WHITE = (1.0, 1.0, 1.0)


def solid(inside, colour=WHITE):
    return colour + (1.0 if inside else 0.0,)


def dot():
    s = 64
    write_png("Dot", s, s, render(s, s, lambda x, y: solid(math.hypot(x - 32, y - 32) <= 30)))


def rounded(name, w, h, r):
    write_png(name, w, h, render(w, h, lambda x, y: solid(rounded_rect_sd(x, y, w, h, r) <= 0)))


def star():
    s = 96
    write_png("Star", s, s, render(s, s, lambda x, y: solid(star_inside(x, y, 48, 52, 46, 19))))


def arrow(name, up):
    s = 48

    def shade(x, y):
        yy = y if up else s - y
        # A triangle with its point at the top: half width grows from 0 at y 6 to 20 at y 40.
        if 6 <= yy <= 40:
            half = (yy - 6) / 34 * 20
            return solid(abs(x - 24) <= half)
        return solid(False)

    write_png(name, s, s, render(s, s, shade))


def smile(name, mouth):
    """mouth: curvature from -1 (sad) to 1 (happy)."""
    s = 96
    face = (1.0, 0.82, 0.2)
    ink = (0.35, 0.2, 0.05)

    def shade(x, y):
        d = math.hypot(x - 48, y - 48)
        if d > 44:
            return solid(False)
        if d > 40:
            return ink + (1.0,)
        for ex in (34, 62):
            if math.hypot(x - ex, y - 38) <= 6:
                return ink + (1.0,)
        # Mouth: a parabola that sags by mouth * 10 px at its middle, 6 px thick, x in 28..68.
        if 28 <= x <= 68:
            t = (x - 48) / 20
            my = 62 + mouth * 10 * (1 - t * t)
            if abs(y - my) <= 3:
                return ink + (1.0,)
        return face + (1.0,)

    write_png(name, s, s, render(s, s, shade))


def flag(name, bands, vertical=False, dot_colour=None):
    w, h = 60, 40

    def shade(x, y):
        if rounded_rect_sd(x, y, w, h, 5) > 0:
            return solid(False)
        if dot_colour is not None and math.hypot(x - w / 2, y - h / 2) <= 8:
            return dot_colour + (1.0,)
        t = (x / w) if vertical else (y / h)
        i = min(int(t * len(bands)), len(bands) - 1)
        return bands[i] + (1.0,)

    write_png(name, w, h, render(w, h, shade, samples=2))


def main():
    dot()
    rounded("Panel", 200, 160, 28)
    rounded("Bar", 200, 60, 22)
    rounded("Button", 160, 60, 28)
    rounded("Row", 240, 40, 12)
    star()
    arrow("ArrowUp", True)
    arrow("ArrowDown", False)
    for i, m in enumerate((-1.0, -0.4, 0.2, 0.7, 1.0)):
        smile("Smile%d" % (i + 1), m)
    red, white, blue = (0.85, 0.15, 0.2), (1.0, 1.0, 1.0), (0.15, 0.3, 0.75)
    green, yellow, black = (0.1, 0.6, 0.3), (1.0, 0.8, 0.1), (0.1, 0.1, 0.1)
    orange, teal = (1.0, 0.55, 0.1), (0.1, 0.6, 0.65)
    # Made-up banners in the spirit of each language's region, not real national flags.
    flag("Flag_English", [blue, white, red])
    flag("Flag_Russian", [white, blue, red], vertical=True)
    flag("Flag_Spanish", [red, yellow, yellow, red])
    flag("Flag_German", [black, red, yellow], vertical=True)
    flag("Flag_French", [blue, white, blue], vertical=True)
    flag("Flag_Turkish", [red], dot_colour=white)
    flag("Flag_Portuguese", [green, red], vertical=True)
    flag("Flag_ChineseSimp", [red, red, yellow])
    flag("Flag_Japanese", [white], dot_colour=red)
    flag("Flag_Korean", [white, teal, white])
    flag("Flag_Indonesian", [red, white])
    flag("Flag_Arabic", [green, white, orange])


if __name__ == "__main__":
    main()
