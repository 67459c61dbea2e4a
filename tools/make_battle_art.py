#!/usr/bin/env python3
"""Renders the battle's vector art (content/art/battle/*.svg) to the PNGs the game loads.

Needs rsvg-convert (Debian: librsvg2-bin, installed by tools/install-deps). The PNGs are committed,
so the game needs no tool at run time; run this after changing an SVG."""
import os
import shutil
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
ART = os.path.join(ROOT, "art", "battle")
TEXTURES = os.path.join(ROOT, "textures")

# source SVG -> (PNG under content/textures/, width, height)
ART_TABLE = {
    # Scenery behind the battle, one set per colour scheme; each tiles sideways.
    "meadow_far.svg": ("backgrounds/meadow_far.png", 1024, 256),
    "meadow_near.svg": ("backgrounds/meadow_near.png", 1024, 256),
    "meadow_clouds.svg": ("backgrounds/meadow_clouds.png", 1024, 256),
    "winter_far.svg": ("backgrounds/winter_far.png", 1024, 256),
    "winter_near.svg": ("backgrounds/winter_near.png", 1024, 256),
    "winter_clouds.svg": ("backgrounds/winter_clouds.png", 1024, 256),
    # The ground: bodies tile both ways, strips run along the surface (top row = surface edge).
    "ground_soil.svg": ("terrain/soil.png", 256, 256),
    "ground_frozen_soil.svg": ("terrain/frozen_soil.png", 256, 256),
    "ground_grass_strip.svg": ("terrain/grass_strip.png", 256, 64),
    "ground_snow_strip.svg": ("terrain/snow_strip.png", 256, 64),
    # A shot's blast: the sheet (4 x 2 frames of 128 px), its smoke and debris; the crater's rim and
    # cracks (128 px = 2.9 crater radii across, only below the centre).
    "blast_sheet.svg": ("effects/blast_sheet.png", 512, 256),
    "smoke.svg": ("effects/smoke.png", 64, 64),
    "debris.svg": ("effects/debris.png", 32, 32),
    "crater_rim.svg": ("decals/crater_rim.png", 128, 128),
    "crater_cracks.svg": ("decals/crater_cracks.png", 128, 128),
}


def main():
    tool = shutil.which("rsvg-convert")
    if tool is None:
        sys.exit("make_battle_art: rsvg-convert is missing (apt-get install librsvg2-bin)")
    for source, (target, width, height) in sorted(ART_TABLE.items()):
        out = os.path.join(TEXTURES, target)
        os.makedirs(os.path.dirname(out), exist_ok=True)
        subprocess.run([tool, "-w", str(width), "-h", str(height), "-o", out, os.path.join(ART, source)],
                       check=True)
        print("wrote", os.path.relpath(out, ROOT))


if __name__ == "__main__":
    main()
