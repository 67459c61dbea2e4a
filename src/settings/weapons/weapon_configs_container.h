/*
 * Loads one weapon's configuration from JSON into optional members and hands the values out
 * through getters. ReadJson fills the members and gives the numeric ones a range; each getter
 * except RarityBonuses then passes its member through RequireParameter, so a value has to be read
 * before it is asked for. The container adds just its type name to the by-id lookup it inherits.
 */
#pragma once
// Each weapon's level cap, cooldowns, motion kind and rarity bonuses, by weapon id.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "settings/conventions/settings_conventions.h"
#include "settings/economy/bonus_data.h"

namespace quillmoor::settings {

class ExternalWeaponConfig : public IdSettingsRecord {
 public:
  std::optional<int> MaxLevelJson;                                // "MaxLevel"
  std::optional<int> CommonStartCooldownJson;                     // "StartCooldown"
  std::optional<int> CommonShotCooldownJson;                      // "ShotCooldown"
  // The key in the content ends in "Madness", while the getter and the name it passes to
  // RequireParameter say RandomInsanity; search for both when tracing a value.
  std::optional<int> RandomInsanityStartCooldownJson;             // "StartCooldownMadness"
  std::optional<int> RandomInsanityShotCooldownJson;              // "ShotCooldownMadness"
  std::optional<std::string> MotionTypeJson;                      // "MotionType"
  std::optional<std::vector<RarityBonusData>> RarityBonusesJson;  // "RarityBonuses", optional

  int MaxLevel() const { return RequireParameter(MaxLevelJson, "MaxLevel"); }
  int CommonStartCooldown() const { return RequireParameter(CommonStartCooldownJson, "CommonStartCooldown"); }
  int CommonShotCooldown() const { return RequireParameter(CommonShotCooldownJson, "CommonShotCooldown"); }
  int RandomInsanityStartCooldown() const {
    return RequireParameter(RandomInsanityStartCooldownJson, "RandomInsanityStartCooldown");
  }
  int RandomInsanityShotCooldown() const {
    return RequireParameter(RandomInsanityShotCooldownJson, "RandomInsanityShotCooldown");
  }
  const std::string& MotionType() const { return RequireParameter(MotionTypeJson, "MotionType"); }
  // Optional: absent means none.
  const std::optional<std::vector<RarityBonusData>>& RarityBonuses() const { return RarityBonusesJson; }

  void ReadJson(const SettingsReader& reader) {
    // Levels count from 1 here, so a cap of 0 is out of range, whereas the cooldowns below may be
    // 0.
    reader.Member("MaxLevel", MaxLevelJson, engine::AtLeast(1));
    reader.Member("StartCooldown", CommonStartCooldownJson, engine::kNonNegative);
    reader.Member("ShotCooldown", CommonShotCooldownJson, engine::kNonNegative);
    reader.Member("StartCooldownMadness", RandomInsanityStartCooldownJson, engine::kNonNegative);
    reader.Member("ShotCooldownMadness", RandomInsanityShotCooldownJson, engine::kNonNegative);
    reader.Member("MotionType", MotionTypeJson);
    // No range is given at this level for the bonus entries.
    reader.Member("RarityBonuses", RarityBonusesJson);
  }
};

class WeaponConfigsContainer : public ConfigsByIdContainer<ExternalWeaponConfig> {
 public:
  std::string_view TypeName() const override { return "WeaponConfigsContainer"; }
};

}  // namespace quillmoor::settings
