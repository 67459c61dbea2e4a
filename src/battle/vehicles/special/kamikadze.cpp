/*
 * Runs a unit that drives at the nearest living opponent and sets off its selected weapon on
 * itself when it touches an enemy. On its turn the behaviour's Act draws a random amount of fuel,
 * picks a target, drives until one of several stop conditions holds, and reports the action
 * finished. Contact is watched separately: the detector, stepped by the updater, raises an event
 * that leads to the controller's Explode, which starts a shot through the level events. The flow
 * holds the idle, push, move, brake and death states, and must be built before it takes a
 * transition. Settings read from a remote record may be incomplete, and a gap raises an error when
 * the value is asked for.
 */
#include "battle/vehicles/special/kamikadze.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "battle/level/level_flow_events.h"
#include "battle/terrain/terrain_spline.h"
#include "battle/vehicles/ai/ai_configs.h"
#include "battle/vehicles/controller/vehicle_controller_fields.h"
#include "battle/vehicles/data/vehicle_exceptions.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/motion/vehicle_fuel_controller.h"
#include "battle/weapons/core/shot_data.h"
#include "battle/weapons/core/weapon.h"
#include "engine/async/delay.h"
#include "engine/core/content.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "foundation/effects/collision_reporters.h"
#include "foundation/tasks/task_extensions.h"
#include "foundation/updater/updater_service.h"
#include "settings/conventions/settings_exception.h"

