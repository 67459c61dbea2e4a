#pragma once
// What a computer-driven vehicle's actor asks of the level's AI manager: play this vehicle's turn.
// The AI manager implements it; without one an AI actor acts nothing. Main thread only.

namespace quillmoor::vehicles {

class VehicleController;

class IAiManager {
 public:
  virtual ~IAiManager() = default;
  // Starts the computer's turn for the vehicle.
  virtual void Act(VehicleController& vehicle) = 0;
};

}  // namespace quillmoor::vehicles
