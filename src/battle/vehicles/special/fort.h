#pragma once
// The fort: a stationary computer-driven vehicle with several turrets. On its turn it picks a weapon
// it can aim with, aims, and fires the same shot from every living turret, 0.2 s apart. After every
// completed shot of the battle it keeps ceil(turrets × health ÷ maximum health) turrets and blows
// up the rest one by one, the last first. It dies with its fatality: the camera's fatality zoom and
// then the fatality animation, after the death config's delays. Its flow is "Fort - " + id.
//
// Template type "FortController": the tank controller's parts plus "turrets" (the authored turret
// transforms, in order; a child "Gun" is a turret's weapon spawn anchor and turns with the aim; a
// turret's own collision reporter reports hits to the fort), "fatalityAnimationName" ("fatality"),
// "damageAnimationName" ("damage": held between the body's other animations and played forward as
// far as the share of health lost, faster the further it lags), "destroyingSound" (a sound config name played with the
// fatality, which also spawns the skin's "Destroy_Effect"; empty: none) and "damagedTint" (the
// body's tint at no health; the tint follows health ÷ maximum after every damage). Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/vehicles/ai/vehicle_ai_behaviour.h"
#include "battle/vehicles/controller/tank_flow.h"
#include "battle/vehicles/controller/vehicle_controller.h"

namespace quillmoor::engine {
class SkeletonAnimation;
}

namespace quillmoor::vehicles {

class FortController;

class FortShootState final : public foundation::SequencerState {
 public:
  static constexpr int FirstShotIteration = 1;
  static constexpr double ShotsInterval = 0.2;
  explicit FortShootState(const VehicleFlowContext& context) : context_(context) {}
  void OnEnter() override;
  ~FortShootState() override;

 private:
  const VehicleFlowContext& context_;
};

class FortTurretDeathState final : public foundation::SequencerState {
 public:
  static constexpr double KillsInterval = 0.2;
  explicit FortTurretDeathState(const VehicleFlowContext& context) : context_(context) {}
  void OnEnter() override;
  void OnExit() override;

 private:
  const VehicleFlowContext& context_;
};

class FortDeathState final : public foundation::SequencerState {
 public:
  explicit FortDeathState(const VehicleFlowContext& context) : context_(context) {}
  void OnEnter() override;
  void OnExit() override;

 private:
  const VehicleFlowContext& context_;
};

class FortFlow final : public IVehicleFlow {
 public:
  explicit FortFlow(const std::string& vehicleId);
  VehicleFlowContext Context;
  // "Fort Flow has already built", "Dependencies not set for fort flow builder".
  void Build() override;
  // "Fort Flow not ready" before Build.
  void ExecuteTransition(std::string_view alias) override;
  bool IsMoving() const override { return false; }
  void Deinitialize() override;
  const std::string& CurrentStateAlias() const;

 private:
  foundation::FlowSequencer sequencer_;
  bool is_ready_ = false;
};

class FortController final : public VehicleController {
 public:
  static void Describe(engine::ComponentType<FortController>& type);

  std::vector<engine::Handle<engine::Transform>> turrets;
  // The skeleton's one track: the damage animation holds it between the body's other animations.
  static constexpr int DamageTrack = 0;
  static constexpr std::string_view DestroyEffectId = "Destroy_Effect";

  std::string fatalityAnimationName = "fatality";
  std::string damageAnimationName = "damage";
  std::string destroyingSound;
  engine::Color damagedTint{0.62f, 0.56f, 0.54f, 1.0f};

  void Initialize() override;
  void Deinitialize() override;
  void CustomUpdate(float deltaTime) override;
  void ProcessDamage(float damage) override;
  // The damage animation's speed this frame: the seconds it lags behind the health lost (lost share ×
  // its length), never negative.
  static float DamageAnimationTimeScale(float lostShare, float animationLength, float animationTime);
  // Health ÷ maximum after the last damage; 0 before the first.
  float DamageProgress() const noexcept { return damage_progress_; }
  // The turrets' guns follow the fort's aim.
  void TurnTurrets(engine::Vector2 aimVector);
  // The first min(count, authored) turrets live; the others are hidden.
  void InitializeTurrets(int turretsCount);
  // The last living turret is hidden and answered; none (ignored) when no turret is left.
  engine::Transform* KillTurret();
  const std::vector<engine::Transform*>& ActiveTurrets() const noexcept { return active_; }
  int TotalTurretsCount() const noexcept { return total_; }
  int CurrentTurretsCount() const noexcept { return current_; }
  int DeadTurretsCount() const noexcept { return dead_; }
  std::vector<engine::Collider2D*> Colliders() const override;
  FortFlow* TypedFlow() const { return dynamic_cast<FortFlow*>(Flow()); }
  // The fatality (sound, effects, animation), then its completion callback.
  void PlayFatalityAnimation(std::function<void()> onComplete);
  int FatalitiesPlayed() const noexcept { return fatalities_; }

 protected:
  std::unique_ptr<IVehicleFlow> CreateFlow() override;

 private:
  void OnShotCompleted();
  void ResumeDamageAnimation();
  void UpdateFacing() override;
  std::shared_ptr<engine::SkeletonAnimation> Skeleton() const;

  std::vector<engine::Transform*> active_;
  int total_ = 0, current_ = 0, dead_ = 0;
  int shoot_completed_token_ = 0;
  int fatalities_ = 0;
  float damage_progress_ = 0.0f;
  float lost_share_ = 0.0f;
  float damage_time_ = 0.0f;
};

class FortAiPlanner final : public VehicleAiPlanner {
 public:
  using VehicleAiPlanner::VehicleAiPlanner;
  // A weapon that can aim from the fort's place, else a fresh draw; the fort never moves.
  engine::Task<> Plan(std::vector<VehicleController*> opponents, engine::CancellationToken token) override;
};

class FortAiBehaviour final : public VehicleAiBehaviour {
 public:
  explicit FortAiBehaviour(AiBehaviourParameters parameters)
      : VehicleAiBehaviour(std::move(parameters)), planner_(parameters_) {}
  IVehicleAiPlanner& Planner() override { return planner_; }
  // Plan, intermediate aim, aim, request the shot. A fort without a living turret finishes its
  // action at once: no shot would come.
  engine::Task<> Act(std::vector<VehicleController*> opponentTanks, engine::CancellationToken token) override;

 private:
  FortAiPlanner planner_;
};

// Registers the fort's and the kamikaze's component types; safe to call again.
void RegisterSpecialVehicleComponents();

}  // namespace quillmoor::vehicles
