/*
 * Runs a fort, a vehicle whose turrets fire in a staggered salvo and drop away as its health
 * falls. FortFlow wires the idle, shoot, turret-death and death states; they reach the
 * FortController through the shared flow context, and the controller drives the flow by transition
 * alias. Damage only changes health, tint and the damage animation; when a shot completes,
 * OnShotCompleted turns the health lost into a turret count and the turret-death state then calls
 * KillTurret that many times. The flow needs its Context filled before Build, and Build before a
 * transition. The planner and behaviour at the end play the AI's turn from where the fort stands.
 */
#include "battle/vehicles/special/fort.h"

#include "battle/vehicles/ai/ai_exceptions.h"
#include "battle/vehicles/special/fort_motion_controller.h"
#include "battle/vehicles/special/kamikadze.h"

#include <algorithm>
#include <cmath>

#include "battle/level/feedback_events.h"
#include "battle/level/level_flow_events.h"
#include "battle/terrain/terrain_spline.h"
#include "battle/vehicles/ai/ai_configs.h"
#include "battle/vehicles/controller/vehicle_controller_fields.h"
#include "battle/vehicles/data/vehicle_events.h"
#include "battle/vehicles/data/vehicle_exceptions.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/parts/vehicle_pointer_controller.h"
#include "battle/vehicles/skin/vehicle_skin.h"
#include "contracts/device/game_service_interfaces.h"
#include "device/sound/sound_config.h"
#include "battle/weapons/core/shot_data.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/core/weapon_exceptions.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "foundation/effects/collision_reporters.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"

