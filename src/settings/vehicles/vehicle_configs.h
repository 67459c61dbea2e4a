/*
 * Defines the vehicle records that the settings reader fills and the getters that check them.
 * ExternalVehicleConfig reads the shared numbers, and a derived record that adds members overrides
 * ReadJson, calls the base version first and then reads its own. Range limits are applied while
 * reading; presence is checked later, when a getter passes its field to RequireParameter. Code
 * that sets the fields directly goes past the range limits.
 */
#pragma once
// Records of the vehicles: the shared vehicle numbers and the tank, fort and kamikaze records.

#include <optional>
#include <vector>

#include "settings/conventions/settings_conventions.h"
#include "settings/economy/bonus_data.h"

namespace quillmoor::settings {

class ExternalVehicleConfig : public IdSettingsRecord {
 public:
  // Virtual so that a derived record can be deleted through a pointer to this base.
  virtual ~ExternalVehicleConfig() = default;

  std::optional<int> MaxLevelJson;                                       // "MaxLevel"
  std::optional<int> BaseTankHealthJson;                                 // "BaseHP"
  std::optional<int> BaseCommanderHealthJson;                            // "BaseCommanderHP"
  std::optional<int> BaseTankDamageJson;                                 // "BaseDmg"
  std::optional<int> BaseCommanderDamageJson;                            // "BaseCommanderDmg"
  std::optional<float> ArmorMultiplierJson;                              // "Armor"
  std::optional<std::vector<LevelBonusData>> CommanderLevelBonusesJson;  // "CommanderLevelBonuses", optional

  // RequireParameter is given the JSON key, not the name of the C++ field: BaseTankHealth() passes
  // "BaseHP". The key is written here and again in ReadJson, so a renamed key has to change in
  // both places.
  int MaxLevel() const { return RequireParameter(MaxLevelJson, "MaxLevel"); }
  int BaseTankHealth() const { return RequireParameter(BaseTankHealthJson, "BaseHP"); }
  int BaseCommanderHealth() const { return RequireParameter(BaseCommanderHealthJson, "BaseCommanderHP"); }
  int BaseTankDamage() const { return RequireParameter(BaseTankDamageJson, "BaseDmg"); }
  int BaseCommanderDamage() const { return RequireParameter(BaseCommanderDamageJson, "BaseCommanderDmg"); }
  float ArmorMultiplier() const { return RequireParameter(ArmorMultiplierJson, "Armor"); }
  // Optional: absent means none.
  const std::optional<std::vector<LevelBonusData>>& CommanderLevelBonuses() const { return CommanderLevelBonusesJson; }

  // Virtual so that a call through this base reaches the members a derived record adds.
  virtual void ReadJson(const SettingsReader& reader) {
    reader.Member("MaxLevel", MaxLevelJson, engine::AtLeast(1));
    // The tank needs at least 1 health, while the commander's health and both damage numbers may
    // be 0.
    reader.Member("BaseHP", BaseTankHealthJson, engine::AtLeast(1));
    reader.Member("BaseCommanderHP", BaseCommanderHealthJson, engine::kNonNegative);
    reader.Member("BaseDmg", BaseTankDamageJson, engine::kNonNegative);
    reader.Member("BaseCommanderDmg", BaseCommanderDamageJson, engine::kNonNegative);
    // The share of each hit the armour absorbs: above 1 a vehicle could never be hurt.
    reader.Member("Armor", ArmorMultiplierJson, engine::Between(0, 1));
    // No range is given for the list itself. An absent list stays an empty optional, which differs
    // from a list that is present with no entries, so callers must test it first.
    reader.Member("CommanderLevelBonuses", CommanderLevelBonusesJson);
  }
};

// Adds movement, fuel, type, rarity and rank to the shared numbers. Each of the added getters
// needs its member; none falls back to a default.
class ExternalTankConfig : public ExternalVehicleConfig {
 public:
  std::optional<float> SpeedJson;                  // "Speed"
  std::optional<float> StartFuelAmountJson;        // "StartFuelAmount"
  std::optional<int> FuelIndicatorCountJson;       // "FuelIndicatorCount"
  std::optional<float> FuelReductionRatioJson;     // "FuelReductionRatio"
  // The settings:: prefix is needed because the method TankType() hides the enum's plain name
  // inside this class.
  std::optional<settings::TankType> TankTypeJson;  // "TankType"
  std::optional<TankRarity> RarityJson;            // "Rarity"
  std::optional<int> MinRankForAvailabilityJson;   // "RankMin"

