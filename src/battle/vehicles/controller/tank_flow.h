#pragma once
// The tank's own state machine on a flow sequencer named "Tank - " + the tank's id: idle, move,
// brake, shoot, push and death. The controller drives it only by transition aliases ("to_move",
// "to_brake", "to_shoot", "to_push", "to_death"); an alias the current state lacks is ignored. A
// state that closes itself leaves by its first transition whose conditions hold, so a closing
// move goes to brake, and a closing brake, shoot or push goes to idle while the tank lives and to
// death once it is dead. Death has no way out. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "battle/vehicles/controller/vehicle_parts.h"
#include "battle/vehicles/effects/skin_effects.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "foundation/flow/flow_sequencer.h"

namespace quillmoor::engine {
class GameObject;
}
namespace quillmoor::level {
class IFeedbackEvents;
class ILevelFlowEvents;
}  // namespace quillmoor::level
namespace quillmoor::terrain {
class ColorScheme;
class ITerrainEvents;
}  // namespace quillmoor::terrain

namespace quillmoor::vehicles {

class BaseAimHandler;
class BaseAimTrajectory;
class IVehicleEvents;
class VehicleController;
class VehicleData;
class VehicleFuelController;
class VehicleMotionController;
class VehiclePushController;

class IVehicleFlow {
 public:
  virtual ~IVehicleFlow() = default;
  virtual bool IsMoving() const = 0;
  // True when IsMoving answers whether the context's move state is active, which that state also
  // writes to the context's MoveActive: the controller, asking every frame, then reads its own flag.
  virtual bool MirrorsMoving() const { return false; }
  virtual void Build() = 0;
  virtual void ExecuteTransition(std::string_view alias) = 0;
  virtual void Deinitialize() = 0;
};

struct VehicleFlowAliases {
  static constexpr std::string_view ToMove = "to_move";
  static constexpr std::string_view ToBrake = "to_brake";
  static constexpr std::string_view ToShoot = "to_shoot";
  static constexpr std::string_view ToPush = "to_push";
  static constexpr std::string_view ToDeath = "to_death";
};

// What the vehicle states work with; filled by the flow's creator before Build. All borrowed.
struct VehicleFlowContext {
  std::shared_ptr<const VehicleData> Data;
  std::shared_ptr<IControllerSkin> TankSkin;
  engine::Handle<VehicleController> TankController;
  IVehicleEvents* VehicleEvents = nullptr;
  level::ILevelFlowEvents* LevelFlowEvents = nullptr;
  level::IFeedbackEvents* FeedbackEvents = nullptr;
  terrain::ITerrainEvents* TerrainEvents = nullptr;
  engine::Handle<VehicleMotionController> MotionController;
  engine::Handle<VehiclePushController> PushController;
  engine::Handle<VehicleFuelController> FuelController;
  std::function<BaseAimHandler*()> GetCurrentAimHandler;
  std::function<BaseAimTrajectory*()> GetCurrentAimTrajectory;
  std::shared_ptr<engine::GameObject> ExplosionTemplate;
  std::shared_ptr<IVehicleSoundPlayer> SoundPlayer;
  std::shared_ptr<IVehicleTapticPlayer> TapticPlayer;
  const terrain::ColorScheme* ColorScheme = nullptr;
  std::function<bool()> IsDead;
  // The skin's effects registry (dust while moving); null when the skin has none.
  ISkinEffects* SkinEffects = nullptr;
  // Set with the move state's active flag (see MirrorsMoving); may be null.
  bool* MoveActive = nullptr;
};

class IdleState final : public foundation::SequencerState {
 public:
  explicit IdleState(const VehicleFlowContext& context) : context_(context) {}
  void OnEnter() override;

 private:
  const VehicleFlowContext& context_;
};

class MoveState final : public foundation::SequencerState {
 public:
  static constexpr const char* DustLeftEffect = "Dust_Left_Effect";
  static constexpr const char* DustRightEffect = "Dust_Right_Effect";

  explicit MoveState(const VehicleFlowContext& context) : context_(context) {}
  void OnEnter() override;
  void OnExit() override;

 private:
  const VehicleFlowContext& context_;
  bool is_forced_ = false;
  int fuel_ran_out_token_ = 0;
};

class BrakeState final : public foundation::SequencerState {
 public:
  explicit BrakeState(const VehicleFlowContext& context) : context_(context) {}
  void OnEnter() override;

 private:
  const VehicleFlowContext& context_;
};

class ShootState final : public foundation::SequencerState {
 public:
  explicit ShootState(const VehicleFlowContext& context) : context_(context) {}
  // Throws weapons::WeaponException "Invalid weapon spawn point type: <name>" for a weapon that
  // spawns neither at the gun nor at the centre.
  void OnEnter() override;

 private:
  const VehicleFlowContext& context_;
};

class PushVehicleState final : public foundation::SequencerState {
 public:
  explicit PushVehicleState(const VehicleFlowContext& context) : context_(context) {}
  void OnEnter() override;
  void OnExit() override;

 private:
  const VehicleFlowContext& context_;
};

// Plays the death once: the explosion after the death config's delay, then the grave or, without
// one, the death's completion after beforeCompleteDelay. Leaving the state drops what is pending.
class DeathState final : public foundation::SequencerState {
 public:
  explicit DeathState(const VehicleFlowContext& context) : context_(context) {}
  void OnEnter() override;
  void OnExit() override;

 private:
  void Die();

  const VehicleFlowContext& context_;
  engine::Tween explosion_call_;
  engine::Tween complete_call_;
};

class TankFlow final : public IVehicleFlow {
  // First, on the line of the object's vtable pointer: a side's teammates are told to stop on every
  // frame, and the test that they are not moving reads these two and the sequencer's current state,
  // which its object holds first.
  bool is_ready_ = false;
  const MoveState* move_ = nullptr;  // move_state_'s object
  foundation::FlowSequencer sequencer_;

 public:
  explicit TankFlow(const std::string& tankId);

  VehicleFlowContext Context;

  // VehicleFlowException "Tank Flow has already built" on a second call, "Dependencies not set for
  // tank flow builder" when something required is missing; enters "idle_state".
  void Build() override;
  // VehicleFlowException "Tank Flow not ready" before Build.
  void ExecuteTransition(std::string_view alias) override;
  bool IsMoving() const override;
  bool MirrorsMoving() const override { return true; }
  // Stops the sequencer (the current state's exit runs).
  void Deinitialize() override;

  bool IsReady() const noexcept { return is_ready_; }
  foundation::FlowSequencer& Sequencer() noexcept { return sequencer_; }
  const foundation::FlowSequencer& Sequencer() const noexcept { return sequencer_; }
  // The current state's alias; empty before Build.
  const std::string& CurrentStateAlias() const;

 private:
  bool HasDependencies() const;

  std::shared_ptr<MoveState> move_state_;
};

}  // namespace quillmoor::vehicles
