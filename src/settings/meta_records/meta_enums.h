#pragma once
// Small enumerations of the meta-game that settings and saved state read.

#include <cstdint>

#include "engine/core/type_enum.h"

namespace quillmoor::settings {

// Where a piggy bank's income comes from.
enum class PiggyBankIncomeType : std::int32_t { None = 0, RewardVideoIncome = 1, BattleIncome = 2 };
QM_ENUM_NAMES(PiggyBankIncomeType, None, RewardVideoIncome, BattleIncome);

// The kinds of experience book; saved counts are keyed by the name.
enum class ExperienceBookType : std::int32_t { None = 0, Rare = 1, Epic = 2, Legendary = 3 };
QM_ENUM_NAMES(ExperienceBookType, None, Rare, Epic, Legendary);

}  // namespace quillmoor::settings
