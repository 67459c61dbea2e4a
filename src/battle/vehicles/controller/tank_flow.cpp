/*
 * Runs a tank's behaviour as a state machine: it rests in idle, goes out to move, shoot or be
 * pushed, and ends in death. TankFlow creates the states over one shared Context, links them in
 * Build and passes requested aliases on to the sequencer. Each state does its work on entry and
 * undoes what needs undoing on exit. Brake, shoot and push close themselves when done, and the
 * flow then returns to idle if the tank is alive or goes to death if not. Context has to be filled
 * before Build, and Build has to run before any transition is requested.
 */
#include "battle/vehicles/controller/tank_flow.h"

#include "battle/level/feedback_events.h"
#include "battle/level/level_flow_events.h"
#include "battle/terrain/explosion.h"
#include "battle/terrain/graves/tank_grave_data.h"
#include "battle/terrain/terrain_events.h"
#include "battle/vehicles/aiming/aim_handlers.h"
#include "battle/vehicles/aiming/aim_trajectory.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/data/vehicle_exceptions.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/motion/vehicle_fuel_controller.h"
#include "battle/vehicles/motion/vehicle_motion_controller.h"
#include "battle/vehicles/motion/vehicle_push_controller.h"
#include "battle/vehicles/parts/explosion_controller.h"
#include "battle/vehicles/parts/vehicle_helper.h"
#include "battle/vehicles/parts/vehicle_pointer_controller.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/core/weapon_exceptions.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/components/do_virtual_wrapper.h"

