/*
 * Finds an aim vector from a tank position to one target vehicle, then spoils it by a random error
 * that shrinks as shots miss. A query turns the tank position into a shot start, corrects the
 * target point for the weapon and passes both to a solver. When the current weapon finds no aim,
 * the other available ones can be tried, which also changes the selected weapon. The spreads are
 * the state carried between shots: ConfigureAccuracy and TakeOverSpreads change them, and
 * RandomizeAimVector reads them.
 */
#include "battle/vehicles/ai/ai_aiming_planner.h"

#include <algorithm>
#include <cmath>

#include "battle/level/wind_power_calculator.h"
#include "battle/terrain/terrain_spline.h"
#include "battle/vehicles/ai/ai_configs.h"
#include "battle/vehicles/ai/ai_gizmos_drawer.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/weapons/core/weapon.h"
#include "engine/core/random.h"
#include "framework/extensions/array_extension.h"

namespace quillmoor::vehicles {

namespace {
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
}

// Turns counter-clockwise for positive degrees with y up: (1, 0) by 90 becomes (0, 1).
engine::Vector2 RotateDegrees(engine::Vector2 vector, float degrees) {
  const float radians = degrees * kDegreesToRadians;
  const float c = std::cos(radians), s = std::sin(radians);
  return {vector.x * c - vector.y * s, vector.x * s + vector.y * c};
}

// The solver used when the parameters supply none. A weapon without a main motion gives false and
// leaves both output arguments untouched.
bool SolveWithMainMotion(weapons::Weapon& weapon, const VehicleController& shooter, engine::Vector2 normal,
                         engine::Vector2 start, engine::Vector2 target, terrain::TerrainSpline& ground,
                         std::optional<float> minAngleOverride, engine::Vector2 wind, engine::Vector2& aimVector,
                         float& trajectoryLength) {
  auto motion = weapon.MainMotion();
  if (!motion) return false;
  return motion->TryGetAimVector(shooter, normal, start, target, ground, minAngleOverride, wind, aimVector,
                                 trajectoryLength);
}

// Dereferences the config, so parameters.aiConfig must be set. The target's health is recorded
// here as the mark ConfigureAccuracy compares against.
AiAimingPlanner::AiAimingPlanner(const AiBehaviourParameters& parameters, IWeaponHolder& weaponHolder,
                                 VehicleController& target)
    : ai_config_(*parameters.aiConfig),
      target_(target),
      initial_hp_(target.CurrentHealthPoints()),
      current_angle_spread_exclude_(ai_config_.AngleSpreadExclude()),
      current_angle_spread_(ai_config_.AngleSpread()),
      current_strength_spread_(ai_config_.StrengthSpread()),
      parameters_(parameters),
      weapon_holder_(weaponHolder) {}

// Moves the muzzle's present offset to the candidate position: anchor (11, 6) and tank (10, 5)
// give (1, 1), so a candidate at (20, 5) shoots from (21, 6). The offset is taken as the tank
// stands now and is not turned to the candidate's slope.
engine::Vector2 AiAimingPlanner::GetShotSpawnPosition(engine::Vector3 tankPosition) const {
  const VehicleController* own = parameters_.OwnVehicle.Get();
  if (own == nullptr) return tankPosition.XY();
  const engine::Vector3 offset = own->WeaponSpawnAnchor().GetPosition() - own->GetTransform().GetPosition();
  return tankPosition.XY() + offset.XY();
}

AimResult AiAimingPlanner::TryCalculateAimFromPosition(weapons::Weapon& weapon, engine::Vector3 tankPosition,
                                                       engine::Vector3 tankNormal) {
  return TryCalculateAimVector(weapon, GetShotSpawnPosition(tankPosition), tankNormal.XY());
}

AimResult AiAimingPlanner::TryCalculateAimVector(weapons::Weapon& weapon, engine::Vector2 start,
                                                 engine::Vector2 normal) {
  AimResult result{false, {0.0f, 1.0f}, 0.0f};
  std::optional<float> minAngle;
  engine::Vector2 target = target_.CenterPosition().XY();
  terrain::TerrainSpline* ground = parameters_.TerrainSpline;
  if (auto correction = weapon.AiAimCorrection()) {
    if (correction->ShouldCorrectSplinePosition() && ground != nullptr) {
      // A positive correction raises the spline distance when the target is to the right of the
      // start and lowers it otherwise, equal x included. A target at 30 with a correction of 2
      // becomes 32 or 28.
      const float side = target.x - start.x > 0.0f ? 1.0f : -1.0f;
      // Clamped to the spline's ends: on a spline of length 100, 99 + 3 gives 100.
      const float distance = std::clamp(target_.SplinePosition() + side * correction->SplinePositionCorrection(), 0.0f,
                                        ground->TotalSplineDistance());
      // The spline yields a ground point, so the height of the vehicle's centre above its origin
      // is added back.
      const engine::Vector3 lift = target_.CenterPosition() - target_.GetTransform().GetPosition();
      target = ground->GetPositionFromDistance(distance) + lift.XY();
    }
    // Comes after the spline correction, which replaces the whole target point and would discard
    // this shift.
    if (correction->ShouldCorrectYPosition()) target.y += correction->YPositionCorrection();
    if (correction->ShouldOverrideMinAngle()) minAngle = correction->MinAngle();
  }
  // Drawn before the early return, so the point shows even when no aim can be solved.
  if (parameters_.GizmosDrawer != nullptr)
    parameters_.GizmosDrawer->SetTargetPointGizmo({1, 0, 1, 1}, {target.x, target.y, 0.0f}, 1.0f, 0.0f);
  const VehicleController* own = parameters_.OwnVehicle.Get();
  if (ground == nullptr || own == nullptr) return result;
  const engine::Vector2 wind =
      parameters_.WindPowerCalculator != nullptr ? parameters_.WindPowerCalculator->GetWindPowerVector() : engine::Vector2{};
  const AiAimSolver& solver = parameters_.AimSolver;
  result.isAimFound = solver ? solver(weapon, *own, normal, start, target, *ground, minAngle, wind, result.aimVector,
                                      result.trajectoryLength)
                             : SolveWithMainMotion(weapon, *own, normal, start, target, *ground, minAngle, wind,
                                                   result.aimVector, result.trajectoryLength);
  return result;
}

// Not a pure query when tryOtherWeapons is set: a successful search leaves the found weapon
// selected in the inventory and the holder.
bool AiAimingPlanner::IsAimPossibleFromPosition(engine::Vector2 position, engine::Vector2 normal, bool tryOtherWeapons) {
  bool found = false;
  if (const auto& weapon = weapon_holder_.CurrentWeapon())
    found = TryCalculateAimFromPosition(*weapon, {position.x, position.y, 0.0f}, {normal.x, normal.y, 0.0f}).isAimFound;
  if (!found && tryOtherWeapons)
    found = TryCalculateAimWithAllAvailableWeapons({position.x, position.y, 0.0f}, {normal.x, normal.y, 0.0f}).isAimFound;
  return found;
}

AimResult AiAimingPlanner::TryCalculateAimWithAllAvailableWeapons(engine::Vector3 startPosition,
                                                                  engine::Vector3 startNormal) {
  AimResult result{false, {0.0f, 0.0f}, 0.0f};
  VehicleController* own = parameters_.OwnVehicle.Get();
  BaseWeaponsInventory* inventory = own != nullptr ? own->WeaponsInventory() : nullptr;
  if (inventory == nullptr) return result;
  InventoryWeaponList weapons = inventory->CurrentAvailableWeapons();
  // The first weapon that solves wins, so the shuffle keeps the list order from deciding which one
  // that is.
  framework::ArrayExtension::Shuffle(weapons);
  for (const auto& weapon : weapons) {
    if (!weapon || !weapon->Data() || !weapon->Data()->Assets()) continue;
    // The solver runs on the component of the weapon's template, so nothing is spawned just to
    // test a weapon.
    auto object = weapon->Data()->Assets()->GameplayWeaponTemplate();
    auto component = object ? object->GetComponent<weapons::Weapon>() : nullptr;
    if (!component) continue;
    result = TryCalculateAimFromPosition(*component, startPosition, startNormal);
    if (result.isAimFound) {
      // Selecting comes first, because the holder is then given the template of whatever the
      // inventory has selected.
      inventory->SelectWeapon(*weapon);
      weapon_holder_.SetCurrentWeapon(inventory->SelectedWeaponTemplate());
      break;
    }
  }
  // After a failed search this holds the last attempt, so aimVector means something only when
  // isAimFound is true.
  return result;
}

engine::Vector2 AiAimingPlanner::RandomizeAimVector(engine::Vector2 aimVector, engine::Vector2 tankNormal) const {
  return RandomizeAimVector(aimVector, tankNormal, current_angle_spread_, current_angle_spread_exclude_,
                            current_strength_spread_);
}

engine::Vector2 AiAimingPlanner::RandomizeAimVector(engine::Vector2 aimVector, engine::Vector2 tankNormal,
                                                    float angleSpread, float angleSpreadExclude, float strengthSpread) {
  const float length = aimVector.Magnitude();
  const engine::Vector2 direction = length > 0.0f ? aimVector / length : engine::Vector2{};
  // The draw covers only the part beyond the exclusion, which is added back on the drawn side.
  // With spread 10 and exclusion 4, r lies within -6 to 6; 2.5 becomes 6.5 and -1 becomes -5, so
  // the error stays between 4 and 10 degrees either way.
  const float span = angleSpread - angleSpreadExclude;
  const float r = engine::Random::Range(-span, span);
  float sign = r > 0.0f ? 1.0f : (r < 0.0f ? -1.0f : 0.0f);
  // A draw of exactly 0 (always so when the spread equals the exclusion) would aim dead on; the
  // exclusion is the least error, so it takes a side at random.
  if (sign == 0.0f && angleSpreadExclude > 0.0f) sign = engine::Random::Value() < 0.5f ? -1.0f : 1.0f;
  // The strength error is relative: length 10 with a spread of 0.1 gives 9 to 11 before clamping.
  const float strength = length * (1.0f + engine::Random::Range(-strengthSpread, strengthSpread));
  const float angle = r + sign * angleSpreadExclude;
  return ClampAimVector(RotateDegrees(direction, angle) * strength, tankNormal);
}

// Limits the length and keeps the direction. A zero vector has no direction to scale, so it stays
// zero instead of being raised to MinAimLength.
engine::Vector2 AiAimingPlanner::ClampAimVector(engine::Vector2 aimVector, engine::Vector2 /*tankNormal*/) {
  const float length = aimVector.Magnitude();
  if (length <= 0.0f) return {};
  return aimVector / length * std::clamp(length, MinAimLength, MaxAimLength);
}

// Accepts spreads from outside but holds them within this planner's config. With exclusion 4 and a
// configured spread of 10, 15 becomes 10 and 2 becomes 4. The inner max keeps the upper bound from
// falling below the lower one, which std::clamp requires.
void AiAimingPlanner::TakeOverSpreads(float angleSpread, float strengthSpread) {
  current_angle_spread_ = std::clamp(angleSpread, current_angle_spread_exclude_,
                                     std::max(current_angle_spread_exclude_, ai_config_.AngleSpread()));
  current_strength_spread_ = std::clamp(strengthSpread, 0.0f, std::max(0.0f, ai_config_.StrengthSpread()));
}

// With the target below its recorded health the spreads return to the configured values; otherwise
// they narrow by one step.
void AiAimingPlanner::ConfigureAccuracy() {
  if (target_.CurrentHealthPoints() < initial_hp_) {
    current_angle_spread_exclude_ = ai_config_.AngleSpreadExclude();
    current_angle_spread_ = ai_config_.AngleSpread();
    current_strength_spread_ = ai_config_.StrengthSpread();
    return;
  }
  const float exclude = ai_config_.AngleSpreadExclude();
  // Only the part above the exclusion shrinks, so for a factor between 0 and 1 the spread nears
  // the exclusion without going below it: with exclusion 4 and factor 0.5, 10 becomes 7, then 5.5.
  current_angle_spread_ = exclude + (current_angle_spread_ - exclude) * ai_config_.SpreadReductionAfterMiss();
  // Strength has no exclusion and shrinks towards 0: 0.2, 0.1, 0.05 with the same factor.
  current_strength_spread_ *= ai_config_.SpreadReductionAfterMiss();
}

}  // namespace quillmoor::vehicles
