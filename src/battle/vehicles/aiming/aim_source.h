#pragma once
// What an aim handler reports to and a trajectory preview aims from: the vehicle, or a tutorial's
// stand-in aim.

#include "battle/vehicles/data/vehicle_enums.h"
#include "engine/core/math.h"

namespace quillmoor::engine {
class Transform;
}

namespace quillmoor::vehicles {

class IAimSource {
 public:
  virtual ~IAimSource() = default;
  // World space; direction = firing direction, length (at most 1) = strength.
  virtual engine::Vector2 AimVector() const = 0;
  // World position the shot leaves from.
  virtual engine::Vector3 AimStartPoint() const = 0;
  virtual engine::Transform& Transform() const = 0;
  virtual VehicleDirection Direction() const = 0;
  // The handler's resulting world aim vector.
  virtual void UpdateAim(engine::Vector2 worldAimVector) = 0;
};

}  // namespace quillmoor::vehicles
