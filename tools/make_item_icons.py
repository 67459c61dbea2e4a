#!/usr/bin/env python3
"""Draws the meta-game's icons (standard library only): every icon picture that the content
database, the chest and boosters storages and the ranks storage name, plus the tank-type icons.
Each icon is 64x64: a round badge in the colour of its kind with a simple glyph of what it is.

  make_item_icons.py            write every icon named (existing ones are redrawn)
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_textures import write_png  # noqa: E402

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
SIZE = 64

COLOURS = {
    "SoftCurrencyItem": (230, 186, 60), "HardCurrencyItem": (70, 190, 230), "AdTicketsItem": (230, 110, 160),
    "TankUnlockItem": (110, 160, 80), "TankCardItem": (90, 120, 200), "TankSkinUnlockItem": (170, 120, 200),
    "WeaponCardItem": (200, 90, 70), "EquipmentCardItem": (120, 130, 140), "CommanderCardItem": (160, 110, 70),
    "ExperienceBookItem": (120, 90, 180), "ColorSchemeItem": (90, 170, 150), "InfiniteChargesActivationItem": (240, 150, 40),
    "LockAdsItem": (200, 60, 60), "ChestItem": (150, 100, 50), "BoosterItem": (80, 180, 110), "Rank": (190, 160, 90),
    "TankType": (100, 110, 90),
}

# Glyphs: functions of (u, v) in -1..1 answering coverage 0..1.
def disc(r):
    return lambda u, v: 1.0 if u * u + v * v <= r * r else 0.0

def diamond(u, v):
    return 1.0 if abs(u) + abs(v) * 0.8 <= 0.55 else 0.0

def box(w, h, dx=0.0, dy=0.0):
    return lambda u, v: 1.0 if abs(u - dx) <= w and abs(v - dy) <= h else 0.0

def union(*shapes):
    return lambda u, v: max(shape(u, v) for shape in shapes)

def tank(u, v):
    return union(box(0.55, 0.14, 0, 0.2), box(0.25, 0.12, -0.05, -0.02), box(0.32, 0.04, 0.35, -0.05),
                 box(0.6, 0.08, 0, 0.38))(u, v)

def card(u, v):
    inside = box(0.38, 0.52)(u, v)
    border = box(0.3, 0.44)(u, v)
    return 1.0 if inside and not border else 0.5 * inside

def stripes(u, v):
    return 1.0 if disc(0.55)(u, v) and int((u + v + 2) * 4) % 2 == 0 else 0.0

def star(u, v):
    angle = math.atan2(v, u)
    radius = 0.3 + 0.25 * (0.5 + 0.5 * math.cos(5 * angle))
    return 1.0 if u * u + v * v <= radius * radius else 0.0

def cross(u, v):
    return 1.0 if disc(0.55)(u, v) and (abs(u - v) < 0.12 or abs(u + v) < 0.12) else 0.0

GLYPHS = {
    "SoftCurrencyItem": disc(0.42), "HardCurrencyItem": diamond, "AdTicketsItem": box(0.5, 0.28),
    "TankUnlockItem": tank, "TankCardItem": card, "TankSkinUnlockItem": stripes, "WeaponCardItem": card,
    "EquipmentCardItem": card, "CommanderCardItem": card, "ExperienceBookItem": box(0.35, 0.45),
    "ColorSchemeItem": stripes, "InfiniteChargesActivationItem": star, "LockAdsItem": cross,
    "ChestItem": union(box(0.5, 0.3, 0, 0.12), box(0.5, 0.12, 0, -0.28)), "BoosterItem": star, "Rank": star,
    "TankType": tank,
}


def draw(path, kind):
    colour = COLOURS[kind]
    glyph = GLYPHS[kind]
    dark = tuple(max(0, c - 90) for c in colour)

    def pixel(x, y):
        u = (x + 0.5) / SIZE * 2 - 1
        v = (y + 0.5) / SIZE * 2 - 1
        d = math.hypot(u, v)
        if d > 0.97:
            return (0, 0, 0, 0)
        if d > 0.88:
            return dark + (255,)
        g = glyph(u, v)
        return tuple(int(c + (255 - c) * g * 0.85) for c in colour) + (255,)

    full = os.path.join(CONTENT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    write_png(full, SIZE, SIZE, pixel)


def main():
    icons = {}
    meta = os.path.join(CONTENT, "meta")
    with open(os.path.join(meta, "content_database.json")) as f:
        for item in json.load(f)["items"]:
            if item.get("icon"):
                icons[item["icon"]] = item["kind"]
    with open(os.path.join(meta, "chest_storage.json")) as f:
        for chest in json.load(f)["chestsData"]:
            if chest.get("icon"):
                icons[chest["icon"]] = "ChestItem"
    with open(os.path.join(meta, "boosters_storage.json")) as f:
        for booster in json.load(f)["configs"]:
            if booster.get("icon"):
                icons[booster["icon"]] = "BoosterItem"
    with open(os.path.join(meta, "ranks_storage.json")) as f:
        for rank in json.load(f)["ranks"]:
            if rank.get("rankAsset"):
                icons[rank["rankAsset"]] = "Rank"
    for tank_type in ("heavy", "light", "medium"):
        icons["textures/ui/icons/tank_types/%s.png" % tank_type] = "TankType"
    for path, kind in sorted(icons.items()):
        draw(path, kind)
    print("drew %d icons" % len(icons))


if __name__ == "__main__":
    main()
