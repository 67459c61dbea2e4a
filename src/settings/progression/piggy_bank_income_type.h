#pragma once
// The piggy bank's income kinds are the meta-game's.

#include "meta/meta_enums.h"

namespace quillmoor::settings {

using meta::PiggyBankIncomeType;

}  // namespace quillmoor::settings