namespace quillmoor::vehicles {

namespace {

constexpr std::string_view kIdleState = "idle_state";
constexpr std::string_view kPushState = "push_state";
constexpr std::string_view kMoveState = "move_state";
constexpr std::string_view kBrakeState = "brake_state";
constexpr std::string_view kShootState = "shoot_state";
constexpr std::string_view kDeathState = "death_state";

// There is no default case: a value outside the enumeration falls past the switch and is written
// as its number.
std::string SpawnPointTypeName(weapons::WeaponSpawnPointType type) {
  switch (type) {
    case weapons::WeaponSpawnPointType::None: return "None";
    case weapons::WeaponSpawnPointType::TankGun: return "TankGun";
    case weapons::WeaponSpawnPointType::TankCenter: return "TankCenter";
  }
  return std::to_string(static_cast<int>(type));
}

// A battle without the graves module has no listener on the concrete hub.
bool HasGraveListener(IVehicleEvents& events) {
  // Another implementation of the interface cannot be asked for its count, so it is taken to have
  // a listener; only the concrete hub with zero subscribers gives false.
  auto* hub = dynamic_cast<VehicleEvents*>(&events);
  return hub == nullptr || hub->OnVehicleGraveRequestedCount() > 0;
}

// Hands out a reference, so the fallback is a static that outlives the call. It serves both a
// missing skin and a skin without a death config.
const VehicleDeathConfig& DeathConfigOf(const VehicleFlowContext& context) {
  static const VehicleDeathConfig defaults;
  const auto* config = context.TankSkin ? context.TankSkin->DeathConfig() : nullptr;
  return config ? *config : defaults;
}

}  // namespace

// ---------------------------------------------------------------- states

void IdleState::OnEnter() {
  SequencerState::OnEnter();
  context_.TankSkin->PlayIdleAnimation();
}

void MoveState::OnEnter() {
  // Together with the base's flag: nothing runs between the two.
  if (context_.MoveActive != nullptr) *context_.MoveActive = true;
  SequencerState::OnEnter();
  auto& motion = *context_.MotionController.Get();
  // Remembered for OnExit, which must undo exactly what was set up here even if the motion's own
  // flag has changed by then.
  is_forced_ = motion.IsForcedMovement();
  // A forced move switches on no fuel reduction and does not listen for the fuel running out, so
  // an empty tank cannot end it.
  if (!is_forced_) {
    fuel_ran_out_token_ = context_.VehicleEvents->SubscribeOnFuelRanOut([this] {
      if (IsActive()) CloseState();
    });
    context_.FuelController->SetReductionAvailable(true);
  }
  if (auto* trajectory = context_.GetCurrentAimTrajectory()) trajectory->HideForced();
  motion.Move();
  context_.TankSkin->PlayMoveAnimation();
  // Moving the way the tank faces raises the left dust, moving backwards the right dust.
  if (context_.SkinEffects)
    context_.SkinEffects->SpawnEffects(VehicleHelper::IsForwardDirection(context_.TankSkin->Direction(), motion.MovementDirection())
                                           ? DustLeftEffect
                                           : DustRightEffect);
  context_.SoundPlayer->StartMovementSound();
  context_.TapticPlayer->StartRepeating("tank_move");
}

void MoveState::OnExit() {
  if (!is_forced_) {
    // The controller is looked up again and tested, since it may have gone by the time the move
    // ends.
    if (auto* fuel = context_.FuelController.Get()) fuel->SetReductionAvailable(false);
    context_.VehicleEvents->UnsubscribeOnFuelRanOut(fuel_ran_out_token_);
  }
  if (auto* trajectory = context_.GetCurrentAimTrajectory()) trajectory->Show();
  if (context_.SkinEffects) {
    // The side chosen on entry is not remembered, so both effects are stopped.
    context_.SkinEffects->StopEffects(DustLeftEffect);
    context_.SkinEffects->StopEffects(DustRightEffect);
  }
  context_.SoundPlayer->StopMovementSound();
  context_.TapticPlayer->StopRepeating("tank_move");
  context_.VehicleEvents->FinishMove();
  // Cleared after FinishMove, so its listeners still find the move marked as active. The base's
  // exit follows at once, which keeps the two flags together.
  if (context_.MoveActive != nullptr) *context_.MoveActive = false;
  SequencerState::OnExit();
}

// The state lasts no longer than its own entry: it starts the stop animation, brakes and closes,
// and the links set in Build decide what follows.
void BrakeState::OnEnter() {
  SequencerState::OnEnter();
  auto& motion = *context_.MotionController.Get();
  context_.TankSkin->PlayStopAnimation(motion.MovementDirection());
  motion.Brake();
  CloseState();
}

void ShootState::OnEnter() {
  SequencerState::OnEnter();
  auto& controller = *context_.TankController.Get();
  const BaseWeaponsInventory& inventory = *controller.WeaponsInventory();
  const auto& selected = inventory.SelectedInventoryWeapon();
  const auto& weaponTemplate = inventory.SelectedWeaponTemplate();
  // Both are checked before anything is read through them; the template is needed for the spawn
  // point and the selected weapon for the shot's id and bonus.
  if (!selected || !weaponTemplate) throw VehicleException("No weapon selected to shoot");

  // The whole position is fetched, but only x and y go into the shot.
  engine::Vector3 spawn;
  switch (weaponTemplate->SpawnPointType()) {
    case weapons::WeaponSpawnPointType::TankGun: spawn = controller.WeaponSpawnAnchor().GetPosition(); break;
    case weapons::WeaponSpawnPointType::TankCenter: spawn = controller.GetTransform().GetPosition(); break;
    default:
      throw weapons::WeaponException("Invalid weapon spawn point type: " +
                                     SpawnPointTypeName(weaponTemplate->SpawnPointType()));
  }
  auto shot = std::make_shared<weapons::ShotData>(
      controller.AsShooter(), selected->ConfigId(), inventory.SelectedWeaponLevel(), selected->Data()->WeaponBonus,
      context_.Data->BaseDamage, inventory.SelectedWeaponDamageMultiplier(), context_.Data->DamageMultiplier(), false);
  // The first iteration is added before StartShot, so whoever receives the shot finds a weapon, a
  // position and an aim vector in it.
  shot->AddIteration(std::make_shared<weapons::ShotIterationData>(
      weaponTemplate, engine::Vector2{spawn.x, spawn.y}, controller.AimVector(),
      weapons::ShotIterationData::FirstIterationNumber, weapons::ShotIterationData::FirstCameraPriority));
  // The state closes as soon as this call returns and does not track the shot any further.
  context_.LevelFlowEvents->StartShot(shot);
  CloseState();
}

void PushVehicleState::OnEnter() {
  SequencerState::OnEnter();
  // Adjustment stays off during the push and is allowed again in the landing callback, once the
  // tank has its new spline position.
  context_.MotionController->SetIsAdjustmentAllowed(false);
  context_.PushController->Push([this] {
    // A push may finish after the state has been left, for instance when the flow was stopped; the
    // late callback then changes nothing.
    if (!IsActive()) return;
    auto& motion = *context_.MotionController.Get();
    // The spline position is set first, so the landing below is reported with the world position
    // read after it.
    motion.SetNearestSplinePosition();
    motion.SetIsAdjustmentAllowed(true);
    context_.TerrainEvents->ProcessObjectLanding(motion.WorldPosition(), motion.TerrainSmoothSettings());
    CloseState();
  });
}

void PushVehicleState::OnExit() {
  context_.TankSkin->Bounce();
  // The push can leave the tank at another place and slope, so the aim is corrected before the
  // next state begins.
  if (auto* handler = context_.GetCurrentAimHandler()) handler->CorrectAim();
  SequencerState::OnExit();
}

void DeathState::OnEnter() {
  SequencerState::OnEnter();
  // The controller owns the delayed call, which leaves a pause between the death and the
  // explosion.
  const auto owner = context_.TankController.Lock();
  explosion_call_ = foundation::DOVirtualWrapper::DelayedCall(owner, DeathConfigOf(context_).deadTankExplosionDelay,
                                                              [this] { Die(); });
}

void DeathState::OnExit() {
  // Leaving the state cancels whichever delayed call is still pending. The first one captures this
  // state, so it must not outlive it.
  explosion_call_.Kill();
  complete_call_.Kill();
  SequencerState::OnExit();
}

// Replaces the tank with its explosion and arranges the end of the death without completing it
// here: that is left to the grave or to a second delayed call. The locked controller pointer keeps
// the controller alive through all the event calls below.
void DeathState::Die() {
  auto controller = context_.TankController.Lock();
  if (!controller) return;
  const VehicleDeathConfig& config = DeathConfigOf(context_);
  context_.TankSkin->SetVisible(false);
  if (auto* pointer = controller->PointerController()) pointer->Disable();
  context_.SoundPlayer->PlayExplosionSound();
  context_.TapticPlayer->Play("tank_explosion");

  if (context_.ExplosionTemplate) {
    engine::Transform* root = context_.Data->CommonData ? context_.Data->CommonData->LevelRoot : nullptr;
    auto object = engine::Instantiate(*context_.ExplosionTemplate, root);
    const engine::Vector3 at = controller->GetTransform().GetPosition();
    // The offset moves x and y and keeps the tank's z: a tank at (10, 4, 2) with offset (0, 1)
    // puts the object at (10, 5, 2).
    object->GetTransform().SetPosition({at.x + config.ExplosionOffset.x, at.y + config.ExplosionOffset.y, at.z});
    engine::Handle<engine::GameObject> handle(object);
    // Goes through a handle and tests it, so an object that was already destroyed by another route
    // is left alone.
    auto destroy = [handle] {
      if (auto* done = handle.Get(); done && !done->IsDestroyed()) engine::Destroy(*done);
    };
    terrain::Explosion* explosion = nullptr;
    if (auto wrapper = object->GetComponent<ExplosionController>(); wrapper && wrapper->Explosion()) {
      // The wrapper puts its explosion at the tank plus the offset, at z 0.
      explosion = wrapper->Explosion();
      wrapper->Initialize({at.x, at.y}, config.ExplosionOffset, destroy);
    } else {
      // Without the wrapper the position set above is the final one. The explosion is looked for
      // on the object itself first and then among its children.
      auto bare = object->GetComponent<terrain::Explosion>();
      if (!bare) bare = object->GetComponentInChildren<terrain::Explosion>();
      explosion = bare.get();
      if (explosion) explosion->Initialize(terrain::ExplosionData{}, destroy);
    }
    if (explosion) {
      context_.TerrainEvents->CreateExplosion(*explosion);
      context_.TerrainEvents->ExcludeExplosion(*explosion);
      // The ground blast is done once the hub returns; nothing else holds the object.
      explosion->PrepareToDestroy();
    } else {
      engine::LogWarning("Vehicle death explosion template has no Explosion");
      // With no explosion to run the destroy callback, the object would stay in the scene, so it
      // is removed at once.
      engine::Destroy(*object);
    }
  }

  if (config.hasGrave && HasGraveListener(*context_.VehicleEvents)) {
    // The grave completes the death when its fatality animation has finished.
    context_.VehicleEvents->RequestVehicleGrave(terrain::TankGraveData(config, *controller));
  } else {
    // Nobody would ever complete the death: finish it here rather than leave the flow waiting.
    if (config.hasGrave) engine::LogWarning("Vehicle death has no grave module: completing without a grave");
    // The delayed call carries a handle and not the controller pointer, so a controller that goes
    // away during the delay is skipped.
    engine::Handle<VehicleController> handle = context_.TankController;
    complete_call_ = foundation::DOVirtualWrapper::DelayedCall(controller, config.beforeCompleteDelay, [handle] {
      if (auto* done = handle.Get()) done->CompleteVehicleDeath();
    });
  }
  if (context_.FeedbackEvents) context_.FeedbackEvents->RequestCameraShake(1.0f);
  controller->SetIsControlsEnabled(false);
}

// ---------------------------------------------------------------- flow

TankFlow::TankFlow(const std::string& tankId) : sequencer_("Tank - " + tankId) {}

// Lists what the states use without a test. SkinEffects and MoveActive are not in it, because the
// states check them for null and work without them.
bool TankFlow::HasDependencies() const {
  const auto& c = Context;
  return c.TankSkin && c.TankController && c.Data && c.VehicleEvents && c.MotionController && c.PushController &&
         c.FuelController && c.ExplosionTemplate && c.SoundPlayer && c.TapticPlayer && c.IsDead && c.ColorScheme &&
         c.TerrainEvents && c.LevelFlowEvents && c.FeedbackEvents && c.GetCurrentAimHandler &&
         c.GetCurrentAimTrajectory;
}

// Runs once per flow. A call that throws for a missing dependency leaves nothing built, so it can
// be repeated after Context has been completed.
void TankFlow::Build() {
  if (is_ready_) throw VehicleFlowException("Tank Flow has already built");
  if (!HasDependencies()) throw VehicleFlowException("Dependencies not set for tank flow builder");

  auto idle = std::make_shared<IdleState>(Context);
  auto push = std::make_shared<PushVehicleState>(Context);
  move_state_ = std::make_shared<MoveState>(Context);
  // A bare pointer for the comparison in ExecuteTransition; move_state_ is what keeps the state
  // alive.
  move_ = move_state_.get();
  auto brake = std::make_shared<BrakeState>(Context);
  auto shoot = std::make_shared<ShootState>(Context);
  auto death = std::make_shared<DeathState>(Context);
  sequencer_.RegisterState(idle, kIdleState);
  sequencer_.RegisterState(push, kPushState);
  sequencer_.RegisterState(move_state_, kMoveState);
  sequencer_.RegisterState(brake, kBrakeState);
  sequencer_.RegisterState(shoot, kShootState);
  sequencer_.RegisterState(death, kDeathState);

  // IsDead is asked each time the link is tested, not once here, so a tank that dies during a
  // push, a brake or a shot no longer returns to idle.
  const foundation::Predicates alive{[isDead = Context.IsDead] { return !isDead(); }};
  // Idle has no link without an alias, so it is left only on request.
  idle->GoesTo(move_state_, std::string(VehicleFlowAliases::ToMove))
      .GoesTo(shoot, std::string(VehicleFlowAliases::ToShoot))
      .GoesTo(push, std::string(VehicleFlowAliases::ToPush))
      .GoesTo(death, std::string(VehicleFlowAliases::ToDeath));
  // Death carries no condition and stands after the guarded idle link as the way out for a dead
  // tank. Brake and shoot end in the same pair.
  push->GoesTo(idle, alive).GoesTo(death);
  // There is no link to shoot: a moving tank has to brake first, and the brake state offers the
  // shot. Death gets no links at all and is final.
  move_state_->GoesTo(brake, std::string(VehicleFlowAliases::ToBrake))
      .GoesTo(death, std::string(VehicleFlowAliases::ToDeath));
  brake->GoesTo(idle, alive)
      .GoesTo(move_state_, std::string(VehicleFlowAliases::ToMove))
      .GoesTo(shoot, std::string(VehicleFlowAliases::ToShoot))
      .GoesTo(death);
  shoot->GoesTo(idle, alive).GoesTo(death);

  // Raised before Run, so a transition requested while idle is being entered is not refused as not
  // ready.
  is_ready_ = true;
  sequencer_.SetEntryState(idle);
  sequencer_.Run();
}

void TankFlow::ExecuteTransition(std::string_view alias) {
  if (!is_ready_) throw VehicleFlowException("Tank Flow not ready");
  // The flow makes no any-state transitions, only the move state brakes and it has no way to move:
  // a side's teammates are told to stop (resting) or to move (driving) on every frame, and the
  // search would find nothing.
  const bool moving = sequencer_.GetCurrentState().get() == move_;
  // Reads as two cases: a brake request is dropped unless the tank moves, and a move request is
  // dropped if it already does. In idle, ToBrake returns here and ToMove goes on; ToShoot reaches
  // the sequencer in either case.
  if (alias == VehicleFlowAliases::ToBrake ? !moving : alias == VehicleFlowAliases::ToMove && moving) return;
  sequencer_.ExecuteTransition(alias);
}

// False before Build too, when there is no move state yet.
bool TankFlow::IsMoving() const { return move_state_ && move_state_->IsActive(); }

void TankFlow::Deinitialize() {
  // A flow that was never built has nothing running to stop.
  if (is_ready_) sequencer_.Stop();
}

const std::string& TankFlow::CurrentStateAlias() const {
  // The result is a reference, so the answer for no current state needs a string that outlives the
  // call.
  static const std::string none;
  const auto& current = sequencer_.GetCurrentState();
  return current ? current->GetStateAlias() : none;
}

}  // namespace quillmoor::vehicles
