#!/usr/bin/env python3
"""Renders the creatures' vector art (content/art/creatures/*.svg: the rabbit's, the drones' and the tank
capsule's parts, bound to bones by content/skeletons/rabbit.json, drone.json and tank_capsule.json) to
the PNGs the game loads.

Needs rsvg-convert (Debian: librsvg2-bin, installed by tools/install-deps). The PNGs are committed,
so the game needs no tool at run time; run this after changing an SVG."""
import os
import shutil
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
ART = os.path.join(ROOT, "art", "creatures")
TEXTURES = os.path.join(ROOT, "textures", "creatures")

# source SVG -> (PNG under content/textures/creatures/, width, height); 2 px per SVG unit.
ART_TABLE = {
    "rabbit_body.svg": ("rabbit_body.png", 256, 160),
    "rabbit_head.svg": ("rabbit_head.png", 128, 112),
    "rabbit_ear.svg": ("rabbit_ear.png", 48, 144),
    "rabbit_leg.svg": ("rabbit_leg.png", 80, 48),
    "rabbit_tail.svg": ("rabbit_tail.png", 64, 64),
    # One hull per drone skin (the colour scheme's "droneSkinName"), one rotor for both.
    "drone_body_green.svg": ("drone_body_green.png", 320, 128),
    "drone_body_white.svg": ("drone_body_white.png", 320, 128),
    "drone_rotor.svg": ("drone_rotor.png", 192, 32),
    # The tank capsule's pod and lid (content/skeletons/tank_capsule.json).
    "capsule_pod.svg": ("capsule_pod.png", 144, 224),
    "capsule_lid.svg": ("capsule_lid.png", 112, 48),
}


def main():
    tool = shutil.which("rsvg-convert")
    if tool is None:
        sys.exit("make_creature_art: rsvg-convert is missing (apt-get install librsvg2-bin)")
    os.makedirs(TEXTURES, exist_ok=True)
    for source, (target, width, height) in sorted(ART_TABLE.items()):
        out = os.path.join(TEXTURES, target)
        subprocess.run([tool, "-w", str(width), "-h", str(height), "-o", out, os.path.join(ART, source)],
                       check=True)
        print("wrote", os.path.relpath(out, ROOT))


if __name__ == "__main__":
    main()
