#!/usr/bin/env python3
"""Renders the supply boxes' skins (content/art/battle/bonus_box_*.svg) to the PNGs the box skeleton
loads, and writes the boxes' drop and collect clips (16-bit mono, 22050 Hz, seeded: the same files
every run).

Needs rsvg-convert (Debian: librsvg2-bin, installed by tools/install-deps). The outputs are
committed, so the game needs no tool at run time; run this after changing an SVG.
  make_box_assets.py [--content DIR]
"""
import argparse
import math
import random
import shutil
import struct
import subprocess
import sys
import wave
from pathlib import Path

RATE = 22050
KINDS = ["heals", "weapon", "resources", "random", "damage_all", "damage_nearest"]
SIZE = 128


def thud(seconds, seed):
    # A wooden crate hitting the ground: a low knock under a short burst of noise.
    rng = random.Random(seed)
    out = []
    for t in range(int(seconds * RATE)):
        envelope = math.exp(-14.0 * t / RATE)
        out.append(0.8 * envelope * (0.6 * math.sin(2 * math.pi * 70.0 * t / RATE) + 0.4 * rng.uniform(-1, 1)))
    return out


def chime(seconds, notes):
    # A rising pick-up jingle: each note a short decaying sine.
    out = [0.0] * int(seconds * RATE)
    step = len(out) // len(notes)
    for index, freq in enumerate(notes):
        for t in range(len(out) - index * step):
            envelope = math.exp(-9.0 * t / RATE)
            out[index * step + t] += 0.35 * envelope * math.sin(2 * math.pi * freq * t / RATE)
    return out


CLIPS = {
    "bonus_box_drop": lambda: thud(0.45, 21),
    "bonus_box_collect": lambda: chime(0.6, [660.0, 880.0, 1320.0]),
}


def write(path, samples):
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--content", default=str(Path(__file__).resolve().parent.parent / "content"))
    content = Path(parser.parse_args().content)
    tool = shutil.which("rsvg-convert")
    if tool is None:
        sys.exit("make_box_assets: rsvg-convert is missing (apt-get install librsvg2-bin)")
    textures = content / "textures" / "battle"
    textures.mkdir(parents=True, exist_ok=True)
    for kind in KINDS:
        out = textures / f"bonus_box_{kind}.png"
        source = content / "art" / "battle" / f"bonus_box_{kind}.svg"
        subprocess.run([tool, "-w", str(SIZE), "-h", str(SIZE), "-o", str(out), str(source)], check=True)
        print("wrote", out.relative_to(content))
    for name, make in CLIPS.items():
        out = content / "sounds" / f"{name}.wav"
        write(out, make())
        print("wrote", out.relative_to(content))


if __name__ == "__main__":
    main()
