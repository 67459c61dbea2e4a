#pragma once
// The computer opponent's turn for one vehicle, as the AI manager drives it, and the level's parts
// a behaviour is built from. Main thread only.

#include <functional>
#include <memory>
#include <optional>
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
class Weapon;
class WeaponsManager;
}  // namespace quillmoor::weapons

namespace quillmoor::vehicles {

class AiGizmosDrawer;
class VehicleController;
struct AiAimConfig;
struct AiConfig;
struct AiMoveConfig;

// The things on the ground the moving planner weighs, each by its ground distance.
enum class AiMapItemKind { BonusBox, Barrel, InteractableMine, ResourcesPack, HealPack };

// The aim solver of a weapon's main motion: the aim vector and trajectory length that bring it from
// `start` onto `target` with the wind; false when none.
using AiAimSolver = std::function<bool(weapons::Weapon& weapon, const VehicleController& shooter, engine::Vector2 normal,
                                       engine::Vector2 start, engine::Vector2 target, terrain::TerrainSpline& ground,
                                       std::optional<float> minAngleOverride, engine::Vector2 wind,
                                       engine::Vector2& aimVector, float& trajectoryLength)>;

// One per AI vehicle; everything borrowed from the level, the configs shared with the AI manager's
// container.
struct AiBehaviourParameters {
  std::shared_ptr<const vehicles::AiConfig> aiConfig;
  std::shared_ptr<const AiMoveConfig> moveConfigs;
  std::shared_ptr<const AiAimConfig> aimConfigs;
  level::ILevelFlowEvents* LevelFlowEvents = nullptr;
  engine::Handle<VehicleController> OwnVehicle;
  terrain::TerrainSpline* TerrainSpline = nullptr;
  foundation::Bounds MotionBounds;
  weapons::WeaponsManager* WeaponsManager = nullptr;
  weapons::AffectManager* AffectManager = nullptr;
  // The ground distances of the bonus boxes, barrels, mines and packs; null: none on the ground.
  std::function<std::vector<float>(AiMapItemKind)> MapItems;
  AiGizmosDrawer* GizmosDrawer = nullptr;
  const level::WindPowerCalculator* WindPowerCalculator = nullptr;
  // Null: the weapon's main motion solves.
  AiAimSolver AimSolver;
};

class IAiBehaviour : public device::IDeinitializable {
 public:
  // Whether the behaviour may play its vehicle now.
  virtual bool IsActAvailable() const = 0;
  // The turn against the opponents; ends early when the token fires.
  virtual engine::Task<> Act(std::vector<VehicleController*> opponentTanks, engine::CancellationToken token) = 0;
};

}  // namespace quillmoor::vehicles
