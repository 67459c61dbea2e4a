#pragma once
// The kamikaze unit: a computer-driven vehicle that never fires an ordinary shot. On its turn it
// drives a random distance (its fuel, drawn from its remote record's "MinMoveDistance" and
// "MaxMoveDistance") towards the nearest living opponent; when one of its colliders touches a
// vehicle of another team its contact detector starts a shot of its own weapon at its own position
// (the explosion) and switches itself off. Its flow ("Kamikadze - " + id) is the tank's without the
// shoot state. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "battle/vehicles/ai/ai_behaviour.h"
#include "battle/vehicles/controller/tank_flow.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/wired_event.h"
#include "foundation/updater/updatable.h"

namespace quillmoor::vehicles {

struct AiMoveConfig;

// The remote record's own members; reading one whose property was absent throws
// ExternalSettingsException "Parameter '<name>' not set to '<id>'".
struct ExternalKamikadzeConfig {
  std::string id;
  std::optional<float> MinMoveDistanceJson, MaxMoveDistanceJson, SpeedJson;
  float MinMoveDistance() const;
  float MaxMoveDistance() const;
  float Speed() const;
  // Reads one record; a negative distance or speed, or a minimum above the maximum, throws
  // engine::ContentError naming `source` and the field.
  static ExternalKamikadzeConfig Read(const nlohmann::json& record, const std::string& id, const std::string& source);
};

// Reports contact with a vehicle of another team, every physics step while active.
class ShooterCollisionDetector final : public engine::Component, public foundation::IFixedUpdatable {
 public:
  static void Describe(engine::ComponentType<ShooterCollisionDetector>& type);

  engine::Handle<VehicleController> shooter;
  engine::ContactFilter2D contactFilter;
  engine::WiredEvent onCollided;

  bool IsActive() const noexcept { return is_active_; }
  void SetIsActive(bool active) noexcept { is_active_ = active; }
  // Takes the shooter's team and steps with the updater (null: stepped by hand).
  void Initialize(std::shared_ptr<foundation::IUpdaterService> updater);
  void Deinitialize();
  void CustomFixedUpdate(float fixedDeltaTime) override;
  int CheckCollisions(const engine::ContactFilter2D& filter, std::vector<engine::Collider2D*>& results) const;

 private:
  std::vector<engine::Collider2D*> collision_results_;
  std::int32_t team_id_ = 0;
  bool is_active_ = true;
  std::shared_ptr<foundation::IUpdaterService> updater_;
};

class KamikadzeFlow final : public IVehicleFlow {
 public:
  explicit KamikadzeFlow(const std::string& vehicleId);
  VehicleFlowContext Context;
  // "Kamikadze Flow has already built", "Dependencies not set for kamikadze flow builder".
  void Build() override;
  // "Kamikadze Flow not ready" before Build; an alias the state lacks ("to_shoot") does nothing.
  void ExecuteTransition(std::string_view alias) override;
  bool IsMoving() const override;
  bool MirrorsMoving() const override { return true; }
  void Deinitialize() override;
  const std::string& CurrentStateAlias() const;

 private:
  foundation::FlowSequencer sequencer_;
  std::shared_ptr<MoveState> move_state_;
  bool is_ready_ = false;
};

// Template type "KamikadzeController": the tank controller's parts plus "collisionDetector",
// "minMoveDistance", "maxMoveDistance" (used when no remote record is given).
class KamikadzeController final : public VehicleController {
 public:
  static void Describe(engine::ComponentType<KamikadzeController>& type);

  engine::Handle<ShooterCollisionDetector> collisionDetector;
  float minMoveDistance = 4.0f;
  float maxMoveDistance = 12.0f;

  // The remote record wins over the template's distances.
  void SetExternalConfig(const ExternalKamikadzeConfig& config);
  float MinMoveDistance() const noexcept { return minMoveDistance; }
  float MaxMoveDistance() const noexcept { return maxMoveDistance; }

  void Initialize() override;
  void Deinitialize() override;
  // A uniform draw in [min, max] as both current and maximum fuel.
  void SetRandomDistanceFuel();
  // One shot of the selected weapon at the unit's own position, not exempt from its colliders;
  // the detector switches off, so the unit explodes once.
  void Explode();
  KamikadzeFlow* TypedFlow() const { return dynamic_cast<KamikadzeFlow*>(Flow()); }
  bool HasExploded() const noexcept { return exploded_; }

 protected:
  std::unique_ptr<IVehicleFlow> CreateFlow() override;

 private:
  bool exploded_ = false;
  int explode_listener_ = 0;
};

// The unit's turn: drive at the nearest living opponent (a tie keeps the earlier one) until the
// target is reached or the fuel ends, then finish the action. With no living opponent it finishes
// where it stands.
class KamikadzeAiBehaviour final : public IAiBehaviour, public std::enable_shared_from_this<KamikadzeAiBehaviour> {
 public:
  explicit KamikadzeAiBehaviour(AiBehaviourParameters parameters) : parameters_(std::move(parameters)) {}

  bool IsActAvailable() const override;
  engine::Task<> Act(std::vector<VehicleController*> opponentTanks, engine::CancellationToken token) override;
  void Deinitialize() override;

  // Null when no opponent lives.
  std::optional<engine::Vector2> SelectClosestMovePosition(const std::vector<VehicleController*>& opponents);
  bool IsMoveTargetReached(engine::Vector2 target) const;
  float LastDistancePassed() const noexcept { return last_distance_passed_; }

 private:
  engine::Task<> MoveToPosition(engine::Vector2 target, engine::CancellationToken token);
  KamikadzeController* Unit() const;

  AiBehaviourParameters parameters_;
  float start_position_ = 0;
  float last_distance_passed_ = 0;
};

}  // namespace quillmoor::vehicles
