#pragma once
// Fixed computer opponents for particular battle numbers of the player.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "settings/conventions/settings_conventions.h"

namespace quillmoor::settings {

class MatchmakingLevelOverride {
 public:
  std::optional<int> LevelJson;                                   // "Battle"
  std::optional<std::string> OverrideTankIdJson;                  // "TankId", optional
  std::optional<int> AiLevelJson;                                 // "AiLevel"
  std::optional<float> HealthMultiplierJson;                      // "HpMultiplier"
  std::optional<float> DamageMultiplierJson;                      // "DamageMultiplier"
  std::optional<float> ArmorMultiplierJson;                       // "ArmorMultiplier"
  std::optional<int> PowerJson;                                   // "Power"
  std::optional<std::vector<float>> WeaponDamageMultipliersJson;  // "WeaponMultipliers"
  std::optional<int> AlternativeSkinChanceJson;                   // "AlternativeSkinChance"

  int Level() const { return RequireMember(LevelJson, "Level", kClass); }
  // Absent or empty: the matchmaking picks a random unlocked tank.
  const std::optional<std::string>& OverrideTankId() const { return OverrideTankIdJson; }
  int AiLevel() const { return RequireMember(AiLevelJson, "AiLevel", kClass); }
  float HealthMultiplier() const { return RequireMember(HealthMultiplierJson, "HealthMultiplier", kClass); }
  float DamageMultiplier() const { return RequireMember(DamageMultiplierJson, "DamageMultiplier", kClass); }
  float ArmorMultiplier() const { return RequireMember(ArmorMultiplierJson, "ArmorMultiplier", kClass); }
  int Power() const { return RequireMember(PowerJson, "Power", kClass); }
  const std::vector<float>& WeaponDamageMultipliers() const {
    return RequireMember(WeaponDamageMultipliersJson, "WeaponDamageMultipliers", kClass);
  }
  int AlternativeSkinChance() const {
    return RequireMember(AlternativeSkinChanceJson, "AlternativeSkinChance", kClass);
  }

  // One line for logs; unset members show as "null".
  std::string ToString() const;

  void ReadJson(const SettingsReader& reader) {
    reader.Member("Battle", LevelJson, engine::kNonNegative);
    reader.Member("TankId", OverrideTankIdJson);
    reader.Member("AiLevel", AiLevelJson, engine::kNonNegative);
    reader.Member("HpMultiplier", HealthMultiplierJson, engine::kNonNegative);
    reader.Member("DamageMultiplier", DamageMultiplierJson, engine::kNonNegative);
    reader.Member("ArmorMultiplier", ArmorMultiplierJson, engine::kNonNegative);
    reader.Member("Power", PowerJson, engine::kNonNegative);
    reader.Member("WeaponMultipliers", WeaponDamageMultipliersJson, engine::kNonNegative);
    reader.Member("AlternativeSkinChance", AlternativeSkinChanceJson, engine::Between(0, 100));
  }

 private:
  static constexpr std::string_view kClass = "MatchmakingLevelOverride";
};

class MatchmakingLevelOverridesContainer : public BaseExternalSettingsContainer {
 public:
  std::optional<std::vector<MatchmakingLevelOverride>> ConfigsJson;  // "Configs"

  std::string_view TypeName() const override { return "MatchmakingLevelOverridesContainer"; }

  const std::vector<MatchmakingLevelOverride>& Configs() const {
    return RequireMember(ConfigsJson, "ConfigsJson", "MatchmakingLevelOverridesContainer");
  }

  // Both build the map by battle number on first use. A build that fails (an override without
  // "Battle", two overrides for one battle, no "Configs") keeps nothing and is tried again.
  bool OverrideExists(int level) const;
  // Throws "No override exists for level {0}" when the battle has none.
  const MatchmakingLevelOverride& GetOverrideByLevel(int level) const;

  void ReadJson(const SettingsReader& reader) override {
    BaseExternalSettingsContainer::ReadJson(reader);
    reader.Member("Configs", ConfigsJson);
    overridesByLevel_.reset();
  }

 private:
  const std::map<int, std::size_t>& OverridesByLevel() const;

  // Positions in ConfigsJson, so a copied container stays valid.
  mutable std::optional<std::map<int, std::size_t>> overridesByLevel_;
};

}  // namespace quillmoor::settings
