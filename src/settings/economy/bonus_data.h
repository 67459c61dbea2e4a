/*
 * Holds a typed bonus value plus two variants that add a rarity or a level. ReadJson fills
 * optional members, and their presence is demanded only when an accessor is called, so a record
 * has to be read before it is queried. The accessors pass the virtual class name along, which ties
 * an error to the concrete record.
 */
#pragma once
// Bonus records shared by weapons, equipment and vehicles.

#include <optional>
#include <string_view>

#include "settings/conventions/settings_conventions.h"

namespace quillmoor::settings {

// The numbers are written out so that inserting or reordering enumerators leaves the existing
// values unchanged. A new enumerator also belongs in the name list below.
enum class BonusType : std::int32_t {
  None = 0,
  BonusHP = 1,
  PercentBonusHP = 2,
  BonusDmg = 3,
  PercentBonusDmg = 4,
  BonusArmor = 5,
  BonusFuel = 6,
  BonusWeaponRange = 7,
  BonusAllWeaponsRange = 8,
  BonusWeaponDmg = 9,
  PercentBonusWeaponDmg = 10,
  BonusWeaponSpawnCount = 11,
  BonusWeaponSplashRadius = 12,
  BonusWeaponCutoutRadius = 13
};
QM_ENUM_NAMES(BonusType, None, BonusHP, PercentBonusHP, BonusDmg, PercentBonusDmg, BonusArmor, BonusFuel,
              BonusWeaponRange, BonusAllWeaponsRange, BonusWeaponDmg, PercentBonusWeaponDmg, BonusWeaponSpawnCount,
              BonusWeaponSplashRadius, BonusWeaponCutoutRadius);

class BonusData {
 public:
  virtual ~BonusData() = default;

  std::optional<BonusType> TypeJson;  // "Type"
  std::optional<float> ValueJson;     // "Value"

  // Since ClassName() is virtual, a RarityBonusData lacking its type is reported as
  // RarityBonusData, although this accessor lives in the base.
  BonusType Type() const { return RequireMember(TypeJson, "TypeJson", ClassName()); }
  float Value() const { return RequireMember(ValueJson, "ValueJson", ClassName()); }

  virtual void ReadJson(const SettingsReader& reader) {
    reader.Member("Type", TypeJson);
    reader.Member("Value", ValueJson);
  }

 protected:
  // Messages name the derived record's own class.
  virtual std::string_view ClassName() const { return "BonusData"; }
};

class RarityBonusData : public BonusData {
 public:
  std::optional<int> RarityJson;  // "Rarity", a TankRarity number

  // RarityJson stays a plain number; the conversion to the enum happens on each call, after the
  // presence check.
  TankRarity Rarity() const { return static_cast<TankRarity>(RequireMember(RarityJson, "RarityJson", ClassName())); }

  // The base call fills the type and value; without it both would stay empty in a rarity record
  // and their accessors would report them missing.
  void ReadJson(const SettingsReader& reader) override {
    BonusData::ReadJson(reader);
    reader.Member("Rarity", RarityJson);
  }

 protected:
  std::string_view ClassName() const override { return "RarityBonusData"; }
};

class LevelBonusData : public BonusData {
 public:
  std::optional<int> LevelJson;  // "Level"

  int Level() const { return RequireMember(LevelJson, "LevelJson", ClassName()); }

  void ReadJson(const SettingsReader& reader) override {
    BonusData::ReadJson(reader);
    reader.Member("Level", LevelJson);
  }

 protected:
  std::string_view ClassName() const override { return "LevelBonusData"; }
};

}  // namespace quillmoor::settings
