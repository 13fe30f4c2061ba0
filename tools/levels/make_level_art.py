#!/usr/bin/env python3
"""Writes the levels' art: prop materials, the ground and the scenery behind the levels.

    python3 tools/levels/make_level_art.py        # from the repository root; the same files every run

- content/resources/Levels/Props/MATERIAL_WxH.png and content/presets/materials/Levels/MATERIAL_WxH.json:
  wood, stone, metal and glass for props of the side ratios 1x1, 2x1, 4x1, 8x1 and 1x2, 1x4, 1x8 (the
  level kit picks the nearest, so a plank's grain and a wall's bricks keep their proportions). Each is lit
  from the top left: a light edge above, a dark one below, an outline.
- content/resources/Levels/Ground/Grass.png and Soil.png (with their materials): the ground's two bands,
  40 x 1.5 units at 48 pixels a unit.
- content/resources/Levels/Scenery/GROUP_Sky.png, GROUP_Far.png, GROUP_Near.png and Cloud.png: the sky
  and two rows of scenery (they tile side by side) for each group of levels.
Textures are drawn at about 64 pixels a unit of the props they cover, crisp on a phone's screen.
"""
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "content"))
from png_file import write_rgba_png  # noqa: E402

RESOURCES = os.path.join(ROOT, "content", "resources", "Levels")
MATERIALS = os.path.join(ROOT, "content", "presets", "materials", "Levels")
RATIOS = [(1, 1), (2, 1), (4, 1), (8, 1), (1, 2), (1, 4), (1, 8)]
SHORT = 96  # pixels across a prop's short side


class Image:
    def __init__(self, w, h, color=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(color) for _ in range(w * h)]

    def get(self, x, y):
        return self.px[y * self.w + x]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = list(c)

    def blend(self, x, y, c, a):
        if 0 <= x < self.w and 0 <= y < self.h and a > 0:
            p = self.px[y * self.w + x]
            for i in range(3):
                p[i] = p[i] * (1 - a) + c[i] * a
            p[3] = max(p[3], a * 255 if len(c) < 4 else p[3] * (1 - a) + c[3] * a)

    def scale(self, x, y, f):
        p = self.px[y * self.w + x]
        for i in range(3):
            p[i] = p[i] * f

    def transposed(self):
        out = Image(self.h, self.w)
        for y in range(self.h):
            for x in range(self.w):
                out.px[x * out.w + y] = self.px[y * self.w + x]
        return out

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        rows = []
        for y in range(self.h):
            row = bytearray()
            for x in range(self.w):
                row.extend(max(0, min(255, int(round(v)))) for v in self.px[y * self.w + x])
            rows.append(row)
        write_rgba_png(path, self.w, self.h, rows)


def hexc(text, a=255):
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), a)


def bevel(img, x0, y0, x1, y1, width, light=1.25, dark=0.7):
    """Light from the top left: the top and left edges of the rectangle lighter, the bottom and right darker."""
    for y in range(y0, y1):
        for x in range(x0, x1):
            d_top, d_left, d_bottom, d_right = y - y0, x - x0, y1 - 1 - y, x1 - 1 - x
            m = min(d_top, d_left, d_bottom, d_right)
            if m >= width:
                continue
            t = 1 - m / width
            f = light if min(d_top, d_left) <= min(d_bottom, d_right) else dark
            img.scale(x, y, 1 + (f - 1) * t)


def outline(img, color, width=2):
    for y in range(img.h):
        for x in range(img.w):
            if x < width or y < width or x >= img.w - width or y >= img.h - width:
                img.put(x, y, color)


# ---- materials, drawn lying (long side across); standing ones are the transposed picture ----

