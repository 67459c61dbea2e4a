#!/usr/bin/env python3
"""Writes the vehicle effect particle textures under content/textures/effects/ (standard library only).

They are white with alpha: each particle system gives them their colour (dust from the colour scheme)."""
import math
import os

from make_textures import ROOT, alpha, write_png

OUT = os.path.join(ROOT, "effects")


def radius(x, y, size):
    c = (size - 1) / 2
    return math.hypot(x - c, y - c) / (size / 2), math.atan2(y - c, x - c)


def puff(x, y, size=64):
    # A soft, slightly lumpy cloud for dust and smoke: no hard rim at any particle size.
    r, angle = radius(x, y, size)
    rim = 0.9 + 0.08 * math.sin(angle * 5) + 0.04 * math.sin(angle * 11 + 1.3)
    a = 0.0 if r >= rim else (1 - r / rim) ** 1.6
    return (255, 255, 255, alpha(a))


def spark(x, y, size=32):
    # A bright core in a wide glow, for fire, embers and booster sparks.
    r, _ = radius(x, y, size)
    core = max(0.0, 1 - r / 0.35)
    glow = max(0.0, 1 - r) ** 2 * 0.55
    return (255, 255, 255, alpha(max(core, glow)))


def ring(x, y, size=64):
    # A soft ring, the shell of the protect glow.
    r, _ = radius(x, y, size)
    a = max(0.0, 1 - abs(r - 0.8) / 0.16) ** 1.5
    return (255, 255, 255, alpha(a))


def shard(x, y, size=32):
    # An ice crystal: a tall diamond, brightest along its edges.
    c = (size - 1) / 2
    d = abs(x - c) / (size * 0.28) + abs(y - c) / (size * 0.48)
    if d >= 1:
        return (255, 255, 255, 0)
    return (255, 255, 255, alpha(0.55 + 0.45 * d ** 3))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "puff.png"), 64, 64, puff)
    write_png(os.path.join(OUT, "spark.png"), 32, 32, spark)
    write_png(os.path.join(OUT, "ring.png"), 64, 64, ring)
    write_png(os.path.join(OUT, "ice_shard.png"), 32, 32, shard)
