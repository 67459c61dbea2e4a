#!/usr/bin/env python3
"""Writes the game's placeholder sound clips to content/sounds/*.wav (16-bit mono, 22050 Hz).

The clips are made from simple tones and seeded noise, so running it again gives the same files.
  make_sounds.py [--content DIR]
"""
import argparse
import math
import random
import struct
import wave
from pathlib import Path

RATE = 22050


def hum(seconds, base=55.0):
    # An engine drone whose period divides the length, so it loops without a click.
    cycles = round(base * seconds)
    freq = cycles / seconds
    return [0.35 * math.sin(2 * math.pi * freq * t / RATE) + 0.15 * math.sin(4 * math.pi * freq * t / RATE)
            for t in range(int(seconds * RATE))]


def burst(seconds, seed, tone=0.0, decay=6.0):
    rng = random.Random(seed)
    out = []
    for t in range(int(seconds * RATE)):
        envelope = math.exp(-decay * t / RATE / seconds)
        sample = rng.uniform(-1, 1)
        if tone:
            sample = 0.5 * sample + 0.5 * math.sin(2 * math.pi * tone * t / RATE)
        out.append(0.8 * envelope * sample)
    return out


CLIPS = {
    "tank_move": lambda: hum(1.0),
    "tank_damage_1": lambda: burst(0.3, 1, tone=180.0),
    "tank_damage_2": lambda: burst(0.35, 2, tone=140.0),
    "tank_explosion": lambda: burst(1.2, 3, decay=4.0),
}


def write(path, samples):
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--content", default=Path(__file__).resolve().parent.parent / "content", type=Path)
    args = parser.parse_args()
    folder = args.content / "sounds"
    folder.mkdir(parents=True, exist_ok=True)
    for name, make in CLIPS.items():
        write(folder / f"{name}.wav", make())


if __name__ == "__main__":
    main()