  float Speed() const { return RequireParameter(SpeedJson, "Speed"); }
  float StartFuelAmount() const { return RequireParameter(StartFuelAmountJson, "StartFuelAmount"); }
  int FuelIndicatorCount() const { return RequireParameter(FuelIndicatorCountJson, "FuelIndicatorCount"); }
  float FuelReductionRatio() const { return RequireParameter(FuelReductionRatioJson, "FuelReductionRatio"); }
  settings::TankType TankType() const { return RequireParameter(TankTypeJson, "TankType"); }
  TankRarity Rarity() const { return RequireParameter(RarityJson, "Rarity"); }
  int MinRankForAvailability() const { return RequireParameter(MinRankForAvailabilityJson, "RankMin"); }

  void ReadJson(const SettingsReader& reader) override {
    // Without this call the shared fields would stay unset, and getters such as MaxLevel() would
    // fail on a tank that has the numbers in its settings.
    ExternalVehicleConfig::ReadJson(reader);
    reader.Member("Speed", SpeedJson, engine::kNonNegative);
    // Zero passes for the fuel amount, the indicator count and the reduction ratio, so code that
    // divides by any of them must allow for it.
    reader.Member("StartFuelAmount", StartFuelAmountJson, engine::kNonNegative);
    reader.Member("FuelIndicatorCount", FuelIndicatorCountJson, engine::kNonNegative);
    reader.Member("FuelReductionRatio", FuelReductionRatioJson, engine::kNonNegative);
    reader.Member("TankType", TankTypeJson);
    reader.Member("Rarity", RarityJson);
    // The key differs from the field name: "RankMin" fills MinRankForAvailabilityJson.
    reader.Member("RankMin", MinRankForAvailabilityJson, engine::kNonNegative);
  }
};

// No container of the game uses this record.
class ExternalCustomVehicleConfig : public ExternalVehicleConfig {
 public:
  // The key itself ends in "Json" here, unlike the other keys of these records; ReadJson and the
  // getter both use that spelling.
  std::optional<settings::VehicleType> VehicleTypeJson;  // "VehicleTypeJson"

  settings::VehicleType VehicleType() const { return RequireParameter(VehicleTypeJson, "VehicleTypeJson"); }

  void ReadJson(const SettingsReader& reader) override {
    ExternalVehicleConfig::ReadJson(reader);
    reader.Member("VehicleTypeJson", VehicleTypeJson);
  }
};

// A fort adds nothing to the shared vehicle numbers.
class ExternalFortConfig : public ExternalVehicleConfig {};

// Has a "Speed" of its own, separate from the one in ExternalTankConfig, so code that works with
// the shared base class cannot read the speed of either.
class ExternalKamikadzeConfig : public ExternalVehicleConfig {
 public:
  std::optional<float> MinMoveDistanceJson;  // "MinMoveDistance"
  std::optional<float> MaxMoveDistanceJson;  // "MaxMoveDistance"
  std::optional<float> SpeedJson;            // "Speed"

  float MinMoveDistance() const { return RequireParameter(MinMoveDistanceJson, "MinMoveDistance"); }
  float MaxMoveDistance() const { return RequireParameter(MaxMoveDistanceJson, "MaxMoveDistance"); }
  float Speed() const { return RequireParameter(SpeedJson, "Speed"); }

  void ReadJson(const SettingsReader& reader) override {
    ExternalVehicleConfig::ReadJson(reader);
    reader.Member("MinMoveDistance", MinMoveDistanceJson, engine::kNonNegative);
    reader.Member("MaxMoveDistance", MaxMoveDistanceJson, engine::kNonNegative);
    // Checks the two distances against each other, so it must come after both are read. The
    // separate limits alone would accept a minimum of 8 with a maximum of 5.
    reader.Ordered("MinMoveDistance", MinMoveDistanceJson, "MaxMoveDistance", MaxMoveDistanceJson);
    reader.Member("Speed", SpeedJson, engine::kNonNegative);
  }
};

}  // namespace quillmoor::settings
