#!/usr/bin/env python3
"""Writes the decal textures under content/textures/decals/ (standard library only).

They are white with alpha, so the colour scheme's changers give them their colour."""
import math
import os

from make_textures import alpha, write_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "textures", "decals")


def spot(x, y, size=64):
    # A soft round scorch, densest in the middle, with a fixed ragged rim.
    cx = cy = (size - 1) / 2
    dx, dy = x - cx, y - cy
    r = math.hypot(dx, dy) / (size / 2)
    rim = 0.85 + 0.1 * math.sin(math.atan2(dy, dx) * 7)
    a = 0.0 if r >= rim else (1 - r / rim) ** 0.6
    return (255, 255, 255, alpha(a))


def crack(x, y, size=64):
    # Thin rays out of the centre.
    cx = cy = (size - 1) / 2
    dx, dy = x - cx, y - cy
    r = math.hypot(dx, dy)
    if r < 3 or r > size / 2 - 2:
        return (255, 255, 255, 0)
    angle = math.atan2(dy, dx)
    # Angular distance to the nearest of nine slightly wavy rays.
    off = abs(math.remainder(angle - 0.3 * math.sin(r / 5), math.tau / 9))
    on = off * r < 1.2
    return (255, 255, 255, alpha(0.9 * (1 - r / (size / 2))) if on else 0)


def blood(x, y, size=64):
    # A splash: a blob and a few drops.
    cx = cy = (size - 1) / 2
    drops = [(cx, cy, 16), (cx + 18, cy - 6, 4), (cx - 15, cy + 12, 5), (cx + 6, cy + 20, 3), (cx - 20, cy - 14, 3)]
    a = 0.0
    for px, py, pr in drops:
        d = math.hypot(x - px, y - py)
        if d < pr:
            a = max(a, 1 - (d / pr) ** 4)
    return (255, 255, 255, alpha(a))


def track(x, y, width=64, height=16):
    # A band with cross ridges, fading at its long edges.
    edge = 1 - abs((y - (height - 1) / 2) / (height / 2))
    ridge = 0.75 + 0.25 * (1 if (x // 4) % 2 == 0 else 0)
    return (255, 255, 255, alpha(min(1.0, edge * 1.6) * ridge))


def slab(x, y, width=128, height=32):
    # A grey rock slab, lighter on top, with a fixed speckle.
    shade = 150 if y < 4 else 120
    if (x * 13 + y * 7) % 17 == 0:
        shade -= 30
    return (shade, shade - 6, shade - 14, 255)


if __name__ == "__main__":
    os.makedirs(ROOT, exist_ok=True)
    write_png(os.path.join(ROOT, "decal_spot.png"), 64, 64, spot)
    write_png(os.path.join(ROOT, "decal_crack.png"), 64, 64, crack)
    write_png(os.path.join(ROOT, "decal_blood.png"), 64, 64, blood)
    write_png(os.path.join(ROOT, "line_track.png"), 64, 16, track)
    write_png(os.path.join(ROOT, "static_rock_slab.png"), 128, 32, slab)
