#pragma once
// Whether the current weapon can hit the chosen target from a place, with which aim vector, and how
// far off the final shot is: the target point (the target's centre shifted by the weapon's AI aim
// hints), the shot's start from the muzzle offset carried to the place, the weapon's aim solver
// with the current wind; a found aim is then spoilt by an angle error between an inner exclusion
// and an outer spread and a strength error of a few percent. Built per plan, for one target. Main
// thread only.

#include <memory>
#include <tuple>

#include "battle/vehicles/ai/ai_behaviour.h"
#include "battle/vehicles/ai/ai_weapon_chooser.h"
#include "engine/core/math.h"

namespace quillmoor::vehicles {

class IAiming {
 public:
  virtual ~IAiming() = default;
  virtual bool IsAimPossibleFromPosition(engine::Vector2 position, engine::Vector2 normal, bool tryOtherWeapons) = 0;
};

struct AimResult {
  bool isAimFound = false;
  engine::Vector2 aimVector;
  float trajectoryLength = 0;
};

class AiAimingPlanner final : public IAiming {
 public:
  static constexpr float MinAimLength = 0.05f;
  static constexpr float MaxAimLength = 1.0f;

  // The holder and the target are borrowed for the plan.
  AiAimingPlanner(const AiBehaviourParameters& parameters, IWeaponHolder& weaponHolder, VehicleController& target);

  AimResult TryCalculateAimFromPosition(weapons::Weapon& weapon, engine::Vector3 tankPosition,
                                        engine::Vector3 tankNormal);
  bool IsAimPossibleFromPosition(engine::Vector2 position, engine::Vector2 normal, bool tryOtherWeapons) override;
  AimResult TryCalculateAimWithAllAvailableWeapons(engine::Vector3 startPosition, engine::Vector3 startNormal);
  // The final shot's error with the current spreads.
  engine::Vector2 RandomizeAimVector(engine::Vector2 aimVector, engine::Vector2 tankNormal) const;
  // Angle error uniform in [exclude, spread] either side, strength × (1 ± strengthSpread), clamped.
  static engine::Vector2 RandomizeAimVector(engine::Vector2 aimVector, engine::Vector2 tankNormal, float angleSpread,
                                            float angleSpreadExclude, float strengthSpread);
  // Only the length is limited, to [0.05, 1]; a zero vector stays zero.
  static engine::Vector2 ClampAimVector(engine::Vector2 aimVector, engine::Vector2 tankNormal);
  engine::Vector2 GetShotSpawnPosition(engine::Vector3 tankPosition) const;
  // After the opponent's shot: a hit restores the config's spreads, a miss narrows them.
  void ConfigureAccuracy();
  // Spreads kept from an earlier plan at the same target; never wider than the config's nor
  // narrower than its exclusion.
  void TakeOverSpreads(float angleSpread, float strengthSpread);

  float CurrentAngleSpread() const noexcept { return current_angle_spread_; }
  float CurrentAngleSpreadExclude() const noexcept { return current_angle_spread_exclude_; }
  float CurrentStrengthSpread() const noexcept { return current_strength_spread_; }
  VehicleController& Target() const noexcept { return target_; }

 private:
  AimResult TryCalculateAimVector(weapons::Weapon& weapon, engine::Vector2 start, engine::Vector2 normal);

  const AiConfig& ai_config_;
  VehicleController& target_;
  int initial_hp_;
  float current_angle_spread_exclude_;
  float current_angle_spread_;
  float current_strength_spread_;
  const AiBehaviourParameters& parameters_;
  IWeaponHolder& weapon_holder_;
};

// The solve of the weapon's own main motion (AiBehaviourParameters.AimSolver unset).
bool SolveWithMainMotion(weapons::Weapon& weapon, const VehicleController& shooter, engine::Vector2 normal,
                         engine::Vector2 start, engine::Vector2 target, terrain::TerrainSpline& ground,
                         std::optional<float> minAngleOverride, engine::Vector2 wind, engine::Vector2& aimVector,
                         float& trajectoryLength);

// `vector` turned by `degrees`, counter-clockwise on the screen (x towards y).
engine::Vector2 RotateDegrees(engine::Vector2 vector, float degrees);

}  // namespace quillmoor::vehicles
