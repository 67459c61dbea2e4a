#!/usr/bin/env python3
"""Renders the cross-fade's cover picture (content/art/ui/cross_fade_cover.svg) to the PNG the cover
template draws (content/textures/ui/cross_fade_cover.png).

Needs rsvg-convert (Debian: librsvg2-bin, installed by tools/install-deps). The PNG is committed, so
the game needs no tool at run time; run this after changing the SVG, then tools/generate_guids.py."""
import os
import shutil
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
SOURCE = os.path.join(ROOT, "art", "ui", "cross_fade_cover.svg")
TARGET = os.path.join(ROOT, "textures", "ui", "cross_fade_cover.png")
SIZE = 256


def main():
    tool = shutil.which("rsvg-convert")
    if tool is None:
        sys.exit("make_cover_art: rsvg-convert is missing (apt-get install librsvg2-bin)")
    os.makedirs(os.path.dirname(TARGET), exist_ok=True)
    subprocess.run([tool, "-w", str(SIZE), "-h", str(SIZE), "-o", TARGET, SOURCE], check=True)
    print("wrote", os.path.relpath(TARGET, ROOT))


if __name__ == "__main__":
    main()
