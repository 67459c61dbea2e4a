#!/usr/bin/env python3
"""Renders the tutorial hand's vector art (content/art/tutorial/*.svg: the finger, the fist and the
tap ring) to the PNGs the game loads, and writes its skeleton, content/skeletons/tutorial_hand.json,
with the four animations the tutorial points with: "tap", "swipe", "tutorial_shoot_power_angle"
(press the aim stick and pull back) and "tutorial_tank_move_updated" (push the move stick right,
then left).

The skeleton is drawn inside a canvas (SkeletonGraphic), so its units are canvas pixels: the
fingertip sits at the hand's origin and every animation moves the "hand" bone around it.

Needs rsvg-convert (Debian: librsvg2-bin, installed by tools/install-deps). The PNGs and the
skeleton are committed, so the game needs no tool at run time; run this after changing either."""
import json
import os
import shutil
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
ART = os.path.join(ROOT, "art", "tutorial")
TEXTURES = os.path.join(ROOT, "textures", "ui", "tutorial")
SKELETON = os.path.join(ROOT, "skeletons", "tutorial_hand.json")

# source SVG -> (PNG under content/textures/ui/tutorial/, width, height); 2 px per SVG unit.
ART_TABLE = {
    "hand_finger.svg": ("hand_finger.png", 80, 192),
    "hand_palm.svg": ("hand_palm.png", 224, 208),
    "hand_ripple.svg": ("hand_ripple.png", 192, 192),
}

LIFT = 36  # how far the finger rises off what it presses
HIDDEN = [1, 1, 1, 0]


def translate(*keys):
    return [{"time": t, "x": x, "y": y} for t, x, y in keys]


def hidden_ring():
    return {"ripple": {"color": [{"time": 0, "color": HIDDEN}]}}


def animations():
    return {
        "tap": {
            "duration": 1.0,
            "bones": {
                "hand": {
                    "translate": translate((0, 0, LIFT), (0.3, 0, 0), (0.55, 0, 0), (1.0, 0, LIFT)),
                    "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.3, "x": 0.92, "y": 0.92},
                              {"time": 0.55, "x": 0.92, "y": 0.92}, {"time": 1.0, "x": 1, "y": 1}],
                },
                "ring": {"scale": [{"time": 0.3, "x": 0.3, "y": 0.3}, {"time": 0.9, "x": 1.3, "y": 1.3}]},
            },
            "slots": {"ripple": {"color": [{"time": 0, "color": HIDDEN}, {"time": 0.3, "color": [1, 1, 1, 0.9]},
                                           {"time": 0.9, "color": HIDDEN}]}},
        },
        "swipe": {
            "duration": 1.6,
            "bones": {"hand": {"translate": translate((0, -110, LIFT), (0.25, -110, 0), (1.05, 110, 0),
                                                      (1.3, 110, LIFT), (1.6, -110, LIFT))}},
            "slots": hidden_ring(),
        },
        "tutorial_shoot_power_angle": {
            "duration": 2.2,
            "bones": {"hand": {
                "translate": translate((0, 0, LIFT), (0.3, 0, 0), (1.3, -120, -90), (1.7, -120, -90),
                                       (2.2, 0, LIFT)),
                "rotate": [{"time": 0.3, "value": 0}, {"time": 1.3, "value": 12}, {"time": 2.2, "value": 0}],
            }},
            "slots": hidden_ring(),
        },
        "tutorial_tank_move_updated": {
            "duration": 2.4,
            "bones": {"hand": {"translate": translate((0, 0, LIFT), (0.25, 0, 0), (0.8, 90, 0), (1.1, 90, 0),
                                                      (1.7, -90, 0), (2.0, -90, 0), (2.4, 0, LIFT))}},
            "slots": hidden_ring(),
        },
    }


def skeleton():
    return {
        "bones": [{"name": "root"}, {"name": "ring", "parent": "root"}, {"name": "hand", "parent": "root"}],
        "slots": [
            {"name": "ripple", "bone": "ring", "attachment": "ripple"},
            {"name": "finger", "bone": "hand", "attachment": "finger"},
            {"name": "palm", "bone": "hand", "attachment": "palm"},
        ],
        "skins": [{"name": "default", "attachments": {
            "ripple": {"name": "ripple", "texture": "ui/tutorial/hand_ripple", "width": 96, "height": 96},
            "finger": {"name": "finger", "texture": "ui/tutorial/hand_finger", "width": 40, "height": 96,
                       "pivot": [0.5, 0.97]},
            "palm": {"name": "palm", "texture": "ui/tutorial/hand_palm", "width": 112, "height": 104,
                     "x": 16, "y": -110},
        }}],
        "defaultMix": 0,
        "animations": animations(),
    }


def main():
    tool = shutil.which("rsvg-convert")
    if tool is None:
        sys.exit("make_tutorial_hand_art: rsvg-convert is missing (apt-get install librsvg2-bin)")
    os.makedirs(TEXTURES, exist_ok=True)
    for source, (target, width, height) in sorted(ART_TABLE.items()):
        out = os.path.join(TEXTURES, target)
        subprocess.run([tool, "-w", str(width), "-h", str(height), "-o", out, os.path.join(ART, source)],
                       check=True)
        print("wrote", os.path.relpath(out, ROOT))
    with open(SKELETON, "w", encoding="utf-8") as out:
        json.dump(skeleton(), out, indent=1)
        out.write("\n")
    print("wrote", os.path.relpath(SKELETON, ROOT))


if __name__ == "__main__":
    main()
