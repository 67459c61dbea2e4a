#pragma once
// Enumerations of the quest presets.

#include <cstdint>

#include "engine/core/type_enum.h"

namespace quillmoor::settings {

// The action a quest goal counts.
enum class QuestGoalType : std::int32_t {
  None = 0,
  Win = 1,
  CompleteBattle = 2,
  CompleteQuests = 3,
  KillVehicle = 4,
  Damage = 5,
  SpendFuel = 6,
  UpgradeWeapon = 7,
  UpgradeCommander = 8,
  StartVehicle = 9,
  StartMode = 10
};
QM_ENUM_NAMES(QuestGoalType, None, Win, CompleteBattle, CompleteQuests, KillVehicle, Damage, SpendFuel, UpgradeWeapon,
              UpgradeCommander, StartVehicle, StartMode);

// The condition for a quest to be offered; None always holds.
enum class QuestPrerequisiteType : std::int32_t { None = 0, RankRange = 1, HasVehicle = 2 };
QM_ENUM_NAMES(QuestPrerequisiteType, None, RankRange, HasVehicle);

}  // namespace quillmoor::settings
