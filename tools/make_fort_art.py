#!/usr/bin/env python3
"""Renders the fort art: content/art/forts/fort.svg -> content/textures/vehicles/forts/fort_<part>.png,
and writes the skin of content/skeletons/fort.json to match (its bones and animations are authored
there and kept).

The drawing holds one group per part (body, turret, gun, ruin), each in its own frame, y up, in
world units, with a data-box (x0 y0 x1 y1) around it. Needs rsvg-convert (librsvg2-bin, see
tools/install-deps); the outputs are committed, the game never runs this.

  make_fort_art.py             render everything and update the skeleton
  make_fort_art.py --check     change nothing; exit 1 when the skeleton is out of date or a PNG is
                               missing (needs no rsvg-convert)
"""
import argparse
import json
import os
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_tank_art import SVG, part_svg, render  # noqa: E402  (one way of cutting parts)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ART = os.path.join(ROOT, "content", "art", "forts", "fort.svg")
TEXTURES = os.path.join(ROOT, "content", "textures", "vehicles", "forts")
SKELETON = os.path.join(ROOT, "content", "skeletons", "fort.json")
PARTS = ["body", "turret", "gun", "ruin"]
# The skeleton's slots (first drawn first) and the part each shows; turrets and guns are sprites of
# the fort's turret objects, not of its skeleton.
SLOTS = [("ruin", "ruin", "body"), ("body", "body", "body")]
# The ruin stays clear until the fatality fades it in.
SLOT_COLOURS = {"ruin": [1, 1, 1, 0]}


def region(part, box):
    x0, y0, x1, y1 = box
    width, height = x1 - x0, y1 - y0
    return {
        "name": f"fort_{part}",
        "texture": f"vehicles/forts/fort_{part}",
        "width": round(width, 4),
        "height": round(height, 4),
        "pivot": [round(-x0 / width, 4), round(-y0 / height, 4)],
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    root = ET.parse(ART).getroot()
    groups = {g.get("id"): g for g in root.iter(f"{{{SVG}}}g") if g.get("id")}
    boxes, stale = {}, []
    os.makedirs(TEXTURES, exist_ok=True)
    for part in PARTS:
        if part not in groups:
            sys.exit(f"fort.svg: no group '{part}'")
        text, boxes[part] = part_svg(root, groups[part])
        png = os.path.join(TEXTURES, f"fort_{part}.png")
        if args.check:
            if not os.path.isfile(png):
                stale.append(png)
        else:
            render(text, png)
    with open(SKELETON) as f:
        skeleton = json.load(f)
    updated = dict(skeleton)
    updated["slots"] = [dict({"name": slot, "bone": bone}, **({"color": SLOT_COLOURS[slot]} if slot in SLOT_COLOURS else {}))
                        for slot, _, bone in SLOTS]
    updated["skins"] = [{"name": "fort_default",
                         "attachments": {slot: region(part, boxes[part]) for slot, part, _ in SLOTS}}]
    if updated != skeleton:
        stale.append(SKELETON)
        if not args.check:
            with open(SKELETON, "w") as f:
                json.dump(updated, f, indent=2)
                f.write("\n")
    if args.check and stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