namespace quillmoor::vehicles {

namespace {
// Null when the handle is empty or the vehicle is not a fort. FortShootState treats that as an
// error, while the two death states do nothing.
FortController* Fort(const VehicleFlowContext& context) {
  return dynamic_cast<FortController*>(context.TankController.Get());
}
// The owner's address serves as the tween id, so one Kill reaches the delayed calls made under
// that owner. Set and kill must start from the same pointer type: with multiple inheritance, a
// base pointer to the same object can hold a different address.
engine::TweenId IdOf(const void* owner) { return engine::TweenId(owner); }
}  // namespace

// --- states ---

FortShootState::~FortShootState() = default;

// Builds one shot for each standing turret. Position, aim and weapon values are read here, on
// entry, so a delayed shot flies as it was aimed at the start, whatever the turret does in the
// meantime.
void FortShootState::OnEnter() {
  SequencerState::OnEnter();
  FortController* fort = Fort(context_);
  const BaseWeaponsInventory* inventory = fort ? fort->WeaponsInventory() : nullptr;
  const auto selected = inventory ? inventory->SelectedInventoryWeapon() : nullptr;
  const auto weaponTemplate = inventory ? inventory->SelectedWeaponTemplate() : nullptr;
  // A missing fort leaves the inventory null and so both of these null, which means this check
  // also guards the uses of fort and inventory below.
  if (!selected || !weaponTemplate) throw VehicleException("No weapon selected to shoot");
  int index = 0;
  for (engine::Transform* turret : fort->ActiveTurrets()) {
    engine::Vector3 spawn;
    switch (weaponTemplate->SpawnPointType()) {
      case weapons::WeaponSpawnPointType::TankGun: {
        engine::Transform* gun = turret->Find("Gun");
        // A turret without a child named "Gun" fires from its own position.
        spawn = (gun != nullptr ? gun : turret)->GetPosition();
        break;
      }
      case weapons::WeaponSpawnPointType::TankCenter: spawn = turret->GetPosition(); break;
      default:
        throw weapons::WeaponException("Invalid weapon spawn point type: " +
                                       std::to_string(static_cast<int>(weaponTemplate->SpawnPointType())));
    }
    auto shot = std::make_shared<weapons::ShotData>(fort->AsShooter(), selected->ConfigId(),
                                                    inventory->SelectedWeaponLevel(), selected->Data()->WeaponBonus,
                                                    context_.Data->BaseDamage, inventory->SelectedWeaponDamageMultiplier(),
                                                    context_.Data->DamageMultiplier(), true);
    shot->AddIteration(std::make_shared<weapons::ShotIterationData>(weaponTemplate, engine::Vector2{spawn.x, spawn.y},
                                                                    fort->AimVector(), FirstShotIteration,
                                                                    weapons::ShotIterationData::FirstCameraPriority));
    level::ILevelFlowEvents* events = context_.LevelFlowEvents;
    // The delayed call may run after the vehicle is gone, so it holds a handle and looks the
    // vehicle up again when it fires.
    auto handle = engine::Handle<VehicleController>(context_.TankController);
    const auto start = [events, shot, handle] {
      // A fort that died mid-salvo fires no more.
      const VehicleController* owner = handle.Get();
      if (owner != nullptr && !owner->IsDead()) events->StartShot(shot);
    };
    // The first shot starts within this call and the others follow one interval apart: with three
    // turrets they go at 0, 1 and 2 times ShotsInterval.
    if (index == 0) {
      start();
    } else {
      // Filed under the fort, not under this state. The state closes right after the loop, so the
      // rest of the salvo has to outlast it; FortController::Deinitialize cancels what is still
      // waiting.
      engine::Tweens::DelayedCall(index * ShotsInterval, start, false).SetId(IdOf(fort));
    }
    ++index;
  }
  // Comes while later shots may still be pending, so having left this state does not mean the
  // salvo is over.
  CloseState();
}

// Takes down as many turrets as the last OnShotCompleted counted. KillTurret shortens the list of
// standing turrets but leaves DeadTurretsCount alone, so the loop's limit holds while the first
// kill runs inside it.
void FortTurretDeathState::OnEnter() {
  SequencerState::OnEnter();
  FortController* fort = Fort(context_);
  if (fort == nullptr) return;
  for (int i = 0; i < fort->DeadTurretsCount(); ++i) {
    if (context_.SoundPlayer) context_.SoundPlayer->PlayExplosionSound();
    if (context_.TapticPlayer) context_.TapticPlayer->Play("tank_explosion");
    engine::Handle<VehicleController> handle(context_.TankController);
    const auto kill = [handle] {
      if (auto* owner = dynamic_cast<FortController*>(handle.Get())) owner->KillTurret();
    };
    if (i == 0) {
      kill();
    } else {
      // Under the state's own id, apart from the salvo's, so that OnExit reaches the pending kills
      // and leaves the fort's delayed shots alone.
      engine::Tweens::DelayedCall(i * KillsInterval, kill, false).SetId(IdOf(this));
    }
  }
  if (context_.FeedbackEvents) context_.FeedbackEvents->RequestCameraShake(1.0f);
}

void FortTurretDeathState::OnExit() {
  engine::Tweens::Kill(IdOf(this), true);
  SequencerState::OnExit();
}

// Plays the death as a chain: camera zoom, fatality animation, then the report that the vehicle's
// death is complete. Pointer and controls go off first, so the player cannot steer a dying fort.
void FortDeathState::OnEnter() {
  SequencerState::OnEnter();
  FortController* fort = Fort(context_);
  if (fort == nullptr) return;
  if (auto* pointer = fort->PointerController()) pointer->Disable();
  fort->SetIsControlsEnabled(false);
  // Stands in when there is no skin or the skin has no death config. It lives on the stack, so the
  // delays are read out as plain numbers before the lambdas are made; a lambda must not capture
  // config.
  const VehicleDeathConfig defaults;
  const VehicleDeathConfig* config = context_.TankSkin ? context_.TankSkin->DeathConfig() : nullptr;
  if (config == nullptr) config = &defaults;
  const double zoomAt = config->deadTankExplosionDelay + config->fatalityCameraZoomDelayAfterExplosion;
  // Counted from the zoom, not from the explosion. With an explosion delay of 1, a zoom delay of
  // 0.5 and a fatality delay of 2, the zoom comes at 1.5 and the animation at 3.5.
  const double fatalityAt = zoomAt + config->fatalityAnimationStartDelayAfterExplosion;
  const double beforeComplete = config->beforeCompleteDelay;
  level::IFeedbackEvents* feedback = context_.FeedbackEvents;
  IVehicleEvents* events = context_.VehicleEvents;
  engine::Handle<VehicleController> handle(context_.TankController);
  engine::Tweens::DelayedCall(zoomAt, [feedback] { if (feedback) feedback->RequestCameraFatalityZoom(); }, false)
      .SetId(IdOf(this));
  engine::Tweens::DelayedCall(
      fatalityAt,
      [this, handle, events, beforeComplete] {
        auto* owner = dynamic_cast<FortController*>(handle.Get());
        if (owner == nullptr) return;
        // The last delay starts only once the animation reports its end, as its length is not
        // known here. A skin without that animation reports at once, so the chain still reaches
        // CompleteVehicleDeath.
        owner->PlayFatalityAnimation([this, handle, events, beforeComplete] {
          engine::Tweens::DelayedCall(
              beforeComplete,
              [handle, events] {
                if (VehicleController* dead = handle.Get(); dead != nullptr && events != nullptr)
                  events->CompleteVehicleDeath(*dead);
              },
              false)
              .SetId(IdOf(this));
        });
      },
      false)
      .SetId(IdOf(this));
}

void FortDeathState::OnExit() {
  engine::Tweens::Kill(IdOf(this));
  SequencerState::OnExit();
}

// --- flow ---

FortFlow::FortFlow(const std::string& vehicleId) : sequencer_("Fort - " + vehicleId) {}

// Can succeed once per flow: is_ready_ is not cleared again, not even by Deinitialize. The
// dependency check comes before the states are made, so a failed Build registers nothing and may
// be tried again after Context is filled.
void FortFlow::Build() {
  if (is_ready_) throw VehicleFlowException("Fort Flow has already built");
  const auto& c = Context;
  if (!(c.TankSkin && c.TankController && c.Data && c.VehicleEvents && c.ExplosionTemplate && c.SoundPlayer &&
        c.TapticPlayer && c.TerrainEvents && c.LevelFlowEvents && c.FeedbackEvents))
    throw VehicleFlowException("Dependencies not set for fort flow builder");
  auto idle = std::make_shared<IdleState>(Context);
  auto death = std::make_shared<FortDeathState>(Context);
  auto turretDeath = std::make_shared<FortTurretDeathState>(Context);
  auto shoot = std::make_shared<FortShootState>(Context);
  sequencer_.RegisterState(idle, "idle_state");
  sequencer_.RegisterState(death, "death_state");
  sequencer_.RegisterState(turretDeath, "turret_death_state");
  sequencer_.RegisterState(shoot, "shoot_state");
  idle->GoesTo(turretDeath, "to_turrets_death")
      .GoesTo(shoot, std::string(VehicleFlowAliases::ToShoot))
      // A fort killed outside a shot (a zone, a booster) dies from idle too.
      .GoesTo(death, std::string(VehicleFlowAliases::ToDeath));
  // Shooting leads to idle alone; both kinds of death start from idle or from turretDeath. The
  // edge from turretDeath to itself lets another shot's losses arrive while turrets are still
  // falling.
  shoot->GoesTo(idle, "to_idle");
  turretDeath->GoesTo(idle, "to_idle")
      .GoesTo(death, std::string(VehicleFlowAliases::ToDeath))
      .GoesTo(shoot, std::string(VehicleFlowAliases::ToShoot))
      .GoesTo(turretDeath, "to_turrets_death");
  // Set before Run, so a transition requested while the entry state is being entered gets past the
  // check in ExecuteTransition.
  is_ready_ = true;
  sequencer_.SetEntryState(idle);
  sequencer_.Run();
}

void FortFlow::ExecuteTransition(std::string_view alias) {
  if (!is_ready_) throw VehicleFlowException("Fort Flow not ready");
  sequencer_.ExecuteTransition(alias);
}

// Does nothing for a flow that was never built, so it can be called after a failed Build.
void FortFlow::Deinitialize() {
  if (is_ready_) sequencer_.Stop();
}

// The static empty string gives the returned reference something lasting to point at while no
// state is current.
const std::string& FortFlow::CurrentStateAlias() const {
  static const std::string none;
  const auto& current = sequencer_.GetCurrentState();
  return current ? current->GetStateAlias() : none;
}

// --- controller ---

void FortController::Describe(engine::ComponentType<FortController>& type) {
  DescribeVehicleControllerFields(type);
  type.Field("turrets", &FortController::turrets)
      .Field("fatalityAnimationName", &FortController::fatalityAnimationName)
      .Field("damageAnimationName", &FortController::damageAnimationName)
      .Field("destroyingSound", &FortController::destroyingSound)
      .Field("damagedTint", &FortController::damagedTint);
}

std::unique_ptr<IVehicleFlow> FortController::CreateFlow() {
  // Context is set before the flow is handed out, because Build refuses to run without it.
  auto flow = std::make_unique<FortFlow>(VehicleId());
  flow->Context = MakeFlowContext();
  return flow;
}

void FortController::Initialize() {
  VehicleController::Initialize();
  // A shell striking a turret hurts the fort.
  const auto self = std::dynamic_pointer_cast<engine::Component>(shared_from_this());
  // Covers the whole authored list, as this does not depend on which turrets InitializeTurrets
  // keeps. Empty handles and turrets without a reporter are passed over.
  for (const auto& handle : turrets)
    if (engine::Transform* turret = handle.Get())
      if (auto reporter = turret->GetGameObject().GetComponent<foundation::CollisionReporter2D>())
        reporter->SetTarget(self);
  // These resets must come before ResumeDamageAnimation, which seeks to damage_time_: a fort
  // initialized a second time would otherwise open with its old damage showing.
  damage_progress_ = 0.0f;
  lost_share_ = 0.0f;
  damage_time_ = 0.0f;
  // The damage animation waits at its start until the fort is hurt.
  ResumeDamageAnimation();
  // The callback holds a bare this, so the subscription must not outlive the fort; Deinitialize
  // ends it through the token, where 0 means not subscribed.
  if (level::ILevelFlowEvents* events = InitializationData().LevelFlowEvents)
    shoot_completed_token_ = events->SubscribeOnShootCompleted([this] { OnShotCompleted(); });
}

void FortController::Deinitialize() {
  if (level::ILevelFlowEvents* events = InitializationData().LevelFlowEvents; events && shoot_completed_token_ != 0)
    events->UnsubscribeOnShootCompleted(shoot_completed_token_);
  shoot_completed_token_ = 0;
  // Cancels the salvo shots that FortShootState filed under this fort.
  engine::Tweens::Kill(IdOf(this));
  VehicleController::Deinitialize();
}

// Keeps the first turretsCount authored turrets and switches off the rest. The count is clamped to
// the list: with three authored, a request for 5 gives 3 and a request for -1 gives 0.
void FortController::InitializeTurrets(int turretsCount) {
  active_.clear();
  const int count = std::max(0, std::min(turretsCount, static_cast<int>(turrets.size())));
  for (int i = 0; i < static_cast<int>(turrets.size()); ++i) {
    engine::Transform* turret = turrets[static_cast<std::size_t>(i)].Get();
    // An empty handle still uses up its place. For the list A, empty, C and a count of 2, only A
    // stays and C is switched off, which is why the total below comes from active_ and not from
    // count.
    if (turret == nullptr) continue;
    if (i < count) {
      active_.push_back(turret);
    } else {
      turret->GetGameObject().SetActive(false);
    }
  }
  total_ = current_ = static_cast<int>(active_.size());
  dead_ = 0;
}

// Removes from the back, so turrets fall in reverse authored order and the first one goes last.
// The object is only deactivated, so the returned pointer can still be used. The counters belong
// to OnShotCompleted and are not touched here.
engine::Transform* FortController::KillTurret() {
  // More kills than turrets (health rose between shots): nothing left to lose.
  if (active_.empty()) return nullptr;
  engine::Transform* turret = active_.back();
  active_.pop_back();
  turret->GetGameObject().SetActive(false);
  return turret;
}

// Fallen turrets are left out, so the result changes with each kill and should be asked for anew
// rather than kept.
std::vector<engine::Collider2D*> FortController::Colliders() const {
  std::vector<engine::Collider2D*> colliders = VehicleController::Colliders();
  for (engine::Transform* turret : active_)
    if (auto collider = turret->GetGameObject().GetComponent<engine::Collider2D>()) colliders.push_back(collider.get());
  return colliders;
}

// Compares the turrets the health still pays for with the number at the last count. It does not
// ask whose shot ended; one that cost the fort no turret gives 0 and starts no transition. A dead
// fort is left to the death state.
void FortController::OnShotCompleted() {
  if (IsDead() || total_ == 0) return;
  const float fraction = MaxHealthPoints() > 0 ? static_cast<float>(CurrentHealthPoints()) /
                                                     static_cast<float>(MaxHealthPoints())
                                               : 0.0f;
  // Rounds up, so a living fort keeps at least one turret. Of 4 turrets at 55 of 100 health, 2.2
  // becomes 3 and one falls; at 50 of 100 exactly 2 remain.
  const int remaining = static_cast<int>(std::ceil(static_cast<float>(total_) * std::max(0.0f, fraction)));
  dead_ = current_ - remaining;
  current_ = remaining;
  if (dead_ >= 1 && Flow() != nullptr) Flow()->ExecuteTransition("to_turrets_death");
}

std::shared_ptr<engine::SkeletonAnimation> FortController::Skeleton() const {
  engine::GameObject* skin = SkinObject();
  return skin != nullptr ? skin->GetComponent<engine::SkeletonAnimation>() : nullptr;
}

void FortController::ProcessDamage(float damage) {
  // The base call goes first, because the health read below must already include this hit.
  VehicleController::ProcessDamage(damage);
  damage_progress_ = MaxHealthPoints() > 0 ? static_cast<float>(CurrentHealthPoints()) /
                                                 static_cast<float>(MaxHealthPoints())
                                           : 0.0f;
  // Sets how far the damage animation may run; CustomUpdate moves it there over the next frames.
  // At 30 of 120 health the progress is 0.25 and the lost share 0.75.
  lost_share_ = 1.0f - std::clamp(damage_progress_, 0.0f, 1.0f);
  // The body darkens as the fort loses health: white at full health, damagedTint at none.
  auto skeleton = Skeleton();
  // A skin without a "body" slot goes without the tint. The shares above are already stored by
  // then, so the damage animation works regardless.
  if (!skeleton || !skeleton->GetSkeletonData() || skeleton->GetSkeletonData()->FindSlotIndex("body") < 0) return;
  const float t = lost_share_;
  // Blends each channel from 1 towards damagedTint. With a red of 0.4 and half the health lost,
  // red becomes 1 + (0.4 - 1) * 0.5 = 0.7. Alpha stays at 1.
  skeleton->SetSlotTint("body", {1.0f + (damagedTint.r - 1.0f) * t, 1.0f + (damagedTint.g - 1.0f) * t,
                                 1.0f + (damagedTint.b - 1.0f) * t, 1.0f});
}

// The speed equals the distance left to the target time, so the animation slows as it nears it and
// stops there. With half the health lost, a length of 2 and a time of 0.4, the target is 1 and the
// speed 0.6. Past the target the result is 0, so it never runs backwards.
float FortController::DamageAnimationTimeScale(float lostShare, float animationLength, float animationTime) {
  return std::max(0.0f, std::clamp(lostShare, 0.0f, 1.0f) * animationLength - animationTime);
}

void FortController::ResumeDamageAnimation() {
  auto skeleton = Skeleton();
  if (!skeleton || !skeleton->GetSkeletonData() ||
      skeleton->GetSkeletonData()->FindAnimation(damageAnimationName) == nullptr)
    return;
  // Starts frozen; the next CustomUpdate sets the speed that fits the lost share.
  skeleton->SetAnimation(DamageTrack, damageAnimationName, false).timeScale = 0.0f;
  // Setting an animation starts it afresh, so the time reached before has to be put back or the
  // damage would play again from the beginning.
  skeleton->SetTrackTime(DamageTrack, damage_time_);
}

void FortController::CustomUpdate(float deltaTime) {
  VehicleController::CustomUpdate(deltaTime);
  auto skeleton = Skeleton();
  engine::TrackEntry* entry = skeleton ? skeleton->GetCurrent(DamageTrack) : nullptr;
  // Once a fatality has begun the track is left alone. Without this, the finished fatality
  // animation would count as over below and the damage pose would take its place.
  if (entry == nullptr || entry->animation == nullptr || fatalities_ > 0) return;
  if (entry->GetAnimationName() != damageAnimationName) {
    // The body's other animations (a shot) share the one track: once they are over, the damage
    // shown so far comes back.
    if (entry->IsComplete() || entry->loop) ResumeDamageAnimation();
    // Returns before damage_time_ is written, so another animation's time never replaces the
    // damage time to come back to.
    return;
  }
  damage_time_ = entry->GetAnimationTime();
  entry->timeScale = DamageAnimationTimeScale(lost_share_, entry->GetAnimationEnd() - entry->GetAnimationStart(),
                                              damage_time_);
}

void FortController::UpdateFacing() {
  VehicleController::UpdateFacing();
  TurnTurrets(AimVector());
}

void FortController::TurnTurrets(engine::Vector2 aimVector) {
  // A zero vector has no direction. atan2 would answer 0 and swing the guns to that angle, so they
  // keep the one they have.
  if (aimVector.x == 0.0f && aimVector.y == 0.0f) return;
  // Radians to degrees: an aim of (0, 1) gives 90 and (-1, 0) gives 180.
  const float degrees = std::atan2(aimVector.y, aimVector.x) * 57.2957795f;
  for (engine::Transform* turret : active_)
    if (engine::Transform* gun = turret->Find("Gun")) gun->SetRotation(degrees);
}

// Plays sound, effects and then the animation, and reports through onComplete when the animation
// ends. The authored destroyingSound replaces the common explosion sound; the latter plays when no
// sound is authored or there is no sound manager.
void FortController::PlayFatalityAnimation(std::function<void()> onComplete) {
  ++fatalities_;
  device::ISoundManager* sounds = InitializationData().SoundManager;
  if (sounds != nullptr && !destroyingSound.empty()) {
    try {
      sounds->Play(device::SoundConfig::Load(destroyingSound), {}, VehicleId());
    } catch (const std::exception& error) {
      // The death goes on without its sound.
      engine::LogException(error, "FortController.PlayFatalityAnimation");
    }
  } else if (soundPlayer) {
    soundPlayer->PlayExplosionSound();
  }
  if (auto* skin = SkinObject() != nullptr ? SkinObject()->GetComponent<VehicleSkinBase>().get() : nullptr)
    skin->SpawnEffects(std::string(DestroyEffectId));
  auto skeleton = Skeleton();
  const bool authored = skeleton && skeleton->GetSkeletonData() &&
                        skeleton->GetSkeletonData()->FindAnimation(fatalityAnimationName) != nullptr;
  if (!authored) {
    // A skin without the animation completes at once: the death must still end.
    if (onComplete) onComplete();
    return;
  }
  engine::TrackEntry& entry = skeleton->SetAnimation(0, fatalityAnimationName, false);
  skeleton->AddOnEntryComplete(entry.id, [onComplete](const engine::TrackEntry&) {
    if (onComplete) onComplete();
  });
}

// --- AI ---

engine::Task<> FortAiPlanner::Plan(std::vector<VehicleController*> opponents, engine::CancellationToken token) {
  // Tries the weapons in random order and stops at the first that can hit the target from the
  // fort's present place, leaving that weapon as the chooser's latest pick. The fort does not look
  // for a better position.
  VehicleController* target = SelectTarget(opponents);
  VehicleController* own = parameters_.OwnVehicle.Get();
  if (target == nullptr) throw AiVehicleException("AiPlanner has no opponent to aim at");
  if (own == nullptr || own->WeaponsInventory() == nullptr) throw AiVehicleException("AiPlanner has no weapons inventory");
  chooser_ = std::make_unique<AiWeaponChooser>(*parameters_.aiConfig, *own->WeaponsInventory());
  MakeAimingPlanner(*target);
  chooser_->PrepareWeapons();
  // Where the fort sits: on a slope that is below the ground point at its centre.
  const engine::Vector2 place = own->GetTransform().GetPosition().XY();
  const engine::Vector2 normal = parameters_.TerrainSpline->GetNormalFromDistance(own->SplinePosition());
  // The fort's own place is its move target, so the plan asks for no movement.
  target_move_position_ = own->GetTransform().GetPosition().XY();
  while (chooser_->HasNextRandomWeapons()) {
    auto weapon = chooser_->GetNextRandomWeapon();
    const bool canAim = aiming_->IsAimPossibleFromPosition(place, normal, false);
    // Checked for each weapon, so a cancelled turn ends between two aim tests instead of going
    // through the whole list.
    token.ThrowIfCancellationRequested();
    engine::LogInfo(engine::Format("AiPlanner weapon: {0}. Can aim: {1}",
                                   weapon ? weapon->GetGameObject().GetName() : std::string("none"), canAim));
    if (canAim) co_return;
  }
  engine::LogInfo("FortAiPlanner can`t aim by any weapon.");
  // The loop has used up the list, so it is prepared again and one weapon drawn untested: the fort
  // still has a weapon to act with when none can reach the target.
  chooser_->PrepareWeapons();
  chooser_->GetNextRandomWeapon();
}

// Plans, aims in up to two steps, requests the shot and then hands over to the common behaviour.
// The token and IsActAvailable are checked again after each wait, as the battle may have moved on
// meanwhile.
engine::Task<> FortAiBehaviour::Act(std::vector<VehicleController*> opponentTanks, engine::CancellationToken token) {
  // Holds a reference to this behaviour for as long as the coroutine lives, so members are still
  // there after a wait even if the owner has let go.
  const auto keep = weak_from_this().lock();
  record_ = {};
  auto* fort = dynamic_cast<FortController*>(parameters_.OwnVehicle.Get());
  // With no turret standing there is nothing to shoot with, so the action is finished here and the
  // turn can pass on.
  if (fort != nullptr && fort->ActiveTurrets().empty()) {
    fort->FinishAction();
    co_return;
  }
  co_await planner_.Plan(opponentTanks, token);
  token.ThrowIfCancellationRequested();
  record_.planned = true;
  if (IsActAvailable()) co_await DoIntermediateAiming(token);
  token.ThrowIfCancellationRequested();
  if (IsActAvailable()) co_await Aim(token);
  token.ThrowIfCancellationRequested();
  if (IsActAvailable()) {
    record_.shotRequested = Own().RequestShotOrFinishAction();
    // A refused request ends the turn here, and the common behaviour below is not run.
    if (!record_.shotRequested) co_return;
  }
  co_await VehicleAiBehaviour::Act(std::move(opponentTanks), token);
}

// The strings are the type names the registry knows these components by, separate from the C++
// class names.
void RegisterSpecialVehicleComponents() {
  engine::ComponentRegistry::RegisterOnce<FortController>("FortController");
  engine::ComponentRegistry::RegisterOnce<KamikadzeController>("KamikadzeController");
  engine::ComponentRegistry::RegisterOnce<ShooterCollisionDetector>("ShooterCollisionDetector");
  engine::ComponentRegistry::RegisterOnce<FortMotionController>("FortMotionController");
}

}  // namespace quillmoor::vehicles
