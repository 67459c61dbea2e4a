#pragma once
// A tank's AI behaviour. It holds the parameters it was built with; the planned turn (drive, aim,
// shot) comes with the AI planners, so until then its act ends at once and leaves the tank as it
// was.

#include "battle/vehicles/ai/ai_behaviour.h"

namespace quillmoor::vehicles {

class TankAiBehaviour final : public IAiBehaviour {
 public:
  explicit TankAiBehaviour(AiBehaviourParameters parameters) : parameters_(std::move(parameters)) {}

  const AiBehaviourParameters& Parameters() const noexcept { return parameters_; }
  // The own vehicle exists, is not dead, has at least 1 health point and is the acting one.
  bool IsActAvailable() const override;
  // Completes at once: no move, aim or shot yet.
  engine::Task<> Act(std::vector<VehicleController*> opponentTanks, engine::CancellationToken token) override;
  void Deinitialize() override {}

 private:
  AiBehaviourParameters parameters_;
};

}  // namespace quillmoor::vehicles
