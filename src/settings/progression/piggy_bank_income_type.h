#pragma once
// TODO(settingsC): temporary stand-in until the piggy bank's income enumeration is published with
// the meta-game types; then this header includes that one and the stand-in goes.

#include <cstdint>

#include "engine/core/type_enum.h"

namespace quillmoor::settings {

enum class TemporaryPiggyBankIncomeType : std::int32_t { None = 0, RewardVideoIncome = 1, BattleIncome = 2 };
QM_ENUM_NAMES(TemporaryPiggyBankIncomeType, None, RewardVideoIncome, BattleIncome);
using PiggyBankIncomeType = TemporaryPiggyBankIncomeType;

}  // namespace quillmoor::settings
