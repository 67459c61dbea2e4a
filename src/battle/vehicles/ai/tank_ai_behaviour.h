#pragma once
// A tank's AI behaviour (vehicle_ai_behaviour.h).

#include "battle/vehicles/ai/vehicle_ai_behaviour.h"
