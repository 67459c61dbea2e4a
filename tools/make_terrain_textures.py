#!/usr/bin/env python3
"""Writes the rock and ice bottoms under content/textures/terrain/ (standard library only).

The soil bodies and the surface strips are vector art: tools/make_battle_art.py renders them.

Strips run along the ground: u along its length, v across it (the top row is the surface edge).
Bodies and bottoms tile by world position in both directions, so their edges wrap seamlessly.
"""
import os

from make_textures import ROOT, write_png

OUT = os.path.join(ROOT, "terrain")


def noise(x, y, seed):
    # A fixed, wrapping hash: the same every run, so the files stay stable.
    v = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    v = ((v ^ (v >> 13)) * 1274126177) & 0xFFFFFFFF
    return (v ^ (v >> 16)) % 100


def strip(top, body, edge_rows, seed):
    def pixel(x, y):
        n = noise(x, y, seed)
        if y < edge_rows:  # the surface edge: lighter blades or crust
            c = top if n > 20 else tuple(min(255, v + 25) for v in top)
        else:
            fade = (y - edge_rows) / 16.0
            c = tuple(int(t * (1 - fade) + b * fade) for t, b in zip(top, body))
            if n < 8:
                c = tuple(max(0, v - 30) for v in c)
        return c + (255,)
    return pixel


def speckled(base, speck, seed, density):
    def pixel(x, y):
        n = noise(x, y, seed)
        c = speck if n < density else base
        shade = (noise(x // 4, y // 4, seed + 1) % 3) * 6
        return tuple(max(0, v - shade) for v in c) + (255,)
    return pixel


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "rock.png"), 64, 64, speckled((74, 62, 52), (52, 44, 38), 5, 14))
    write_png(os.path.join(OUT, "ice.png"), 64, 64, speckled((120, 146, 178), (92, 116, 150), 6, 12))
