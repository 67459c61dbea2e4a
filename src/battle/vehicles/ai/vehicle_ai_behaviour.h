#pragma once
// The computer opponent's turn for one vehicle: plan (VehicleAiPlanner: a target, then the weapon
// chooser, aiming planner and moving planner), drive to the planned place through its stop points,
// aim in visible sweeps, settle on a final aim with a random error, request the shot. The act pauses
// on game-clock delays, tween completions and every frame while driving, and ends at the next check
// once its token fires or the vehicle can no longer act. Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "battle/vehicles/ai/ai_aiming_planner.h"
#include "battle/vehicles/ai/ai_behaviour.h"
#include "battle/vehicles/ai/ai_moving_planner.h"
#include "battle/vehicles/ai/ai_weapon_chooser.h"

namespace quillmoor::vehicles {

class IAiPlanner {
 public:
  virtual ~IAiPlanner() = default;
};

class IVehicleAiPlanner : public IAiPlanner {
 public:
  virtual engine::Vector2 TargetMovePosition() const = 0;
  virtual float MaxSplineMoveDistance() const = 0;
  virtual float MoveFraction() const = 0;
  virtual std::shared_ptr<weapons::Weapon> CurrentWeapon() const = 0;
  virtual AimResult TryCalculateAimFromPosition(weapons::Weapon& weapon, engine::Vector3 position, engine::Vector3 up) = 0;
  virtual engine::Vector2 RandomizeAimVector(engine::Vector2 aimVector, engine::Vector2 tankNormal) = 0;
  virtual engine::Vector2 RandomizeAimVector(engine::Vector2 targetAimVector, engine::Vector3 tankNormal,
                                             float angleSpread, float angleSpreadExclude) = 0;
  virtual void ConfigureAccuracy() = 0;
};

class VehicleAiPlanner : public IVehicleAiPlanner {
 public:
  explicit VehicleAiPlanner(const AiBehaviourParameters& parameters) : parameters_(parameters) {}

  virtual engine::Task<> Plan(std::vector<VehicleController*> opponents, engine::CancellationToken token) = 0;

  engine::Vector2 TargetMovePosition() const override { return target_move_position_; }
  void SetTargetMovePosition(engine::Vector2 position) noexcept { target_move_position_ = position; }
  float MaxSplineMoveDistance() const override { return moving_ ? moving_->MaxSplineMoveDistance() : 0.0f; }
  float MoveFraction() const override { return moving_ ? moving_->MoveFraction() : 0.0f; }
  std::shared_ptr<weapons::Weapon> CurrentWeapon() const override { return chooser_ ? chooser_->CurrentWeapon() : nullptr; }
  AimResult TryCalculateAimFromPosition(weapons::Weapon& weapon, engine::Vector3 position, engine::Vector3 up) override;
  engine::Vector2 RandomizeAimVector(engine::Vector2 aimVector, engine::Vector2 tankNormal) override;
  engine::Vector2 RandomizeAimVector(engine::Vector2 targetAimVector, engine::Vector3 tankNormal, float angleSpread,
                                     float angleSpreadExclude) override;
  // Narrows or restores the spreads after the shot and keeps them for the next plan at the same
  // target, so misses sharpen the aim from turn to turn (a fresh planner would start wide again).
  void ConfigureAccuracy() override;

  // A uniformly random living opponent; with none alive, a random one of the whole list; null
  // for an empty list.
  static VehicleController* SelectTarget(const std::vector<VehicleController*>& opponents);

  AiWeaponChooser* WeaponChooser() const noexcept { return chooser_.get(); }
  AiAimingPlanner* AimingPlanner() const noexcept { return aiming_.get(); }
  AiMovingPlanner* MovingPlanner() const noexcept { return moving_.get(); }

 protected:
  // Builds the plan's aiming planner for `target`, taking over the spreads kept from the last shot
  // at it.
  void MakeAimingPlanner(VehicleController& target);

  const AiBehaviourParameters& parameters_;
  engine::Vector2 target_move_position_;
  std::unique_ptr<AiWeaponChooser> chooser_;
  std::unique_ptr<AiAimingPlanner> aiming_;
  std::unique_ptr<AiMovingPlanner> moving_;

