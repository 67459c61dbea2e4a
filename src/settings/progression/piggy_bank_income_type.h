#pragma once
// The piggy bank's income kinds are the meta-game's.

#include "settings/meta_records/meta_enums.h"

namespace quillmoor::settings {

using meta::PiggyBankIncomeType;

}  // namespace quillmoor::settings
