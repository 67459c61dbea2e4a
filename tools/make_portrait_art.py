#!/usr/bin/env python3
"""Draws the battle HUD's commander portraits: one commander per tank skin, in the skin's colours,
as SVG parts (content/art/portraits/<skin>_<part>.svg), rendered to the PNGs the skeletons draw
(content/textures/ui/portraits/), and writes each portrait's skeleton (content/skeletons/
portrait_<skin>.json: bones, the "normal" and "sad" skins, the idle, shot and damage animations)
and its skin template (content/templates/ui/hud_views/portraits/<skin>.json).

Needs rsvg-convert (Debian: librsvg2-bin, installed by tools/install-deps). The outputs are
committed; run this after changing a drawing, then tools/generate_guids.py."""
import json
import os
import shutil
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
ART = os.path.join(ROOT, "art", "portraits")
TEXTURES = os.path.join(ROOT, "textures", "ui", "portraits")
SKELETONS = os.path.join(ROOT, "skeletons")
TEMPLATES = os.path.join(ROOT, "templates", "ui", "hud_views", "portraits")
PX = 128  # pixels per part texture; 100 per skeleton unit

# Skin id: (helmet, helmet band, uniform, skin tone).
SKINS = {
    "vask_default": ("#5d7a3a", "#c9b458", "#44562b", "#e9b98f"),
    "vask_desert": ("#c2a060", "#7a5a2e", "#8d7143", "#d9a57a"),
    "stinger_default": ("#3a6f8f", "#e0e6ea", "#2b4f66", "#f0c6a0"),
    "bruno_default": ("#7b4a2d", "#d8a040", "#5a3520", "#c98e66"),
    "bruno_winter": ("#dfe8ee", "#5a86a8", "#9fb3c2", "#f2cfb0"),
    "goliath_default": ("#4a4f57", "#c84a3a", "#33373d", "#e2b089"),
}


def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 128 128">%s</svg>'
            % (PX, PX, body))


def parts(helmet, band, uniform, tone):
    return {
        "shoulders": svg('<path d="M8 128 Q12 84 64 80 Q116 84 120 128 Z" fill="%s" stroke="#1b1b1b" stroke-width="4"/>'
                         '<path d="M52 82 L64 104 L76 82" fill="%s"/>' % (uniform, band)),
        "face": svg('<ellipse cx="64" cy="70" rx="40" ry="44" fill="%s" stroke="#1b1b1b" stroke-width="4"/>'
                    '<ellipse cx="26" cy="72" rx="8" ry="12" fill="%s" stroke="#1b1b1b" stroke-width="3"/>'
                    '<ellipse cx="102" cy="72" rx="8" ry="12" fill="%s" stroke="#1b1b1b" stroke-width="3"/>'
                    % (tone, tone, tone)),
        "helmet": svg('<path d="M18 66 Q18 14 64 12 Q110 14 110 66 Z" fill="%s" stroke="#1b1b1b" stroke-width="4"/>'
                      '<rect x="16" y="56" width="96" height="14" rx="6" fill="%s" stroke="#1b1b1b" stroke-width="3"/>'
                      '<circle cx="64" cy="34" r="8" fill="%s" stroke="#1b1b1b" stroke-width="3"/>' % (helmet, band, band)),
        "eyes_normal": svg('<ellipse cx="46" cy="64" rx="8" ry="9" fill="#fff" stroke="#1b1b1b" stroke-width="3"/>'
                           '<ellipse cx="82" cy="64" rx="8" ry="9" fill="#fff" stroke="#1b1b1b" stroke-width="3"/>'
                           '<circle cx="48" cy="66" r="4" fill="#1b1b1b"/><circle cx="84" cy="66" r="4" fill="#1b1b1b"/>'
                           '<path d="M34 50 L56 54 M94 50 L72 54" stroke="#1b1b1b" stroke-width="5" stroke-linecap="round"/>'),
        "eyes_sad": svg('<path d="M38 66 Q46 58 54 66 M74 66 Q82 58 90 66" fill="none" stroke="#1b1b1b" stroke-width="5"'
                        ' stroke-linecap="round"/>'
                        '<path d="M34 56 L56 50 M94 56 L72 50" stroke="#1b1b1b" stroke-width="5" stroke-linecap="round"/>'
                        '<path d="M92 72 q4 10 0 14 q-4 -4 0 -14" fill="#7fc8ff"/>'),
        "mouth_normal": svg('<path d="M46 92 Q64 104 82 92" fill="none" stroke="#1b1b1b" stroke-width="5" stroke-linecap="round"/>'),
        "mouth_sad": svg('<path d="M46 100 Q64 88 82 100" fill="none" stroke="#1b1b1b" stroke-width="5" stroke-linecap="round"/>'
                         '<path d="M30 40 l10 6 M98 40 l-10 6" stroke="#8a2a1a" stroke-width="4"/>'),
    }


def region(texture):
    return {"texture": "ui/portraits/" + texture, "width": 1.28, "height": 1.28}


