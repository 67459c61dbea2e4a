#pragma once
// The computer opponent's turn for one vehicle, as the AI manager drives it, and the level's parts
// a behaviour is built from. Main thread only.

#include <vector>

#include "contracts/device/deinitializable.h"
#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "engine/core/object.h"
#include "foundation/components/transform_extensions.h"

namespace quillmoor::level {
class ILevelFlowEvents;
class WindPowerCalculator;
}  // namespace quillmoor::level
namespace quillmoor::terrain {
class TerrainSpline;
}
namespace quillmoor::weapons {
class AffectManager;
class WeaponsManager;
}  // namespace quillmoor::weapons

namespace quillmoor::vehicles {

class VehicleController;

// One per AI vehicle; everything borrowed from the level. The AI configs join it with the AI
// manager.
struct AiBehaviourParameters {
  level::ILevelFlowEvents* LevelFlowEvents = nullptr;
  engine::Handle<VehicleController> OwnVehicle;
  const terrain::TerrainSpline* TerrainSpline = nullptr;
  foundation::Bounds MotionBounds;
  weapons::WeaponsManager* WeaponsManager = nullptr;
  weapons::AffectManager* AffectManager = nullptr;
  const level::WindPowerCalculator* WindPowerCalculator = nullptr;
};

class IAiBehaviour : public device::IDeinitializable {
 public:
  // Whether the behaviour may play its vehicle now.
  virtual bool IsActAvailable() const = 0;
  // The turn against the opponents; ends early when the token fires.
  virtual engine::Task<> Act(std::vector<VehicleController*> opponentTanks, engine::CancellationToken token) = 0;
};

}  // namespace quillmoor::vehicles
