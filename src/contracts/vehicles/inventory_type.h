#pragma once
// How a vehicle's weapons are offered, named here too because the developer overrides (below the
// vehicles) may force one.

#include <cstdint>

#include "engine/core/type_enum.h"

namespace quillmoor::vehicles {

enum class InventoryType : std::int32_t { None = 0, Static = 1, Cooldown = 2 };
QM_ENUM_NAMES(InventoryType, None, Static, Cooldown);

}  // namespace quillmoor::vehicles