 private:
  struct CarriedAccuracy {
    engine::Handle<VehicleController> target;
    float angleSpread = 0, strengthSpread = 0;
  };
  std::optional<CarriedAccuracy> carried_;
};

class TankAiPlanner final : public VehicleAiPlanner {
 public:
  using VehicleAiPlanner::VehicleAiPlanner;
  // Weapons drawn by weight until one can hit from a reachable place; else the place closest to
  // the target and a fresh draw.
  engine::Task<> Plan(std::vector<VehicleController*> opponents, engine::CancellationToken token) override;
};

// What the last act did (tests, diagnostics).
struct AiTurnRecord {
  bool planned = false;
  // Frames and game seconds the plan took, the candidate places of the last search and the places
  // scored over all its searches.
  std::int64_t planFrames = 0;
  double planSeconds = 0;
  int candidatePlaces = 0;
  int evaluatedPlaces = 0;
  bool drove = false;
  // Steps of each final sweep attempt.
  std::vector<int> sweepSteps;
  // The intermediate sweeps made at stop points.
  int intermediateAims = 0;
  bool aimFound = false;
  engine::Vector2 solvedAim;
  engine::Vector2 finalAim;
  bool shotRequested = false;
};

class VehicleAiBehaviour : public IAiBehaviour, public std::enable_shared_from_this<VehicleAiBehaviour> {
 public:
  static constexpr float VectorsEqualityPrecision = 0.001f;
  static constexpr int MaxAimingIterationsInOneAttempt = 6;
  static constexpr float TrajectoryTime = 3.0f;

  explicit VehicleAiBehaviour(AiBehaviourParameters parameters) : parameters_(std::move(parameters)) {}
  ~VehicleAiBehaviour() override;

  virtual IVehicleAiPlanner& Planner() = 0;
  const AiBehaviourParameters& Parameters() const noexcept { return parameters_; }
  // The own vehicle exists, is not dead, has at least 1 health point and is the acting one.
  bool IsActAvailable() const override;
  // The base arms the accuracy update for the next completed shot.
  engine::Task<> Act(std::vector<VehicleController*> opponentTanks, engine::CancellationToken token) override;
  void Deinitialize() override;
  const AiTurnRecord& LastTurn() const noexcept { return record_; }

 protected:
  engine::Task<> MoveToShootPosition(engine::CancellationToken token);
  engine::Task<> MoveThroughIntermediatePoints(engine::CancellationToken token);
  engine::Task<> MoveToPosition(engine::Vector2 target, engine::CancellationToken token);
  engine::Task<> DoIntermediateAiming(engine::CancellationToken token);
  engine::Task<> Aim(engine::CancellationToken token);
  engine::Task<> DoAiming(float trajectoryLength, engine::Vector2 targetAimVector, engine::Vector3 tankNormal,
                          engine::CancellationToken token, bool record);
  engine::Task<engine::Vector2> DoFinalAimCorrection(engine::Vector2 tankNormal, bool isAimFound,
                                                     engine::Vector2 desiredAimVector, engine::CancellationToken token);
  // Game-clock seconds, by the time scale; cancelled through the token.
  static engine::Task<> Wait(float seconds, engine::CancellationToken token);
  engine::Task<> TweenAim(engine::Vector2 from, engine::Vector2 to, float duration, engine::CancellationToken token);
  VehicleController& Own() const;
  bool RequiresAiming() const;

  AiBehaviourParameters parameters_;
  AiTurnRecord record_;

 private:
  void DisarmShotSubscription();
  int shoot_completed_token_ = 0;
};

class TankAiBehaviour final : public VehicleAiBehaviour {
 public:
  explicit TankAiBehaviour(AiBehaviourParameters parameters)
      : VehicleAiBehaviour(std::move(parameters)), planner_(parameters_) {}

  IVehicleAiPlanner& Planner() override { return planner_; }
  TankAiPlanner& TypedPlanner() noexcept { return planner_; }
  // Plan, drive, aim, request the shot.
  engine::Task<> Act(std::vector<VehicleController*> opponentTanks, engine::CancellationToken token) override;

 private:
  TankAiPlanner planner_;
};

}  // namespace quillmoor::vehicles
