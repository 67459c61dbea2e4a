#!/usr/bin/env python3
"""Writes the built-in matchmaking presets text.

Every opponent the common battles can meet: each rarity and weight class at every tank level,
promotion and a spread of commander levels, with its power, sorted by power (the matchmaking
searches the list by power). The values of each preset stand in the reader's fixed order:
Rarity, TankType, Promotion, Level, CommanderLevel, Power, AlternativeSkinChance.

Usage: tools/generate_presets.py [output]   (default content/settings/Common/MatchmakingPresets.json)
"""

import json
import os
import sys

VERSION = "1"

# Base power of a level-1 tank by rarity, and the weight-class factor.
RARITIES = [("Common", 100), ("Rare", 135), ("SuperRare", 180), ("Epic", 240), ("Legendary", 320), ("Mythic", 420)]
TANK_TYPES = [("Light", 0.90), ("Medium", 1.00), ("Heavy", 1.12)]
MAX_LEVEL = 25
MAX_PROMOTION = 4
MAX_COMMANDER_LEVEL = 30
LEVEL_GROWTH = 0.08       # power gained per tank level above 1
PROMOTION_GROWTH = 0.05   # power gained per promotion
COMMANDER_POWER = 6       # power per commander level


def commander_levels(level):
    """A commander behind the tank's level and one ahead of it."""
    return sorted({max(1, level - 3), min(MAX_COMMANDER_LEVEL, level + 2)})


def power(base, type_factor, level, promotion, commander_level):
    value = base * type_factor * (1 + LEVEL_GROWTH * (level - 1)) * (1 + PROMOTION_GROWTH * promotion)
    return int(round(value)) + COMMANDER_POWER * commander_level


def skin_chance(rarity_index, promotion):
    return min(50, 5 * rarity_index + 3 * promotion)


def presets():
    result = []
    for rarity_index, (rarity, base) in enumerate(RARITIES):
        for type_index, (tank_type, factor) in enumerate(TANK_TYPES):
            for level in range(1, MAX_LEVEL + 1):
                for promotion in range(0, MAX_PROMOTION + 1):
                    for commander_level in commander_levels(level):
                        result.append({
                            "Rarity": rarity,
                            "TankType": tank_type,
                            "Promotion": promotion,
                            "Level": level,
                            "CommanderLevel": commander_level,
                            "Power": power(base, factor, level, promotion, commander_level),
                            "AlternativeSkinChance": skin_chance(rarity_index, promotion),
                            "_order": (rarity_index, type_index),
                        })
    result.sort(key=lambda p: (p["Power"], p["_order"], p["Level"], p["Promotion"], p["CommanderLevel"]))
    for preset in result:
        del preset["_order"]
    return result


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "settings", "Common",
                                                                "MatchmakingPresets.json")
    lines = [json.dumps(p, separators=(", ", ": ")) for p in presets()]
    with open(output, "w", encoding="utf-8", newline="\n") as out:
        out.write('{\n  "presets": [\n    ')
        out.write(",\n    ".join(lines))
        out.write('\n  ],\n  "version": "%s"\n}\n' % VERSION)
    print("%d presets written to %s" % (len(lines), output))


if __name__ == "__main__":
    main()
