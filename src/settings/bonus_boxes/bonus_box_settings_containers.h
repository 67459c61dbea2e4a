#pragma once
// When, how often and where bonus boxes drop during a battle.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/random/random_weightable.h"
#include "settings/bonus_boxes/bonus_box_spawn_configs.h"
#include "settings/conventions/settings_conventions.h"

namespace quillmoor::settings {

class BonusBoxGeneralSettingsContainer : public BaseExternalSettingsContainer {
 public:
  // Number of turns to weight.
  std::optional<std::map<int, int>> FirstDropTurnWeightsJson;  // "FirstDropTurnWeights"
  std::optional<std::map<int, int>> NextDropTurnWeightsJson;   // "NextDropTurnWeights"
  std::optional<int> BoxWeaponsDropWeightJson;                 // "BoxWeaponsDropWeight"
  std::optional<int> BoxHealsDropWeightJson;                   // "BoxHealsDropWeight"
  std::optional<int> BoxResourcesDropWeightJson;               // "BoxResourcesDropWeight"
  std::optional<int> BoxRandomDropWeightJson;                  // "BoxRandomDropWeight"
  std::optional<int> BoxDamageAllTanksDropWeightJson;          // "BoxDamageAllTanksDropWeight"
  std::optional<int> BoxDamageNearestTankDropWeightJson;       // "BoxDamageNearestTankDropWeight"
  std::optional<int> MaxSpawnedBoxesCountJson;                 // "MaxSpawnedBoxesCount"
  std::optional<int> SimultaneousSpawnBoxesMaxCountJson;       // "SimultaneousSpawnBoxesMaxCount"
  std::optional<int> MaxSlopeAngleJson;                        // "MaxSlopeAngle"
  std::optional<int> SpawnBlockExtentsXJson;                   // "SpawnBlockExtentsX"

  std::string_view TypeName() const override { return "BonusBoxGeneralSettingsContainer"; }

  // Chances in percent that a box of each kind drops.
  int BoxWeaponsDropWeight() const { return Require(BoxWeaponsDropWeightJson, "BoxWeaponsDropWeight"); }
  int BoxHealsDropWeight() const { return Require(BoxHealsDropWeightJson, "BoxHealsDropWeight"); }
  int BoxResourcesDropWeight() const { return Require(BoxResourcesDropWeightJson, "BoxResourcesDropWeight"); }
  int BoxRandomDropWeight() const { return Require(BoxRandomDropWeightJson, "BoxRandomDropWeight"); }
  int BoxDamageAllTanksDropWeight() const {
    return Require(BoxDamageAllTanksDropWeightJson, "BoxDamageAllTanksDropWeight");
  }
  int BoxDamageNearestTankDropWeight() const {
    return Require(BoxDamageNearestTankDropWeightJson, "BoxDamageNearestTankDropWeight");
  }
  // Most boxes lying on the battlefield at once, and most dropped in one go.
  int MaxSpawnedBoxesCount() const { return Require(MaxSpawnedBoxesCountJson, "MaxSpawnedBoxesCount"); }
  int SimultaneousSpawnBoxesMaxCount() const {
    return Require(SimultaneousSpawnBoxesMaxCountJson, "SimultaneousSpawnBoxesMaxCount");
  }
  // Steepest ground angle at a drop point, in degrees.
  int MaxSlopeAngle() const { return Require(MaxSlopeAngleJson, "MaxSlopeAngle"); }
  // Extra half-width, in world units, around a dropped box where no other box may drop.
  int SpawnBlockExtentsX() const { return Require(SpawnBlockExtentsXJson, "SpawnBlockExtentsX"); }

  // One weighted number of turns per table entry, in ascending turns; built on first use and
  // kept, so every call returns the same list.
  const std::vector<foundation::Weightable<int>>& GetFirstDropTurnWeights() const;
  const std::vector<foundation::Weightable<int>>& GetNextDropTurnWeights() const;

  void ReadJson(const SettingsReader& reader) override;

 private:
  template <class T>
  static const T& Require(const std::optional<T>& field, std::string_view member) {
    return RequireMember(field, member, "BonusBoxGeneralSettingsContainer");
  }
  static const std::vector<foundation::Weightable<int>>& TurnWeights(
      const std::optional<std::map<int, int>>& table, std::string_view member,
      std::optional<std::vector<foundation::Weightable<int>>>& kept);

  mutable std::optional<std::vector<foundation::Weightable<int>>> firstDropTurnWeights_;
  mutable std::optional<std::vector<foundation::Weightable<int>>> nextDropTurnWeights_;
};

class BonusBoxSpawnSettingsContainer : public BaseExternalSettingsContainer {
 public:
  // Each element is read through BonusBoxSpawnSettingsConverter.
  std::optional<std::vector<std::shared_ptr<BonusBoxBaseSpawnConfig>>> AllConfigsJson;  // "SpawnConfigs"

  std::string_view TypeName() const override { return "BonusBoxSpawnSettingsContainer"; }

  // In JSON order.
  const std::vector<std::shared_ptr<BonusBoxBaseSpawnConfig>>& AllConfigs() const {
    return RequireMember(AllConfigsJson, "AllConfigs", "BonusBoxSpawnSettingsContainer");
  }

  void ReadJson(const SettingsReader& reader) override;
};

}  // namespace quillmoor::settings
