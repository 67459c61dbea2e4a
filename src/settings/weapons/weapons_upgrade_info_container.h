#pragma once
// Figures shown on weapon cards and upgrade screens, per weapon and level.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "settings/conventions/settings_conventions.h"

namespace quillmoor::settings {

class WeaponUpgradeInfoConfig {
 public:
  std::optional<settings::WeaponType> WeaponTypeJson;  // "WeaponType"
  std::optional<int> DamageJson;                       // "Damage"
  std::optional<int> RangeJson;                        // "Range"
  std::optional<settings::AffectType> AffectTypeJson;  // "AffectType"
  std::optional<int> AffectDamageJson;                 // "AffectDamage"

  settings::WeaponType WeaponType() const { return RequireMember(WeaponTypeJson, "WeaponTypeJson", kClass); }
  int Damage() const { return RequireMember(DamageJson, "DamageJson", kClass); }
  int Range() const { return RequireMember(RangeJson, "RangeJson", kClass); }
  settings::AffectType AffectType() const { return RequireMember(AffectTypeJson, "AffectTypeJson", kClass); }
  int AffectDamage() const { return RequireMember(AffectDamageJson, "AffectDamageJson", kClass); }

  void ReadJson(const SettingsReader& reader) {
    reader.Member("WeaponType", WeaponTypeJson);
    reader.Member("Damage", DamageJson, engine::kNonNegative);
    reader.Member("Range", RangeJson, engine::kNonNegative);
    reader.Member("AffectType", AffectTypeJson);
    reader.Member("AffectDamage", AffectDamageJson, engine::kNonNegative);
  }

 private:
  static constexpr std::string_view kClass = "WeaponUpgradeInfoConfig";
};

// A plain record despite its name: it has no "version".
class WeaponUpgradeInfoConfigsContainer {
 public:
  std::optional<std::map<int, WeaponUpgradeInfoConfig>> UpgradesJson;  // "Upgrades"

  const std::map<int, WeaponUpgradeInfoConfig>& Configs() const {
    return RequireMember(UpgradesJson, "UpgradesJson", "WeaponUpgradeInfoConfigsContainer");
  }

  // The level's figures, or nullptr when the level has none (the caller decides).
  const WeaponUpgradeInfoConfig* GetConfigByWeaponLevel(int weaponLevel) const;

  void ReadJson(const SettingsReader& reader) { reader.Member("Upgrades", UpgradesJson, KeysIn{engine::kNonNegative}); }
};

class WeaponsUpgradeInfoContainer : public BaseExternalSettingsContainer {
 public:
  std::optional<std::map<std::string, WeaponUpgradeInfoConfigsContainer>> ConfigJson;  // "Config"

  std::string_view TypeName() const override { return "WeaponsUpgradeInfoContainer"; }

  const std::map<std::string, WeaponUpgradeInfoConfigsContainer>& Config() const {
    return RequireMember(ConfigJson, "ConfigJson", "WeaponsUpgradeInfoContainer");
  }

  // Throws "Can not get configs for weapon " + weaponId for an absent weapon.
  const WeaponUpgradeInfoConfigsContainer& GetConfigsByWeaponId(std::string_view weaponId) const;

  void ReadJson(const SettingsReader& reader) override {
    BaseExternalSettingsContainer::ReadJson(reader);
    reader.Member("Config", ConfigJson);
  }
};

}  // namespace quillmoor::settings