def wood(w, h, rnd):
    img = Image(w, h, hexc("#C98B4A"))
    frame = hexc("#9C6233")

    def grain(x0, y0, x1, y1, base, seed):
        for y in range(y0, y1):
            for x in range(x0, x1):
                g = math.sin((y - y0) * 0.55 + 2.2 * math.sin(x * 0.021 + seed) + seed)
                f = 1 + 0.07 * g + 0.03 * math.sin(x * 0.37 + seed * 3)
                img.put(x, y, (base[0] * f, base[1] * f, base[2] * f, 255))
        bevel(img, x0, y0, x1, y1, 4, 1.18, 0.72)

    if w >= 4 * h:
        # A plank: one board with a knot or two.
        grain(0, 0, w, h, hexc("#C98B4A"), rnd.random() * 6)
        for _ in range(max(1, w // 300)):
            kx, ky = rnd.randint(h, w - h), rnd.randint(h // 3, 2 * h // 3)
            for y in range(ky - 8, ky + 9):
                for x in range(kx - 14, kx + 15):
                    d = ((x - kx) / 14) ** 2 + ((y - ky) / 8) ** 2
                    if d < 1:
                        img.scale(x, y, 0.78 + 0.12 * d)
    else:
        # A crate: boards inside a frame, with a brace across.
        b = h // 7
        boards = 3 if w == h else 2
        bh = (h - 2 * b) / boards
        for i in range(boards):
            grain(b, int(b + i * bh), w - b, int(b + (i + 1) * bh), hexc("#CF9552"), rnd.random() * 6)
        t = b * 0.8
        for y in range(b, h - b):
            for x in range(b, w - b):
                # The brace from bottom left to top right.
                u = (x - b) / (w - 2 * b)
                line_y = (h - b) - u * (h - 2 * b)
                if abs(y - line_y) < t:
                    img.put(x, y, frame)
        for (x0, y0, x1, y1) in [(0, 0, w, b), (0, h - b, w, h), (0, 0, b, h), (w - b, 0, w, h)]:
            grain(x0, y0, x1, y1, frame, rnd.random() * 6)
    outline(img, hexc("#5E3A1C"))
    return img


def stone(w, h, rnd):
    mortar = hexc("#5F6270")
    img = Image(w, h, mortar)
    rows = 2
    rh = h / rows
    bl = int(rh * 1.7)
    for r in range(rows):
        y0, y1 = int(r * rh), int((r + 1) * rh)
        x = -(bl // 2) * (r % 2) - rnd.randint(0, bl // 3)
        while x < w:
            x1 = x + bl + rnd.randint(-bl // 5, bl // 5)
            shade = rnd.uniform(0.9, 1.08)
            base = hexc("#8F95A3")
            cx0, cx1 = max(0, x + 2), min(w, x1 - 2)
            for yy in range(y0 + 2, y1 - 2):
                for xx in range(cx0, cx1):
                    n = rnd.uniform(-0.05, 0.05)
                    f = shade + n
                    img.put(xx, yy, (base[0] * f, base[1] * f, base[2] * f * 1.02, 255))
            if cx1 - cx0 > 6:
                bevel(img, cx0, y0 + 2, cx1, y1 - 2, 5, 1.22, 0.7)
            x = x1
    outline(img, hexc("#444754"))
    return img


def metal(w, h, rnd):
    img = Image(w, h)
    base = hexc("#95A5BC")
    for y in range(h):
        g = 1.18 - 0.38 * (y / h)
        for x in range(w):
            n = 0.025 * math.sin(y * 1.7 + math.sin(x * 0.05) * 2) + rnd.uniform(-0.015, 0.015)
            f = g + n
            img.put(x, y, (base[0] * f, base[1] * f, base[2] * f, 255))
    rim = 9
    bevel(img, 0, 0, w, h, rim, 1.2, 0.65)
    bevel(img, rim, rim, w - rim, h - rim, 3, 0.8, 1.15)  # the inner plate sits lower: shadow above
    # Rivets along the rim.
    step = 64
    xs = list(range(rim + 4, w - rim, step)) + [w - rim - 5]
    for ry in (rim // 2 + 1, h - rim // 2 - 2):
        for rx in xs:
            for y in range(ry - 5, ry + 6):
                for x in range(rx - 5, rx + 6):
                    d = math.hypot(x - rx, y - ry)
                    if d <= 4.5:
                        light = 1.45 - 0.5 * ((x - rx + y - ry) / 9 + 0.5)
                        img.put(x, y, (150 * light, 160 * light, 175 * light, 255))
    outline(img, hexc("#3C4352"))
    return img


def glass(w, h, rnd):
    img = Image(w, h, (185, 228, 246, 120))
    for y in range(h):
        for x in range(w):
            # Two streaks of light across the pane.
            s = (x + y * 1.3) % (w + h * 1.3)
            for c, width in ((h * 0.5, 10), (h * 0.5 + 22, 5)):
                if abs(s - c) < width:
                    img.put(x, y, (245, 252, 255, 200))
    for y in range(h):
        for x in range(w):
            m = min(x, y, w - 1 - x, h - 1 - y)
            if m < 5:
                img.put(x, y, (225, 246, 255, 235) if min(x, y) <= min(w - 1 - x, h - 1 - y) else (120, 180, 205, 235))
    return img


def ball():
    """A stone ball, lit from the top left."""
    n = 96
    img = Image(n, n)
    c = n / 2 - 0.5
    r = n / 2 - 1
    for y in range(n):
        for x in range(n):
            d = math.hypot(x - c, y - c)
            if d < r + 0.5:
                # Lambert light from the top left and a small highlight.
                nx, ny = (x - c) / r, (y - c) / r
                nz = math.sqrt(max(0.0, 1 - nx * nx - ny * ny))
                light = max(0.0, -0.5 * nx - 0.5 * ny + 0.7 * nz)
                f = 0.45 + 0.75 * light
                shine = max(0.0, light - 0.9) * 4
                base = (150, 154, 166)
                col = tuple(min(255, base[i] * f + 255 * shine) for i in range(3))
                img.put(x, y, col + (255 * min(1.0, r + 0.5 - d),))
    return img


MATERIAL_MAKERS = {"Wood": wood, "Stone": stone, "Metal": metal, "Glass": glass}


def write_material(name, texture, **fields):
    os.makedirs(MATERIALS, exist_ok=True)
    f = {"texture": texture}
    f.update(fields)
    with open(os.path.join(MATERIALS, name + ".json"), "w") as out:
        json.dump({"type": "Material", "fields": f}, out, indent=1)
        out.write("\n")


def props():
    for mat, make in MATERIAL_MAKERS.items():
        for (rw, rh) in RATIOS:
            rnd = random.Random("%s%dx%d" % (mat, rw, rh))
            long_side = SHORT * max(rw, rh)
            img = make(long_side, SHORT, rnd)
            if rh > rw:
                img = img.transposed()
            name = "%s_%dx%d" % (mat, rw, rh)
            img.save(os.path.join(RESOURCES, "Props", name + ".png"))
            write_material(name, "Levels/Props/" + name)
    ball().save(os.path.join(RESOURCES, "Props", "Ball.png"))


# ---- the ground ----

def ground():
    ppu, w_units = 48, 40
    w, h = ppu * w_units, int(ppu * 1.5)
    rnd = random.Random("ground")
    grass = Image(w, h)
    for y in range(h):
        for x in range(w):
            edge = 15 + 3 * math.sin(x * 0.11) + 2 * math.sin(x * 0.043 + 1)
            if y < edge:
                f = 1.12 - 0.25 * (y / edge) + rnd.uniform(-0.03, 0.03)
                c = (98 * f, 178 * f, 80 * f, 255)
            else:
                t = (y - edge) / (h - edge)
                f = 1 - 0.12 * t + rnd.uniform(-0.04, 0.04)
                c = (132 * f, 92 * f, 56 * f, 255)
            grass.put(x, y, c)
    # Blades at the top and a dark lip under the turf.
    for x in range(0, w, 3):
        bh = rnd.randint(4, 11)
        for y in range(bh):
            grass.put(x, y, (70, 140, 58, 255) if rnd.random() < 0.5 else (124, 200, 96, 255))
    for x in range(w):
        edge = int(15 + 3 * math.sin(x * 0.11) + 2 * math.sin(x * 0.043 + 1))
        for y in range(edge, edge + 3):
            grass.scale(x, y, 0.7)
    pebbles(grass, rnd, 20, h, (150, 112, 78))
    grass.save(os.path.join(RESOURCES, "Ground", "Grass.png"))
    soil = Image(w, h)
    for y in range(h):
        for x in range(w):
            f = 0.82 - 0.2 * (y / h) + rnd.uniform(-0.04, 0.04)
            soil.put(x, y, (120 * f, 84 * f, 52 * f, 255))
    pebbles(soil, rnd, 0, h, (142, 106, 74))
    soil.save(os.path.join(RESOURCES, "Ground", "Soil.png"))
    write_material("Grass", "Levels/Ground/Grass")
    write_material("Soil", "Levels/Ground/Soil")


def pebbles(img, rnd, y0, y1, color):
    for _ in range(img.w // 12):
        px, py, r = rnd.randint(0, img.w - 1), rnd.randint(y0 + 4, y1 - 4), rnd.uniform(1.5, 3.5)
        for y in range(int(py - r - 1), int(py + r + 2)):
            for x in range(int(px - r * 1.4 - 1), int(px + r * 1.4 + 2)):
                if ((x - px) / (r * 1.4)) ** 2 + ((y - py) / r) ** 2 < 1:
                    f = 1.15 if y < py else 0.9
                    img.put(x, y, (color[0] * f, color[1] * f, color[2] * f, 255))


# ---- scenery ----

SCENERY = {
    # sky top, sky horizon, far colour, near colour, near kind
    "Meadow": ("#5EB3EC", "#DDF2FB", "#BADDB2", "#8DC47E", "trees"),
    "Forest": ("#5A9CC4", "#E0F0E8", "#A8C7C5", "#6E9E80", "pines"),
    "Canyon": ("#E0876A", "#FDE2B0", "#E6B28E", "#CB8A6A", "rocks"),
}


def sky(top, bottom):
    img = Image(16, 256)
    a, b = hexc(top), hexc(bottom)
    for y in range(256):
        t = (y / 255) ** 1.3
        c = tuple(a[i] * (1 - t) + b[i] * t for i in range(3)) + (255,)
        for x in range(16):
            img.put(x, y, c)
    return img


def ridge(w, h, color, seed, kind):
    """A row of scenery that tiles side by side: the outline is made of whole periods across the width."""
    img = Image(w, h)
    c = hexc(color)
    rnd = random.Random(seed)
    phases = [rnd.random() * 6.28 for _ in range(3)]

    def height(x):
        u = 2 * math.pi * x / w
        if kind == "mesas":
            v = math.sin(2 * u + phases[0])
            v = max(-0.4, min(0.4, v * 1.6))
            return h * (0.55 + 0.5 * v)
        return h * (0.55 + 0.18 * math.sin(2 * u + phases[0]) + 0.1 * math.sin(5 * u + phases[1])
                    + 0.05 * math.sin(11 * u + phases[2]))

    for x in range(w):
        top = h - height(x)
        for y in range(max(0, int(top)), h):
            t = (y - top) / max(1, h - top)
            f = 1.06 - 0.12 * t
            a = min(1.0, y - top + 1)
            img.blend(x, y, (c[0] * f, c[1] * f, c[2] * f, 255), a)
    return img


def near_row(w, h, color, kind, seed):
    img = ridge(w, h, color, seed, "hills")
    # Keep the row low: clear its top half, then stand the row's things on it.
    for y in range(h // 2):
        for x in range(w):
            img.put(x, y, (0, 0, 0, 0))
    base = hexc(color)
    rnd = random.Random(seed + "things")
    n = 7
    for i in range(n):
        cx = int((i + 0.5) * w / n + rnd.uniform(-w / n / 4, w / n / 4)) % w
        ground_y = h * 0.62
        if kind == "trees":
            r = rnd.uniform(h * 0.16, h * 0.24)
            trunk = (110, 80, 55)
            for y in range(int(ground_y - r), h):
                for x in range(cx - 3, cx + 4):
                    img.put(x % w, y, trunk + (255,))
            cy = ground_y - r * 1.6
            disk(img, cx, cy, r, base, w)
            disk(img, cx - r * 0.6, cy + r * 0.4, r * 0.7, base, w)
            disk(img, cx + r * 0.6, cy + r * 0.4, r * 0.7, base, w)
        elif kind == "pines":
            ph = rnd.uniform(h * 0.45, h * 0.7)
            for y in range(int(ground_y - ph), h):
                t = (y - (ground_y - ph)) / ph
                half = max(1.5, t * ph * 0.28) if y < ground_y else 3
                for x in range(int(cx - half), int(cx + half) + 1):
                    f = 1.1 if x < cx else 0.85
                    img.put(x % w, y, (base[0] * f, base[1] * f, base[2] * f, 255))
        else:
            rw, rh = rnd.uniform(h * 0.2, h * 0.4), rnd.uniform(h * 0.15, h * 0.3)
            for y in range(int(ground_y - rh), h):
                for x in range(int(cx - rw), int(cx + rw) + 1):
                    if ((x - cx) / rw) ** 2 + ((y - ground_y) / rh) ** 2 < 1 or y >= ground_y:
                        f = 1.12 if (x - cx) < -(y - ground_y + rh) * 0.3 else 0.9
                        img.put(x % w, y, (base[0] * f, base[1] * f, base[2] * f, 255))
    return img


def disk(img, cx, cy, r, base, w):
    for y in range(int(cy - r) - 1, int(cy + r) + 2):
        for x in range(int(cx - r) - 1, int(cx + r) + 2):
            d = math.hypot(x - cx, y - cy)
            if d < r + 0.5:
                f = 1.12 - 0.3 * max(0.0, ((x - cx) + (y - cy)) / (2 * r) + 0.3)
                a = min(1.0, r + 0.5 - d)
                img.blend(x % w, y, (base[0] * f, base[1] * f, base[2] * f, 255), a)


def cloud():
    img = Image(192, 96)
    puffs = [(60, 60, 30), (100, 45, 38), (140, 62, 28), (95, 68, 30)]
    for y in range(96):
        for x in range(192):
            # Coverage of the union of the puffs, shaded by height: white above, a grey-blue underside.
            cover = max(min(1.0, r + 0.5 - math.hypot(x - cx, y - cy)) for (cx, cy, r) in puffs)
            if cover > 0:
                f = 1.0 - 0.14 * max(0.0, (y - 50) / 46)
                img.put(x, y, (255 * f, 255 * f, 255 * min(1.0, f + 0.04), 255 * min(1.0, cover)))
    return img


def scenery():
    for group, (top, bottom, far, near, kind) in SCENERY.items():
        folder = os.path.join(RESOURCES, "Scenery")
        sky(top, bottom).save(os.path.join(folder, group + "_Sky.png"))
        ridge(672, 192, far, group + "far", "mesas" if kind == "rocks" else "hills").save(
            os.path.join(folder, group + "_Far.png"))
        near_row(672, 160, near, kind, group + "near").save(os.path.join(folder, group + "_Near.png"))
    cloud().save(os.path.join(RESOURCES, "Scenery", "Cloud.png"))


def no_draw():
    """The no-draw pane: red diagonal hatching over a faint red tint; stretched to the area's size."""
    n = 96
    img = Image(n, n)
    for y in range(n):
        for x in range(n):
            stripe = (x + y) % 24 < 7
            img.put(x, y, (205, 50, 45, 120) if stripe else (215, 70, 60, 45))
    return img


def main():
    no_draw().save(os.path.join(RESOURCES, "NoDraw.png"))
    props()
    ground()
    scenery()
    print("wrote the level art under", os.path.relpath(RESOURCES, ROOT))


if __name__ == "__main__":
    main()