namespace quillmoor::vehicles {

// --- remote record ---

namespace {
// A drive that gains less than this along the ground in that long has stalled (as the tanks').
constexpr float kHeadwayDistance = 0.01f;
constexpr double kNoHeadwaySeconds = 1.5;

// Turns an absent setting into an error that names both the parameter and the record. Read accepts
// gaps, so a missing value goes unnoticed until its getter is called.
float Require(const std::optional<float>& value, const std::string& id, const char* name) {
  if (!value) throw settings::ExternalSettingsException("Parameter '" + std::string(name) + "' not set to '" + id + "'");
  return *value;
}
}  // namespace

float ExternalKamikadzeConfig::MinMoveDistance() const { return Require(MinMoveDistanceJson, id, "MinMoveDistance"); }
float ExternalKamikadzeConfig::MaxMoveDistance() const { return Require(MaxMoveDistanceJson, id, "MaxMoveDistance"); }
float ExternalKamikadzeConfig::Speed() const { return Require(SpeedJson, id, "Speed"); }

ExternalKamikadzeConfig ExternalKamikadzeConfig::Read(const nlohmann::json& record, const std::string& id,
                                                      const std::string& source) {
  ExternalKamikadzeConfig config;
  config.id = id;
  if (!record.is_object()) throw engine::ContentError(source, id + " is not an object");
  // An absent key and an explicit null both leave the optional empty. Anything else has to be a
  // number, and it is range-checked as non-negative before it is stored.
  const auto read = [&](const char* name, std::optional<float>& out) {
    auto it = record.find(name);
    if (it == record.end() || it->is_null()) return;
    if (!it->is_number()) throw engine::ContentError(source, id + "." + name + " is not a number");
    engine::CheckRange(it->get<double>(), engine::kNonNegative, source, id + "." + name);
    out = it->get<float>();
  };
  read("MinMoveDistance", config.MinMoveDistanceJson);
  read("MaxMoveDistance", config.MaxMoveDistanceJson);
  read("Speed", config.SpeedJson);
  // The order is compared here when both ends are present; equal ends pass. A record with a
  // minimum of 5 and a maximum of 3 is rejected, while one with just the minimum passes here and
  // fails later, when MaxMoveDistance() is called.
  if (config.MinMoveDistanceJson && config.MaxMoveDistanceJson && *config.MinMoveDistanceJson > *config.MaxMoveDistanceJson)
    throw engine::ContentError(source, engine::Format("{0}.MinMoveDistance {1} is above MaxMoveDistance {2}", id,
                                                      *config.MinMoveDistanceJson, *config.MaxMoveDistanceJson));
  return config;
}

// --- contact detector ---

void ShooterCollisionDetector::Describe(engine::ComponentType<ShooterCollisionDetector>& type) {
  type.Field("shooter", &ShooterCollisionDetector::shooter).Field("onCollided", &ShooterCollisionDetector::onCollided);
}

// The team is copied once, so `shooter` has to be set before this call; with an empty shooter the
// previous team id stays in use. Without an updater nothing is registered, and this object gets no
// fixed updates from here.
void ShooterCollisionDetector::Initialize(std::shared_ptr<foundation::IUpdaterService> updater) {
  collision_results_.clear();
  if (VehicleController* own = shooter.Get()) team_id_ = own->TeamId();
  updater_ = std::move(updater);
  if (updater_) updater_->Register(std::dynamic_pointer_cast<ShooterCollisionDetector>(shared_from_this()));
}

// Switches detection back on, because Explode turns it off and Initialize does not touch the flag.
// An object that is initialised again therefore starts out watching.
void ShooterCollisionDetector::Deinitialize() {
  is_active_ = true;
  collision_results_.clear();
  if (updater_) updater_->Unregister(std::dynamic_pointer_cast<ShooterCollisionDetector>(shared_from_this()));
  updater_.reset();
}

// Gathers the overlaps of each of the shooter's colliders into one list, replacing the old
// contents. A body touching two of those colliders can appear twice, and the returned count
// includes such repeats.
int ShooterCollisionDetector::CheckCollisions(const engine::ContactFilter2D& filter,
                                              std::vector<engine::Collider2D*>& results) const {
  results.clear();
  const VehicleController* own = shooter.Get();
  if (own == nullptr) return 0;
  std::vector<engine::Collider2D*> found;
  for (engine::Collider2D* collider : own->Colliders()) {
    if (collider == nullptr) continue;
    collider->Overlap(filter, found);
    results.insert(results.end(), found.begin(), found.end());
  }
  return static_cast<int>(results.size());
}

void ShooterCollisionDetector::CustomFixedUpdate(float /*fixedDeltaTime*/) {
  if (!is_active_) return;
  CheckCollisions(contactFilter, collision_results_);
  for (engine::Collider2D* collider : collision_results_) {
    auto reporter = collider->GetGameObject().GetComponent<foundation::CollisionReporter2D>();
    const auto* member = reporter ? dynamic_cast<const weapons::ITeamMember*>(reporter->Target()) : nullptr;
    // Ground, scenery and anything else without a team member behind its reporter is passed over,
    // and so are the shooter's own side and the shooter itself.
    if (member == nullptr || member->TeamId() == team_id_) continue;
    // One enemy is enough for a step, so the event fires at most once per call. Returning straight
    // afterwards also matters because a listener may end in Deinitialize, which clears the list
    // being walked. While detection stays on, a lasting contact raises the event again on the next
    // step.
    onCollided.Invoke();
    return;
  }
}

// --- flow ---

KamikadzeFlow::KamikadzeFlow(const std::string& vehicleId) : sequencer_("Kamikadze - " + vehicleId) {}

// Checks the dependencies, registers the states, links them and starts in idle. Context must be
// complete before the call, and a second call throws.
void KamikadzeFlow::Build() {
  if (is_ready_) throw VehicleFlowException("Kamikadze Flow has already built");
  const auto& c = Context;
  if (!(c.TankSkin && c.TankController && c.Data && c.VehicleEvents && c.MotionController && c.PushController &&
        c.FuelController && c.ExplosionTemplate && c.SoundPlayer && c.TapticPlayer && c.IsDead && c.ColorScheme &&
        c.TerrainEvents && c.LevelFlowEvents && c.FeedbackEvents && c.GetCurrentAimHandler && c.GetCurrentAimTrajectory))
    throw VehicleFlowException("Dependencies not set for kamikadze flow builder");
  auto idle = std::make_shared<IdleState>(Context);
  auto push = std::make_shared<PushVehicleState>(Context);
  // Kept as a member, unlike the other states, because IsMoving asks it whether it is active.
  move_state_ = std::make_shared<MoveState>(Context);
  auto brake = std::make_shared<BrakeState>(Context);
  auto death = std::make_shared<DeathState>(Context);
  sequencer_.RegisterState(idle, "idle_state");
  sequencer_.RegisterState(push, "push_state");
  sequencer_.RegisterState(move_state_, "move_state");
  sequencer_.RegisterState(brake, "brake_state");
  sequencer_.RegisterState(death, "death_state");
  const foundation::Predicates alive{[isDead = Context.IsDead] { return !isDead(); }};
  idle->GoesTo(move_state_, std::string(VehicleFlowAliases::ToMove))
      .GoesTo(push, std::string(VehicleFlowAliases::ToPush))
      .GoesTo(death, std::string(VehicleFlowAliases::ToDeath));
  // Push and brake return to idle as long as the vehicle lives. Once isDead() answers true the
  // `alive` predicate fails, and the unconditional link to death, listed after it, remains. Brake
  // can also go back to moving by alias, which lets a new drive begin before the stop has
  // finished.
  push->GoesTo(idle, alive).GoesTo(death);
  move_state_->GoesTo(brake, std::string(VehicleFlowAliases::ToBrake))
      .GoesTo(death, std::string(VehicleFlowAliases::ToDeath));
  brake->GoesTo(idle, alive).GoesTo(move_state_, std::string(VehicleFlowAliases::ToMove)).GoesTo(death);
  // Set before Run, so a transition requested while the entry state is being entered passes the
  // readiness check in ExecuteTransition.
  is_ready_ = true;
  sequencer_.SetEntryState(idle);
  sequencer_.Run();
}

void KamikadzeFlow::ExecuteTransition(std::string_view alias) {
  if (!is_ready_) throw VehicleFlowException("Kamikadze Flow not ready");
  sequencer_.ExecuteTransition(alias);
}

bool KamikadzeFlow::IsMoving() const { return move_state_ && move_state_->IsActive(); }

void KamikadzeFlow::Deinitialize() {
  // The sequencer is stopped only if it was started. The ready flag stays set, so the same flow
  // object cannot be built a second time.
  if (is_ready_) sequencer_.Stop();
}

const std::string& KamikadzeFlow::CurrentStateAlias() const {
  // The function returns a reference, so the answer for "no current state" needs a string that
  // outlives the call.
  static const std::string none;
  const auto& current = sequencer_.GetCurrentState();
  return current ? current->GetStateAlias() : none;
}

// --- controller ---

void KamikadzeController::Describe(engine::ComponentType<KamikadzeController>& type) {
  DescribeVehicleControllerFields(type);
  type.Field("collisionDetector", &KamikadzeController::collisionDetector)
      .Field("minMoveDistance", &KamikadzeController::minMoveDistance, engine::kNonNegative)
      .Field("maxMoveDistance", &KamikadzeController::maxMoveDistance, engine::kNonNegative)
      .Operation("Explode", &KamikadzeController::Explode);
}

// Both getters throw when the record lacks the value. The order is checked again because a config
// need not have come through Read, and SetRandomDistanceFuel uses the two as the ends of a random
// range.
void KamikadzeController::SetExternalConfig(const ExternalKamikadzeConfig& config) {
  minMoveDistance = config.MinMoveDistance();
  maxMoveDistance = config.MaxMoveDistance();
  if (minMoveDistance > maxMoveDistance)
    throw VehicleDataException("Kamikadze " + config.id + ": MinMoveDistance is above MaxMoveDistance");
}

std::unique_ptr<IVehicleFlow> KamikadzeController::CreateFlow() {
  auto flow = std::make_unique<KamikadzeFlow>(VehicleId());
  flow->Context = MakeFlowContext();
  return flow;
}

void KamikadzeController::Initialize() {
  VehicleController::Initialize();
  exploded_ = false;
  if (ShooterCollisionDetector* detector = collisionDetector.Get()) {
    // Filled in before the detector's own Initialize below, which reads the shooter's team. A
    // shooter that was already assigned is kept.
    if (!detector->shooter) detector->shooter = std::dynamic_pointer_cast<VehicleController>(shared_from_this());
    // Without a wired reaction the unit explodes on contact.
    if (detector->onCollided.GetWiredListenerCount() == 0 && explode_listener_ == 0)
      explode_listener_ = detector->onCollided.AddListener([this] { Explode(); });
    detector->Initialize(InitializationData().Updater);
  }
}

void KamikadzeController::Deinitialize() {
  VehicleController::Deinitialize();
  if (ShooterCollisionDetector* detector = collisionDetector.Get()) {
    // Removes just the listener added by Initialize; wired reactions stay. The token is cleared
    // below so that the next Initialize can subscribe again.
    if (explode_listener_ != 0) detector->onCollided.RemoveListener(explode_listener_);
    detector->Deinitialize();
  }
  explode_listener_ = 0;
}

// The drawn value becomes the fuel, and MoveToPosition drives only while fuel is left, so the two
// limits bound how long a drive can last. Equal limits give the same amount each time.
void KamikadzeController::SetRandomDistanceFuel() {
  const float amount = engine::Random::Range(minMoveDistance, maxMoveDistance);
  engine::LogInfo(engine::Format("Kamikadze fuel amount: {0}", amount));
  if (fuelController) fuelController->SetAmount(amount);
}

// Reached from contact, and also callable as a described operation. It takes effect once per
// Initialize: detection goes off first, then later calls stop at the flag.
void KamikadzeController::Explode() {
  if (ShooterCollisionDetector* detector = collisionDetector.Get()) detector->SetIsActive(false);
  if (exploded_) return;
  // Set before the shot starts, so a call that comes back here during StartShot does nothing. It
  // is also set ahead of the weapon check, so an attempt without a weapon uses up the single
  // explosion.
  exploded_ = true;
  BaseWeaponsInventory* inventory = WeaponsInventory();
  const auto& selected = inventory ? inventory->SelectedInventoryWeapon() : nullptr;
  const auto& weaponTemplate = inventory ? inventory->SelectedWeaponTemplate() : nullptr;
  level::ILevelFlowEvents* events = InitializationData().LevelFlowEvents;
  if (!selected || !weaponTemplate || events == nullptr || !Data()) {
    engine::LogWarning("Kamikadze " + VehicleId() + " has no weapon to explode with");
    return;
  }
  const engine::Vector3 position = GetTransform().GetPosition();
  engine::LogInfo(engine::Format("Kamikadze {0} explodes at x {1}", VehicleId(), position.x));
  // The explosion is an ordinary shot with a single iteration, launched from the unit's own
  // position with z dropped. It therefore carries the selected weapon's level, bonus and
  // multiplier together with the vehicle's base damage and multiplier.
  auto shot = std::make_shared<weapons::ShotData>(AsShooter(), selected->ConfigId(), inventory->SelectedWeaponLevel(),
                                                  selected->Data()->WeaponBonus, Data()->BaseDamage,
                                                  inventory->SelectedWeaponDamageMultiplier(), Data()->DamageMultiplier(),
                                                  false);
  shot->AddIteration(std::make_shared<weapons::ShotIterationData>(
      weaponTemplate, engine::Vector2{position.x, position.y}, AimVector(),
      weapons::ShotIterationData::FirstIterationNumber, weapons::ShotIterationData::FirstCameraPriority));
  events->StartShot(shot);
}

// --- behaviour ---

KamikadzeController* KamikadzeAiBehaviour::Unit() const {
  return dynamic_cast<KamikadzeController*>(parameters_.OwnVehicle.Get());
}

bool KamikadzeAiBehaviour::IsActAvailable() const {
  const VehicleController* own = parameters_.OwnVehicle.Get();
  return own != nullptr && own->IsAlive();
}

void KamikadzeAiBehaviour::Deinitialize() { engine::Tweens::Kill(engine::TweenId(static_cast<const void*>(this))); }

// Nearness is measured along the ground's spline, not in a straight line: from 10, an opponent at
// 15 (gap 5) beats one at 4 (gap 6). The unit is also aimed at the choice. The result is a fixed
// point, so an opponent that moves afterwards is not followed; with nobody alive it is empty and
// Act skips the drive.
std::optional<engine::Vector2> KamikadzeAiBehaviour::SelectClosestMovePosition(
    const std::vector<VehicleController*>& opponents) {
  VehicleController* own = parameters_.OwnVehicle.Get();
  if (own == nullptr || parameters_.TerrainSpline == nullptr) return std::nullopt;
  const float ownDistance = own->SplinePosition();
  const VehicleController* chosen = nullptr;
  float best = std::numeric_limits<float>::max();
  // Dead opponents are no target; a tie keeps the earlier one.
  for (const VehicleController* opponent : opponents) {
    if (opponent == nullptr || !opponent->IsAlive()) continue;
    const float gap = std::fabs(opponent->SplinePosition() - ownDistance);
    if (chosen == nullptr || gap < best) {
      chosen = opponent;
      best = gap;
    }
  }
  if (chosen == nullptr) return std::nullopt;
  const engine::Vector2 target = parameters_.TerrainSpline->GetPositionFromDistance(chosen->SplinePosition());
  const engine::Vector2 self = parameters_.TerrainSpline->GetPositionFromDistance(ownDistance);
  own->SetAim(target - self);
  return target;
}

// This is a straight-line distance, and the comparison is strict: with a threshold of 0.5, a gap
// of exactly 0.5 has not arrived yet.
bool KamikadzeAiBehaviour::IsMoveTargetReached(engine::Vector2 target) const {
  const VehicleController* own = parameters_.OwnVehicle.Get();
  return own != nullptr && (own->GetTransform().GetPosition().XY() - target).Magnitude() <
                               parameters_.moveConfigs->moveDistanceThreshold;
}

engine::Task<> KamikadzeAiBehaviour::Act(std::vector<VehicleController*> opponentTanks, engine::CancellationToken token) {
  // Holds the behaviour alive for the whole coroutine, since its members are used again after each
  // wait.
  const auto keep = weak_from_this().lock();
  VehicleController* own = parameters_.OwnVehicle.Get();
  KamikadzeController* unit = Unit();
  if (own == nullptr) co_return;
  start_position_ = own->SplinePosition();
  if (unit != nullptr) unit->SetRandomDistanceFuel();
  // Availability is asked again before each stage because the unit can die during a wait. A dead
  // unit skips the remaining stages but still reaches FinishAction; a cancellation throws past it.
  if (IsActAvailable()) {
    co_await foundation::TaskExtensions::Delay(parameters_.moveConfigs->startDelay, token);
    token.ThrowIfCancellationRequested();
  }
  if (IsActAvailable()) {
    if (const auto target = SelectClosestMovePosition(opponentTanks)) {
      co_await MoveToPosition(*target, token);
      token.ThrowIfCancellationRequested();
    }
  }
  if (IsActAvailable()) {
    co_await foundation::TaskExtensions::Delay(parameters_.moveConfigs->pointStopDelay, token);
    token.ThrowIfCancellationRequested();
  }
  // Net displacement along the spline, not the path length: starting at 12 and ending at 7 gives
  // 5.
  last_distance_passed_ = std::fabs(start_position_ - own->SplinePosition());
  engine::LogInfo(engine::Format("Kamikadze distance passed: {0}", last_distance_passed_));
  own->FinishAction();
}

engine::Task<> KamikadzeAiBehaviour::MoveToPosition(engine::Vector2 target, engine::CancellationToken token) {
  VehicleController& own = *parameters_.OwnVehicle.Get();
  const engine::Vector2 aim = target - own.GetTransform().GetPosition().XY();
  // Direction and aim are worked out once, from where the drive starts. A target at exactly the
  // same x counts as lying to the left.
  const float direction = aim.x > 0.0f ? 1.0f : -1.0f;
  // A drive cut short stops the unit where it is: left in its move state it would roll on to
  // the map's edge, as the tanks once did.
  const auto stopOnCancel = token.Register([vehicle = parameters_.OwnVehicle] {
    if (VehicleController* unit = vehicle.Get(); unit != nullptr && !unit->IsDead()) unit->FinishMove();
  });
  float headwayAt = own.SplinePosition();
  double headwaySince = engine::Time::GetTime();
  while (own.CurrentFuelAmount() > 0.0f) {
    token.ThrowIfCancellationRequested();
    if (own.IsMovementBlocked() || !own.IsAlive()) break;
    if (IsMoveTargetReached(target)) {
      token.ThrowIfCancellationRequested();
      own.FinishMove();
      break;
    }
    // Held against the map's edge or a wall it spends no fuel: the drive ends there.
    if (std::fabs(own.SplinePosition() - headwayAt) > kHeadwayDistance) {
      headwayAt = own.SplinePosition();
      headwaySince = engine::Time::GetTime();
    } else if (engine::Time::GetTime() - headwaySince > kNoHeadwaySeconds) {
      engine::LogWarning("Kamikadze drive of " + own.VehicleId() + " makes no headway; it stops where it is");
      own.FinishMove();
      break;
    }
    own.TryToStartMove(direction);
    own.SetAimVector(aim);
    // Hands control back to the engine between passes, so that fuel, position and the unit's life
    // can change before the conditions above are tested again.
    co_await engine::NextFrame(token);
  }
}

}  // namespace quillmoor::vehicles
