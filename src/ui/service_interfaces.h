#pragma once
// The screen and popup manager as the game-service facade hands it out.

#include "contracts/ui/ui_manager.h"