def skeleton(skin):
    def attachments(mood):
        return {
            "shoulders": region(skin + "_shoulders"),
            "face": region(skin + "_face"),
            "eyes": region(skin + "_eyes_" + mood),
            "mouth": region(skin + "_mouth_" + mood),
            "helmet": region(skin + "_helmet"),
        }
    return {
        "bones": [{"name": "root", "x": 0, "y": 0}, {"name": "body", "parent": "root", "x": 0, "y": -0.3},
                  {"name": "head", "parent": "body", "x": 0, "y": 0.55}, {"name": "jaw", "parent": "head", "x": 0, "y": 0}],
        "slots": [{"name": "shoulders", "bone": "body"}, {"name": "face", "bone": "head"}, {"name": "eyes", "bone": "head"},
                  {"name": "mouth", "bone": "jaw"}, {"name": "helmet", "bone": "head"}],
        "skins": [{"name": "normal", "attachments": attachments("normal")},
                  {"name": "sad", "attachments": attachments("sad")}],
        "animations": {
            "idle": {"duration": 2.0, "bones": {
                "head": {"rotate": [{"time": 0, "value": 0}, {"time": 1.0, "value": 2.5}, {"time": 2.0, "value": 0}],
                         "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1.0, "x": 0, "y": 0.03}, {"time": 2.0, "x": 0, "y": 0}]}}},
            "shot": {"duration": 0.6, "events": [{"name": "shout", "time": 0.1}], "bones": {
                "head": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.1, "x": 0.06, "y": 0.04}, {"time": 0.6, "x": 0, "y": 0}]},
                "jaw": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.12, "x": 0, "y": -0.08}, {"time": 0.45, "x": 0, "y": 0}]}}},
            "damage": {"duration": 0.5, "bones": {
                "head": {"rotate": [{"time": 0, "value": 0}, {"time": 0.08, "value": -9}, {"time": 0.18, "value": 7},
                                    {"time": 0.3, "value": -4}, {"time": 0.5, "value": 0}]},
                "body": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.08, "x": -0.06, "y": 0}, {"time": 0.5, "x": 0, "y": 0}]}}},
        },
    }


def template(skin):
    effects = [
        {"name": name, "components": [{"type": "RectTransform", "fields": {"sizeDelta": [10, 10]}},
                                      {"type": "CommanderPortraitRootEffect",
                                       "fields": {"effectId": name, "isImportant": False,
                                                  "effectTemplate": {"ref": "Effects/Particles/" + source,
                                                                     "component": "EngineParticleSystemWrapper"}}}]}
        for name, source in (("Heal_Effect", "Heal"), ("Heart_Effect", "Heart"), ("Fire_Effect", "Fire"))]
    return {
        "name": "Portrait_" + skin,
        "components": [
            {"type": "SkeletonAnimation", "fields": {"skeletonData": "portrait_" + skin, "skin": "normal",
                                                     "animationName": "idle", "loop": True}},
            {"type": "SkeletonRenderer", "fields": {"sortingOrder": 100}},
            {"type": "CanvasRendererPass"},
            {"type": "UiSkinAnimationController", "fields": {"skeletonView": {"ref": "", "component": "SkeletonAnimation"}}},
            {"type": "UiEffectsController", "fields": {"uiBaseEffects": [
                {"ref": "Effects/" + name, "component": "CommanderPortraitRootEffect"}
                for name in ("Heal_Effect", "Heart_Effect", "Fire_Effect")]}},
            {"type": "CommanderPortraitSkin", "fields": {
                "animationController": {"ref": "", "component": "UiSkinAnimationController"},
                "effectsController": {"ref": "", "component": "UiEffectsController"},
                "idleAnimationNames": ["idle"], "shootAnimationNames": ["shot"], "damageAnimationNames": ["damage"],
                "normalSkinName": "normal", "sadSkinName": "sad"}},
        ],
        "children": [{"name": "Effects", "children": effects + [
            {"name": "Particles", "active": False, "children": [
                {"template": "ui/hud_views/effects/portrait_heal", "name": "Heal"},
                {"template": "ui/hud_views/effects/portrait_heart", "name": "Heart"},
                {"template": "ui/hud_views/effects/screen_fire", "name": "Fire"}]}]}],
    }


def write_json(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        json.dump(value, out, indent=1)
        out.write("\n")


def main():
    tool = shutil.which("rsvg-convert")
    if tool is None:
        sys.exit("make_portrait_art: rsvg-convert is missing (apt-get install librsvg2-bin)")
    os.makedirs(ART, exist_ok=True)
    os.makedirs(TEXTURES, exist_ok=True)
    for skin, colours in SKINS.items():
        for part, drawing in parts(*colours).items():
            source = os.path.join(ART, "%s_%s.svg" % (skin, part))
            with open(source, "w") as out:
                out.write(drawing + "\n")
            subprocess.run([tool, "-w", str(PX), "-h", str(PX), "-o",
                            os.path.join(TEXTURES, "%s_%s.png" % (skin, part)), source], check=True)
        write_json(os.path.join(SKELETONS, "portrait_%s.json" % skin), skeleton(skin))
        write_json(os.path.join(TEMPLATES, "%s.json" % skin), template(skin))
        print("wrote portrait", skin)


if __name__ == "__main__":
    main()
