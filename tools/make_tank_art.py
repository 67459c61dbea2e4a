#!/usr/bin/env python3
"""Renders the tank art: content/art/tanks/tank_<model>.svg -> content/textures/vehicles/tanks/*.png,
and writes the skins and slots of content/skeletons/tank_<model>.json to match.

Each drawing holds one group per part (gun, turret, body, tracks: the skeleton's slots, first drawn
first) in its bone's frame, y up, in world units, with a data-box (x0 y0 x1 y1) around it. The
drawings are painted in the model's default colours and the left team's colours; every skin
variant and both teams get their own PNG by swapping those colours. Needs rsvg-convert
(librsvg2-bin, see tools/install-deps); the outputs are committed, the game never runs this.

  make_tank_art.py             render everything and update the skeletons
  make_tank_art.py --check     change nothing; exit 1 when a skeleton is out of date or a PNG is
                               missing (needs no rsvg-convert)
"""
import argparse
import copy
import json
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ART = os.path.join(ROOT, "content", "art", "tanks")
TEXTURES = os.path.join(ROOT, "content", "textures", "vehicles", "tanks")
SKELETONS = os.path.join(ROOT, "content", "skeletons")
SVG = "http://www.w3.org/2000/svg"
PIXELS_PER_UNIT = 128
PARTS = ["gun", "turret", "body", "tracks"]  # draw order, back to front
PART_BONES = {"gun": "gun", "turret": "turret", "body": "body", "tracks": "body"}

# The left team's colours as drawn, and each team's: main, dark edge, light.
TEAMS = {
    "left": ["#2E7BE6", "#18488C", "#8CC4FF"],
    "right": ["#E8522A", "#8E2A12", "#FFA27A"],
}
# Per model: the hull colours as drawn (the default skin), then each other skin's (main, shade,
# highlight, outline).
MODELS = {
    "bruno": {"default": ["#5C7A3A", "#445C2A", "#7C9A56", "#26331A"],
              "winter": ["#D5DBE0", "#A9B2BA", "#F2F5F7", "#56606A"]},
    "goliath": {"default": ["#5B6660", "#434C47", "#7D8A83", "#232826"]},
    "stinger": {"default": ["#8A7B4A", "#6C5F36", "#AC9C66", "#3A331C"]},
    # The kamikaze unit's cart (not a garage tank).
    "kamikadze": {"default": ["#5A5A4E", "#44443A", "#7A7A6A", "#26261E"]},
    "vask": {"default": ["#6B5E3C", "#52472B", "#8C7E55", "#2C2616"],
             "desert": ["#C2AE7A", "#9E8A5A", "#DAC89C", "#5C4E2E"]},
}

ET.register_namespace("", SVG)


def swap_colours(text, pairs):
    for drawn, wanted in pairs:
        text = re.sub(re.escape(drawn), wanted, text, flags=re.IGNORECASE)
    return text


def part_svg(root, group):
    x0, y0, x1, y1 = (float(v) for v in group.get("data-box").split())
    width, height = x1 - x0, y1 - y0
    svg = ET.Element(f"{{{SVG}}}svg", {
        "viewBox": f"{x0} {-y1} {width} {height}",
        "width": str(round(width * PIXELS_PER_UNIT)),
        "height": str(round(height * PIXELS_PER_UNIT)),
    })
    defs = root.find(f"{{{SVG}}}defs")
    if defs is not None:
        svg.append(copy.deepcopy(defs))
    flip = ET.SubElement(svg, f"{{{SVG}}}g", {"transform": "scale(1,-1)"})
    for child in group:
        flip.append(copy.deepcopy(child))
    return ET.tostring(svg, encoding="unicode"), (x0, y0, x1, y1)


def render(svg_text, out_png):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg_text)
        name = f.name
    try:
        subprocess.run(["rsvg-convert", "-o", out_png, name], check=True)
    finally:
        os.unlink(name)


def region(model, skin, part, box):
    x0, y0, x1, y1 = box
    width, height = x1 - x0, y1 - y0
    return {
        "name": f"{model}_{skin}_{part}",
        "texture": f"vehicles/tanks/{model}_{skin}_{part}_{{variant}}",
        "width": round(width, 4),
        "height": round(height, 4),
        "pivot": [round(-x0 / width, 4), round(-y0 / height, 4)],
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    os.makedirs(TEXTURES, exist_ok=True)
    stale = []
    for model, skins in MODELS.items():
        tree = ET.parse(os.path.join(ART, f"tank_{model}.svg"))
        root = tree.getroot()
        groups = {g.get("id"): g for g in root.iter(f"{{{SVG}}}g") if g.get("id")}
        boxes = {}
        for part in PARTS:
            if part not in groups:
                sys.exit(f"tank_{model}.svg: no group '{part}'")
            text, boxes[part] = part_svg(root, groups[part])
            if args.check:
                stale += [png for png in (os.path.join(TEXTURES, f"{model}_{skin}_{part}_{team}.png")
                                          for skin in skins for team in TEAMS) if not os.path.isfile(png)]
                continue
            drawn = skins["default"]
            for skin, hull in skins.items():
                for team, colours in TEAMS.items():
                    pairs = list(zip(drawn, hull)) + list(zip(TEAMS["left"], colours))
                    render(swap_colours(text, pairs), os.path.join(TEXTURES, f"{model}_{skin}_{part}_{team}.png"))

        path = os.path.join(SKELETONS, f"tank_{model}.json")
        with open(path) as f:
            skeleton = json.load(f)
        updated = dict(skeleton)
        updated["variants"] = list(TEAMS)
        updated["slots"] = [{"name": part, "bone": PART_BONES[part]} for part in PARTS]
        updated["skins"] = [{"name": f"{model}_{skin}",
                             "attachments": {part: region(model, skin, part, boxes[part]) for part in PARTS}}
                            for skin in skins]
        if updated != skeleton:
            stale.append(path)
            if not args.check:
                with open(path, "w") as f:
                    json.dump(updated, f, indent=2)
                    f.write("\n")
    if args.check and stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
