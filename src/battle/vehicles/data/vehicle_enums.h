#pragma once
// The vehicle enumerations. Tank weight class, rarity and vehicle kind are the settings' own.

#include <cstdint>

#include "engine/core/type_enum.h"
#include "contracts/settings/enums.h"
#include "contracts/vehicles/inventory_type.h"

namespace quillmoor::vehicles {

using settings::TankRarity;
using settings::TankType;
using settings::TeamType;
using settings::VehicleType;

// Who drives the vehicle.
enum class ActorType : std::int32_t { None = 0, Player = 1, Ai = 2 };
QM_ENUM_NAMES(ActorType, None, Player, Ai);

// Which way the vehicle faces.
enum class VehicleDirection : std::int32_t { Left = 0, Right = 1 };
QM_ENUM_NAMES(VehicleDirection, Left, Right);

// Which way the vehicle moves.
enum class MovementDirection : std::int32_t { Left = 0, Right = 1, Still = 2 };
QM_ENUM_NAMES(MovementDirection, Left, Right, Still);


struct InventoryConstants {
  // The most default weapons a cooldown inventory accepts.
  static constexpr int CooldownInventoryDefaultCount = 5;
};

}  // namespace quillmoor::vehicles
