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


def sweep(seconds, start, end, seed=0, noise=0.0, decay=2.0):
    # A tone gliding from start to end Hz (a whistle, a whine), with some seeded hiss.
    rng = random.Random(seed)
    out, phase = [], 0.0
    count = int(seconds * RATE)
    for t in range(count):
        freq = start + (end - start) * t / count
        phase += 2 * math.pi * freq / RATE
        envelope = math.exp(-decay * t / count) * min(1.0, t / (0.01 * RATE + 1))
        out.append(0.6 * envelope * ((1 - noise) * math.sin(phase) + noise * rng.uniform(-1, 1)))
    return out


def crackle(seconds, seed, density=0.02):
    # Sparse clicks over a low rumble: fire, electricity.
    rng = random.Random(seed)
    out = []
    for t in range(int(seconds * RATE)):
        click = rng.uniform(-1, 1) if rng.random() < density else 0.0
        out.append(0.5 * click + 0.15 * math.sin(2 * math.pi * 70 * t / RATE))
    return out


def bell(seconds, freq, partials=(1.0, 2.76, 5.4), decay=5.0):
    # A struck bell: a few inharmonic partials dying away, the higher ones faster.
    out = []
    for t in range(int(seconds * RATE)):
        sample = 0.0
        for index, ratio in enumerate(partials):
            envelope = math.exp(-decay * (index + 1) * t / RATE / seconds)
            sample += envelope * math.sin(2 * math.pi * freq * ratio * t / RATE) / (index + 1)
        out.append(0.5 * sample * min(1.0, t / (0.003 * RATE + 1)))
    return out


def notes(freqs, note_seconds, decay=4.0):
    # A short tune of plucked notes, one after another: the announcer's calls.
    out = []
    for freq in freqs:
        for t in range(int(note_seconds * RATE)):
            envelope = math.exp(-decay * t / RATE / note_seconds) * min(1.0, t / (0.005 * RATE + 1))
            out.append(0.5 * envelope * (math.sin(2 * math.pi * freq * t / RATE)
                                         + 0.3 * math.sin(4 * math.pi * freq * t / RATE)))
    return out


CLIPS = {
    "tank_move": lambda: hum(1.0),
    "tank_damage_1": lambda: burst(0.3, 1, tone=180.0),
    "tank_damage_2": lambda: burst(0.35, 2, tone=140.0),
    "tank_explosion": lambda: burst(1.2, 3, decay=4.0),
    "fort_destroying": lambda: burst(2.4, 18, tone=48.0, decay=1.8),
    "weapon_cluster_split": lambda: burst(0.25, 4, tone=420.0, decay=9.0),
    "weapon_homing_whine": lambda: sweep(0.8, 600.0, 1400.0, seed=5, noise=0.1, decay=1.0),
    "weapon_sine_whistle": lambda: sweep(0.7, 900.0, 500.0, seed=6, noise=0.05, decay=1.2),
    "weapon_crawler_crawl": lambda: crackle(0.9, 7, density=0.03),
    "weapon_electric_zap": lambda: crackle(0.4, 8, density=0.2),
    "weapon_freeze_chime": lambda: sweep(0.6, 1800.0, 2200.0, seed=9, decay=3.0),
    "weapon_teleport_warp": lambda: sweep(0.5, 200.0, 1600.0, seed=10, noise=0.2, decay=0.5),
    "affect_fire_crackle": lambda: crackle(1.2, 11, density=0.05),
    "affect_cold_wind": lambda: sweep(1.0, 300.0, 220.0, seed=12, noise=0.7, decay=1.5),
    "affect_frost_crack": lambda: burst(0.4, 13, tone=2400.0, decay=8.0),
    "affect_radiation_hum": lambda: sweep(1.0, 110.0, 118.0, seed=14, noise=0.25, decay=1.0),
    "affect_electric_buzz": lambda: crackle(0.8, 15, density=0.3),
    "announcer_damage_bell": lambda: bell(0.6, 880.0),
    "announcer_miss": lambda: sweep(0.55, 420.0, 160.0, seed=16, noise=0.05, decay=1.5),
    "announcer_hit": lambda: notes([523.3, 659.3], 0.14),
    "announcer_critical_hit": lambda: notes([523.3, 659.3, 784.0], 0.13),
    "announcer_perfect_shot": lambda: notes([523.3, 659.3, 784.0, 1046.5], 0.12),
    "announcer_no_fuel": lambda: notes([392.0, 329.6, 261.6], 0.16, decay=3.0),
    "announcer_tough_nut": lambda: notes([220.0, 220.0, 293.7], 0.15, decay=2.5),
    "menu_tank_background": lambda: hum(2.0, base=36.0),
    "menu_tank_idle": lambda: hum(1.0, base=48.0),
    "menu_tank_shot": lambda: burst(0.6, 17, tone=95.0, decay=5.0),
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
