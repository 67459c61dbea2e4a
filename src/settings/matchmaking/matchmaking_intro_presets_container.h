/*
 * Keeps each preset value as an optional, so a value that was never read stays distinct from a
 * zero. ReadJson fills the fields from the settings text, and the accessors go through
 * RequireMember. ToString works on the raw optionals and so also serves a half-filled preset. The
 * container reads its list under "Configs" and gives it out through Presets(), which throws while
 * the list is unset.
 */
#pragma once
// The computer opponents of the introduction battles.

#include <optional>
#include <string>
#include <vector>

#include "settings/conventions/settings_conventions.h"

namespace quillmoor::settings {

class MatchmakingIntroPreset {
 public:
  // The quoted text beside each field is its key in the settings text; it differs from the field's
  // name for the tank type and the weapon multipliers.
  std::optional<TankRarity> RarityJson;                           // "Rarity"
  std::optional<TankType> TypeJson;                               // "TankType"
  std::optional<float> HealthMultiplierJson;                      // "HealthMultiplier"
  std::optional<float> DamageMultiplierJson;                      // "DamageMultiplier"
  std::optional<float> ArmorMultiplierJson;                       // "ArmorMultiplier"
  std::optional<int> PowerJson;                                   // "Power"
  std::optional<std::vector<float>> WeaponDamageMultipliersJson;  // "WeaponMultipliers"

  // The accessors pass their own names to RequireMember, not the JSON keys: the tank type goes as
  // "Type" although the text says "TankType".
  TankRarity Rarity() const { return RequireMember(RarityJson, "Rarity", kClass); }
  TankType Type() const { return RequireMember(TypeJson, "Type", kClass); }
  float HealthMultiplier() const { return RequireMember(HealthMultiplierJson, "HealthMultiplier", kClass); }
  float DamageMultiplier() const { return RequireMember(DamageMultiplierJson, "DamageMultiplier", kClass); }
  float ArmorMultiplier() const { return RequireMember(ArmorMultiplierJson, "ArmorMultiplier", kClass); }
  int Power() const { return RequireMember(PowerJson, "Power", kClass); }
  // In weapon order.
  const std::vector<float>& WeaponDamageMultipliers() const {
    return RequireMember(WeaponDamageMultipliersJson, "WeaponDamageMultipliers", kClass);
  }

  // One line for logs; unset members show as "null".
  std::string ToString() const;

  // These keys must match the settings text. The numeric members pass a range along with the
  // field, the two enumerations none.
  void ReadJson(const SettingsReader& reader) {
    reader.Member("Rarity", RarityJson);
    reader.Member("TankType", TypeJson);
    reader.Member("HealthMultiplier", HealthMultiplierJson, engine::kNonNegative);
    reader.Member("DamageMultiplier", DamageMultiplierJson, engine::kNonNegative);
    reader.Member("ArmorMultiplier", ArmorMultiplierJson, engine::kNonNegative);
    reader.Member("Power", PowerJson, engine::kNonNegative);
    reader.Member("WeaponMultipliers", WeaponDamageMultipliersJson, engine::kNonNegative);
  }

 private:
  static constexpr std::string_view kClass = "MatchmakingIntroPreset";
};

class MatchmakingIntroPresetsContainer : public BaseExternalSettingsContainer {
 public:
  std::optional<std::vector<MatchmakingIntroPreset>> PresetsJson;  // "Configs"

  std::string_view TypeName() const override { return "MatchmakingIntroPresetsContainer"; }

  // Throws ExternalSettingsException "Presets are null" when the text has no "Configs".
  const std::vector<MatchmakingIntroPreset>& Presets() const;

  // The base class reads its own members first; without that call whatever it takes from the text
  // would stay unread.
  void ReadJson(const SettingsReader& reader) override {
    BaseExternalSettingsContainer::ReadJson(reader);
    reader.Member("Configs", PresetsJson);
  }
};

}  // namespace quillmoor::settings
