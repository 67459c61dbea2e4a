#pragma once
// The weapons side of a battle ground played outside a level (the shot range, the tank duel):
// starting its weapons and affect managers the way a level does, and aiming a weapon at a point.

#include <memory>
#include <optional>
#include <string>

#include "battle/level/wind_power_calculator.h"
#include "engine/core/math.h"

namespace quillmoor::device {
class ISoundManager;
}
namespace quillmoor::foundation {
class IUpdaterService;
}
namespace quillmoor::settings {
class IExternalGameSettingsService;
}
namespace quillmoor::terrain {
class BattleGround;
class TerrainSpline;
}  // namespace quillmoor::terrain

namespace quillmoor::level {
class IFeedbackEvents;
class WeaponCameraController;
}  // namespace quillmoor::level

namespace quillmoor::weapons {

class AffectEvents;
class AffectManager;
class WeaponEvents;
class WeaponsManager;

struct GroundWeapons {
  WeaponsManager& weaponsManager;
  AffectManager& affectManager;
  WeaponEvents& weaponEvents;
  AffectEvents& affectEvents;
  settings::IExternalGameSettingsService& settings;
  level::WindPowerCalculator& wind;
  std::shared_ptr<foundation::IUpdaterService> updater;
  // Optional: the shakes and announcements of the weapons, and their follow cameras.
  level::IFeedbackEvents* feedbackEvents = nullptr;
  level::WeaponCameraController* cameraController = nullptr;
  // Optional: where the weapons' own sounds play.
  device::ISoundManager* soundManager = nullptr;
};

// The weapons manager first, then the affect manager, on the built ground's hubs and terrain.
void StartGroundWeapons(terrain::BattleGround& ground, const GroundWeapons& weapons);

// The aim of weapon settings id `weaponId` from `start` at `target`: the direction for straight
// weapons; for arc weapons the solver's aim over `spline`, else the flattest fixed-angle arc that
// lands there (the solver refuses bare ground points); none when an arc cannot reach.
std::optional<engine::Vector2> AimWeaponAt(settings::IExternalGameSettingsService& settings,
                                           const std::string& weaponId, terrain::TerrainSpline* spline,
                                           engine::Vector2 start, engine::Vector2 target, engine::Vector2 wind);

}  // namespace quillmoor::weapons
