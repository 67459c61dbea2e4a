#pragma once
// The context of one use of a weapon, made by the weapons manager and handed to every
// initializable component. Services are borrowed from the battle and outlive every weapon; the
// shooter lists are copies taken when the weapon was created.

#include <memory>
#include <vector>

#include "battle/level/upgrade_data.h"
#include "battle/weapons/core/shot_data.h"
#include "foundation/components/transform_extensions.h"

namespace quillmoor::engine {
class Transform;
}
namespace quillmoor::level {
class AnchorsContainer;
class IReadOnlyLevelFlowEvents;
class IFeedbackEvents;
class WeaponCameraController;
class WindPowerCalculator;
}  // namespace quillmoor::level
namespace quillmoor::terrain {
class ITerrainEvents;
class IMotionResolver;
class TerrainFxController;
}  // namespace quillmoor::terrain
namespace quillmoor::device {
class ISoundManager;
}
namespace quillmoor::foundation {
class IUpdaterService;
}

namespace quillmoor::weapons {

class IWeaponEvents;
class IExternalAffectEvents;
class IAffectable;

struct WeaponComponentData {
  // Where weapons live.
  engine::Transform* WeaponParent = nullptr;
  // The level bounds.
  foundation::Bounds WeaponBounds;
  level::WeaponCameraController* WeaponCameraController = nullptr;
  level::IReadOnlyLevelFlowEvents* LevelFlowEvents = nullptr;
  level::IFeedbackEvents* FeedbackEvents = nullptr;
  IWeaponEvents* WeaponEvents = nullptr;
  IExternalAffectEvents* AffectEvents = nullptr;
  terrain::ITerrainEvents* TerrainEvents = nullptr;
  terrain::IMotionResolver* MotionResolver = nullptr;
  ShotDataPtr ShotData;
  // The vehicles of the acting team and of the other team.
  std::vector<std::shared_ptr<IShooter>> TeamShooters;
  std::vector<std::shared_ptr<IShooter>> OpponentShooters;
  std::vector<std::shared_ptr<IAffectable>> OpponentAffectables;
  level::UpgradeData UpgradeData;
  terrain::TerrainFxController* FxController = nullptr;
  device::ISoundManager* SoundManager = nullptr;
  const level::WindPowerCalculator* WindPowerCalculator = nullptr;
  // The battle's depth layers (null: Z 0) and the updater that steps the battle.
  const level::AnchorsContainer* Anchors = nullptr;
  foundation::IUpdaterService* Updater = nullptr;
};

}  // namespace quillmoor::weapons
