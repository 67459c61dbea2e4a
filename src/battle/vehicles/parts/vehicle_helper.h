#pragma once
// Small vehicle rules shared by the motion and the computer opponent.

#include "battle/vehicles/data/vehicle_enums.h"

namespace quillmoor::vehicles {

struct VehicleHelper {
  // True when the vehicle moves the way it faces (both right or both left); false otherwise, also
  // while it stands still.
  static constexpr bool IsForwardDirection(VehicleDirection vehicleDirection,
                                           MovementDirection movementDirection) noexcept {
    return (vehicleDirection == VehicleDirection::Right && movementDirection == MovementDirection::Right) ||
           (vehicleDirection == VehicleDirection::Left && movementDirection == MovementDirection::Left);
  }
};

}  // namespace quillmoor::vehicles
