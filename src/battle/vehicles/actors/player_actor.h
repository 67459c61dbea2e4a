#pragma once
// The player's vehicle: the player acts through the controls, so the actor's own act is empty.

#include "battle/vehicles/actors/vehicle_actor.h"

namespace quillmoor::vehicles {

class PlayerActor final : public vehicles::VehicleActor {
 public:
  vehicles::ActorType ActorType() const override { return vehicles::ActorType::Player; }
};

}  // namespace quillmoor::vehicles
