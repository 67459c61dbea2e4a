#!/usr/bin/env python3
"""Draws the battle weapon bar's icons (standard library only): one 96x96 picture per weapon of
content/garage/weapons_storage.json, written to content/textures/ui/weapon_icons/<id>.png.

Each icon is a vector drawing: shapes given as coverage functions of (u, v) in -1..1 (v up),
filled in their colour over a transparent ground, with a dark outline round the whole and 3x3
samples a pixel for smooth edges. A weapon without its own drawing gets the plain shell.

  make_weapon_icons.py          write every icon (existing ones are redrawn)
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_textures import write_png  # noqa: E402

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
FOLDER = os.path.join("textures", "ui", "weapon_icons")
SIZE = 96
SAMPLES = 3

STEEL, DARK_STEEL, BRASS = (170, 178, 186), (96, 104, 112), (214, 170, 72)
FIRE, EMBER, ICE, FROST = (244, 132, 40), (250, 210, 70), (150, 220, 250), (235, 248, 255)
TOXIC, SPARK, LASER, PURPLE = (120, 210, 70), (250, 240, 110), (240, 60, 60), (170, 110, 230)


# --- shapes: each answers whether (u, v) is inside -------------------------------------------

def disc(cx, cy, r):
    return lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def ring(cx, cy, r, w):
    return lambda u, v: abs(math.hypot(u - cx, v - cy) - r) <= w


def box(cx, cy, hw, hh):
    return lambda u, v: abs(u - cx) <= hw and abs(v - cy) <= hh


def rotated(shape, angle, cx=0.0, cy=0.0):
    c, s = math.cos(-angle), math.sin(-angle)
    return lambda u, v: shape(cx + (u - cx) * c - (v - cy) * s, cy + (u - cx) * s + (v - cy) * c)


def polygon(points):
    def inside(u, v):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > v) != (yj > v) and u < (xj - xi) * (v - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def segment(x0, y0, x1, y1, w):
    def inside(u, v):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((u - x0) * dx + (v - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(u - x0 - t * dx, v - y0 - t * dy) <= w
    return inside


def any_of(*shapes):
    return lambda u, v: any(shape(u, v) for shape in shapes)


def shell(cx, cy, length, radius, angle=0.0):
    """A round-nosed shell pointing along `angle` (0: right)."""
    body = any_of(box(cx - length * 0.15, cy, length * 0.35, radius), disc(cx + length * 0.2, cy, radius))
    return rotated(body, angle, cx, cy)


# --- the drawings: lists of (shape, colour), later ones on top ---------------------------------

def flame(cx, cy, s):
    return [(polygon([(cx - 0.45 * s, cy - 0.4 * s), (cx - 0.3 * s, cy + 0.25 * s), (cx - 0.08 * s, cy + 0.05 * s),
                      (cx, cy + 0.6 * s), (cx + 0.12 * s, cy + 0.1 * s), (cx + 0.32 * s, cy + 0.3 * s),
                      (cx + 0.45 * s, cy - 0.4 * s)]), FIRE),
            (polygon([(cx - 0.25 * s, cy - 0.4 * s), (cx - 0.1 * s, cy + 0.05 * s), (cx + 0.02 * s, cy + 0.3 * s),
                      (cx + 0.1 * s, cy - 0.02 * s), (cx + 0.25 * s, cy - 0.4 * s)]), EMBER)]


def snowflake(cx, cy, r, colour):
    arms = [segment(cx - r * math.cos(a), cy - r * math.sin(a), cx + r * math.cos(a), cy + r * math.sin(a), 0.06)
            for a in (0.0, math.pi / 3, 2 * math.pi / 3)]
    return [(any_of(*arms), colour), (disc(cx, cy, r * 0.25), colour)]


def bolt(cx, cy, s, colour):
    return [(polygon([(cx + 0.1 * s, cy + 0.7 * s), (cx - 0.35 * s, cy - 0.05 * s), (cx - 0.02 * s, cy - 0.05 * s),
                      (cx - 0.15 * s, cy - 0.7 * s), (cx + 0.35 * s, cy + 0.1 * s), (cx + 0.02 * s, cy + 0.1 * s)]),
             colour)]


def trefoil(cx, cy, r, colour):
    def blade(a):
        def inside(u, v):
            d = math.hypot(u - cx, v - cy)
            ang = (math.atan2(v - cy, u - cx) - a + math.pi) % (2 * math.pi) - math.pi
            return r * 0.3 <= d <= r and abs(ang) <= math.pi / 6
        return inside
    return [(disc(cx, cy, r * 1.1), (40, 40, 30)), (any_of(*[blade(math.pi / 2 + k * 2 * math.pi / 3) for k in range(3)]), colour),
            (disc(cx, cy, r * 0.2), colour)]


DRAWINGS = {
    "cannon": lambda: [(shell(0, 0, 1.4, 0.3, math.pi / 4), STEEL), (shell(-0.28, -0.28, 0.35, 0.31, math.pi / 4), BRASS)],
    "triple_shot": lambda: [(shell(x, y, 0.8, 0.16, math.pi / 4), STEEL) for x, y in ((-0.35, 0.25), (0.0, -0.05), (0.3, -0.4))],
    "laser_beam": lambda: [(box(0, 0, 0.85, 0.2), (250, 140, 140)), (box(0, 0, 0.85, 0.08), (255, 240, 240)),
                           (box(-0.7, 0, 0.18, 0.3), DARK_STEEL)],
    "napalm": lambda: flame(0, -0.05, 1.2),
    "frost_bomb": lambda: [(disc(0, -0.1, 0.6), (70, 140, 200)), (box(0, 0.55, 0.15, 0.12), DARK_STEEL)]
    + snowflake(0, -0.1, 0.45, FROST),
    "tesla_orb": lambda: [(disc(0, 0, 0.62), PURPLE), (ring(0, 0, 0.62, 0.06), (230, 210, 255))] + bolt(0, 0, 0.8, SPARK),
    "toxic_barrel": lambda: [(box(0, 0, 0.45, 0.65), TOXIC), (box(0, 0.3, 0.47, 0.06), (60, 110, 40)),
                             (box(0, -0.3, 0.47, 0.06), (60, 110, 40)), (disc(0, 0, 0.18), (240, 250, 200))],
    "cluster_bomb": lambda: [(disc(0, 0.1, 0.45), DARK_STEEL)]
    + [(disc(0.7 * math.cos(a), 0.1 + 0.7 * math.sin(a), 0.16), BRASS) for a in (3.6, 4.4, 5.2, 6.0)],
    "salvo": lambda: [(shell(-0.3 + 0.3 * k, -0.5 + 0.4 * k, 0.7, 0.14, math.pi / 3), STEEL) for k in range(3)],
    "shrapnel_shell": lambda: [(shell(-0.2, -0.2, 1.0, 0.24, math.pi / 4), STEEL)]
    + [(rotated(box(0.55 + 0.1 * k, 0.2 + 0.2 * k, 0.1, 0.05), a, 0.5, 0.4), BRASS) for k, a in ((0, 0.5), (1, 1.2), (-1, 2.0))],
    "homing_missile": lambda: [(ring(0.35, 0.35, 0.35, 0.05), LASER), (disc(0.35, 0.35, 0.07), LASER),
                               (shell(-0.2, -0.2, 1.0, 0.14, math.pi / 4), STEEL),
                               (polygon([(-0.7, -0.4), (-0.5, -0.55), (-0.4, -0.7), (-0.45, -0.35)]), LASER)],
    "sine_shell": lambda: [(lambda u, v: abs(v - 0.3 * math.sin(u * 4.5)) < 0.07 and u < 0.35, (140, 200, 240)),
                           (shell(0.55, 0.3 * math.sin(0.55 * 4.5), 0.5, 0.16), STEEL)],
    "fire_crawler": lambda: flame(0, 0.2, 0.9) + [(box(0, -0.45, 0.6, 0.12), DARK_STEEL), (disc(-0.4, -0.6, 0.14), STEEL),
                                                  (disc(0.4, -0.6, 0.14), STEEL)],
    "cyclic_crawler": lambda: [(lambda u, v: abs(math.hypot(u, v) - 0.5) < 0.1 and math.atan2(v, u) > -2.4, (120, 200, 160)),
                               (polygon([(-0.55, -0.2), (-0.15, -0.45), (-0.6, -0.7)]), (120, 200, 160)),
                               (box(0, 0, 0.16, 0.1), DARK_STEEL)],
    "sticky_charge": lambda: [(disc(0, 0.1, 0.5), (200, 90, 170)), (box(-0.25, -0.35, 0.08, 0.25), (200, 90, 170)),
                              (disc(-0.25, -0.62, 0.1), (200, 90, 170)), (box(0.2, -0.3, 0.07, 0.18), (200, 90, 170)),
                              (disc(0.15, 0.25, 0.14), (250, 200, 240))],
    "teleport_strike": lambda: [(ring(0, -0.45, 0.55, 0.06), PURPLE), (ring(0, -0.45, 0.3, 0.05), PURPLE),
                                (polygon([(-0.15, 0.8), (0.15, 0.8), (0.15, 0.0), (0.35, 0.0), (0, -0.4), (-0.35, 0.0),
                                          (-0.15, 0.0)]), (230, 210, 255))],
    "radiation_shell": lambda: trefoil(0, 0, 0.68, (240, 220, 60)),
    "electric_shell": lambda: [(shell(-0.2, -0.2, 1.0, 0.22, math.pi / 4), STEEL)] + bolt(0.3, 0.3, 0.6, SPARK),
    "cold_shell": lambda: [(shell(-0.15, -0.15, 1.2, 0.26, math.pi / 4), ICE)] + snowflake(0.45, 0.45, 0.3, FROST),
}


def draw(weapon_id):
    layers = DRAWINGS.get(weapon_id, DRAWINGS["cannon"])()
    step = 2.0 / (SIZE * SAMPLES)

    def sample(u, v):
        for shape, colour in reversed(layers):
            if shape(u, v):
                return colour
        return None

    def covered(u, v, reach):
        return any(sample(u + du, v + dv) is not None for du, dv in ((reach, 0), (-reach, 0), (0, reach), (0, -reach)))

    def pixel(x, y):
        r = g = b = a = 0.0
        for sy in range(SAMPLES):
            for sx in range(SAMPLES):
                u = -1 + (x * SAMPLES + sx + 0.5) * step
                v = 1 - (y * SAMPLES + sy + 0.5) * step
                colour = sample(u, v)
                if colour is None and covered(u, v, 0.06):
                    colour = (30, 30, 36)  # the outline
                if colour is not None:
                    r, g, b, a = r + colour[0], g + colour[1], b + colour[2], a + 1
        if a == 0:
            return (0, 0, 0, 0)
        return (int(r / a), int(g / a), int(b / a), int(255 * a / (SAMPLES * SAMPLES)))

    path = os.path.join(CONTENT, FOLDER, weapon_id + ".png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    write_png(path, SIZE, SIZE, pixel)


def main():
    with open(os.path.join(CONTENT, "garage", "weapons_storage.json")) as f:
        ids = [config["id"] for config in json.load(f)["configs"]]
    for weapon_id in ids:
        draw(weapon_id)
    print("drew %d weapon icons" % len(ids))


if __name__ == "__main__":
    main()
