#pragma once
// The game modes and battle results that key the battle rewards; declared with the shared enums
// so the flow contracts can name them too.

#include "contracts/settings/enums.h"
