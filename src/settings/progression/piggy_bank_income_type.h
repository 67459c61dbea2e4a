#pragma once
// The piggy bank's income kinds live with the meta-game's records.

#include "settings/meta_records/meta_enums.h"
