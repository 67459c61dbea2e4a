/*
 * Plans and plays a computer tank's turn as a chain of coroutines: plan, drive, aim, request the
 * shot, then wait for its result to tune the accuracy. The planner picks a target and draws
 * weapons until one can hit from a place within reach; the behaviour then reads the place, the
 * weapon and the move fraction back from it. Since the vehicle can die or lose its turn between
 * frames, the steps keep asking IsActAvailable and checking the token. Aim spreads outlive a plan
 * in carried_, while record_ collects what the current act did.
 */
#include "battle/vehicles/ai/vehicle_ai_behaviour.h"

#include <algorithm>
#include <cmath>

#include "battle/level/level_flow_events.h"
#include "battle/terrain/terrain_spline.h"
#include "battle/vehicles/ai/ai_configs.h"
#include "battle/vehicles/ai/ai_exceptions.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/weapons/core/weapon.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_wait.h"
#include "engine/async/delay.h"
#include "foundation/tasks/task_extensions.h"

namespace quillmoor::vehicles {

namespace {

constexpr float kRadiansToDegrees = 180.0f / 3.14159265358979f;
// A drive that gains less than this along the ground in that long has stalled.
constexpr float kHeadwayDistance = 0.01f;
constexpr double kNoHeadwaySeconds = 1.5;

// Signed angle from the cross and dot products, between -180 and 180, positive counterclockwise.
// From (1, 0) to (0, 1) the cross is 1 and the dot 0, which gives 90. The inputs need not be unit
// vectors.
float SignedAngleDegrees(engine::Vector2 from, engine::Vector2 to) {
  return std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y) * kRadiansToDegrees;
}

// `current` turned towards `desired` by at most `maxDegrees`, with the length of `desired`.
engine::Vector2 RotateTowards(engine::Vector2 current, engine::Vector2 desired, float maxDegrees) {
  const float currentLength = current.Magnitude(), desiredLength = desired.Magnitude();
  // A vector without length has no direction to turn from or to, and the division below would
  // fail, so the result jumps straight to the desired vector.
  if (currentLength <= 0.0f || desiredLength <= 0.0f) return desired;
  const float angle = SignedAngleDegrees(current, desired);
  const float turn = std::clamp(angle, -maxDegrees, maxDegrees);
  // Only the angle is limited. From (1, 0) towards (0, 2) with a limit of 30 the result has turned
  // 30 degrees but already has length 2.
  return RotateDegrees(current / currentLength, turn) * desiredLength;
}

// Compares each axis by itself, so both differences must be within the precision.
bool NearlyEqual(engine::Vector2 a, engine::Vector2 b, float precision) {
  return std::fabs(a.x - b.x) <= precision && std::fabs(a.y - b.y) <= precision;
}

float RandomIn(const foundation::MinMaxFloat& range) { return engine::Random::Range(range.minValue, range.maxValue); }

}  // namespace

// --- planner ---

AimResult VehicleAiPlanner::TryCalculateAimFromPosition(weapons::Weapon& weapon, engine::Vector3 position,
                                                        engine::Vector3 up) {
  // Before any plan there is no aiming planner: the answer is then an aim not found, pointing
  // straight up with no trajectory length.
  if (!aiming_) return {false, {0.0f, 1.0f}, 0.0f};
  return aiming_->TryCalculateAimFromPosition(weapon, position, up);
}

// Spreads the aim with the aiming planner's own accuracy, used for the last correction before the
// shot. Without a planner the vector comes back unchanged.
engine::Vector2 VehicleAiPlanner::RandomizeAimVector(engine::Vector2 aimVector, engine::Vector2 tankNormal) {
  return aiming_ ? aiming_->RandomizeAimVector(aimVector, tankNormal) : aimVector;
}

// Takes its spreads from the caller instead of the aiming planner, so it works without one. The
// aiming sweeps use it with the values of their aim config.
engine::Vector2 VehicleAiPlanner::RandomizeAimVector(engine::Vector2 targetAimVector, engine::Vector3 tankNormal,
                                                     float angleSpread, float angleSpreadExclude) {
  return AiAimingPlanner::RandomizeAimVector(targetAimVector, tankNormal.XY(), angleSpread, angleSpreadExclude, 0.0f);
}

// Draws evenly among the living opponents. When none is alive the whole list is used, so the
// result can be a dead vehicle or null; an empty list gives null, which Plan turns into an
// exception.
VehicleController* VehicleAiPlanner::SelectTarget(const std::vector<VehicleController*>& opponents) {
  std::vector<VehicleController*> alive;
  for (VehicleController* opponent : opponents)
    if (opponent != nullptr && opponent->IsAlive()) alive.push_back(opponent);
  const auto& pool = alive.empty() ? opponents : alive;
  if (pool.empty()) return nullptr;
  return pool[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
}

// Needs chooser_ to be set already. Each plan builds a new aiming planner, so the spreads reached
// earlier are handed over here, but only while the target is the same vehicle; a new target starts
// from the planner's own spreads.
void VehicleAiPlanner::MakeAimingPlanner(VehicleController& target) {
  aiming_ = std::make_unique<AiAimingPlanner>(parameters_, *chooser_, target);
  if (carried_ && carried_->target.Get() == &target)
    aiming_->TakeOverSpreads(carried_->angleSpread, carried_->strengthSpread);
}

// Lets the aiming planner adjust its spreads, then stores them with their target for the next
// plan. The target must be owned by a shared_ptr, as shared_from_this throws otherwise.
void VehicleAiPlanner::ConfigureAccuracy() {
  if (!aiming_) return;
  aiming_->ConfigureAccuracy();
  VehicleController& target = aiming_->Target();
  carried_ = CarriedAccuracy{engine::Handle<VehicleController>(std::dynamic_pointer_cast<VehicleController>(
                                 target.shared_from_this())),
                             aiming_->CurrentAngleSpread(), aiming_->CurrentStrengthSpread()};
}

// The opponents come by value because the coroutine runs on over later frames and needs its own
// copy. A missing target, vehicle or inventory throws before anything is built, and having no
// available weapon throws from PrepareWeapons.
engine::Task<> TankAiPlanner::Plan(std::vector<VehicleController*> opponents, engine::CancellationToken token) {
  VehicleController* target = SelectTarget(opponents);
  VehicleController* own = parameters_.OwnVehicle.Get();
  if (target == nullptr) throw AiVehicleException("AiPlanner has no opponent to aim at");
  if (own == nullptr || own->WeaponsInventory() == nullptr) throw AiVehicleException("AiPlanner has no weapons inventory");
  // The order matters: the aiming planner takes the chooser by reference, and the moving planner
  // keeps raw pointers to both.
  chooser_ = std::make_unique<AiWeaponChooser>(*parameters_.aiConfig, *own->WeaponsInventory());
  MakeAimingPlanner(*target);
  moving_ = std::make_unique<AiMovingPlanner>(parameters_, chooser_.get(), aiming_.get(), *target);
  chooser_->PrepareWeapons();
  while (chooser_->HasNextRandomWeapons()) {
    auto weapon = chooser_->GetNextRandomWeapon();
    // The search reads the weapon just drawn through the chooser. An unforced search reports
    // failure when no place allows a hit, and the loop goes on to the next weapon.
    const auto [canAim, position] = co_await moving_->SelectWeightedMovePosition(token, false);
    target_move_position_ = position;
    token.ThrowIfCancellationRequested();
    engine::LogInfo(engine::Format("AiPlanner weapon: {0}. Can aim: {1}",
                                   weapon ? weapon->GetGameObject().GetName() : std::string("none"), canAim));
    // Stops with this weapon still selected in the inventory, so the place and the weapon belong
    // together.
    if (canAim) co_return;
  }
  engine::LogInfo("AiPlanner can`t aim by any weapon. Moving closer to the enemy.");
  target_move_position_ = moving_->SelectClosestMovePosition();
  // The loop has emptied the bag, so it is filled again and one weapon drawn: the tank still needs
  // a selected weapon when it arrives, where Aim solves anew from the closer place.
  chooser_->PrepareWeapons();
  chooser_->GetNextRandomWeapon();
}

// --- behaviour ---

VehicleAiBehaviour::~VehicleAiBehaviour() { DisarmShotSubscription(); }

// Dereferences without a check, so call it only while the vehicle is known to exist.
VehicleController& VehicleAiBehaviour::Own() const { return *parameters_.OwnVehicle.Get(); }

bool VehicleAiBehaviour::IsActAvailable() const {
  const auto* vehicle = parameters_.OwnVehicle.Get();
  return vehicle != nullptr && !vehicle->IsDead() && vehicle->CurrentHealthPoints() >= 1 && vehicle->IsActing;
}

// Can be called at any time: a token of 0 means nothing is subscribed, and the token is reset so
// that a second call does nothing.
void VehicleAiBehaviour::DisarmShotSubscription() {
  if (shoot_completed_token_ != 0 && parameters_.LevelFlowEvents != nullptr)
    parameters_.LevelFlowEvents->UnsubscribeOnShootCompleted(shoot_completed_token_);
  shoot_completed_token_ = 0;
}

// Neither drives nor aims. It only arms a listener for the end of the shot, and TankAiBehaviour
// calls it after its shot request. A vehicle that can no longer act arms nothing.
engine::Task<> VehicleAiBehaviour::Act(std::vector<VehicleController*> /*opponentTanks*/,
                                       engine::CancellationToken /*token*/) {
  if (IsActAvailable() && parameters_.LevelFlowEvents != nullptr) {
    // Drops a subscription left from an earlier act, so one shot never tunes the accuracy twice.
    DisarmShotSubscription();
    shoot_completed_token_ = parameters_.LevelFlowEvents->SubscribeOnShootCompleted([this] {
      // Works for one shot: the spreads are updated for the next plan, then the listener removes
      // itself as its last step.
      Planner().ConfigureAccuracy();
      DisarmShotSubscription();
    });
  }
  return engine::Task<>::CompletedTask();
}

void VehicleAiBehaviour::Deinitialize() {
  DisarmShotSubscription();
  // TweenAim tags its tweens with this object's address, so this stops an aim still in motion.
  engine::Tweens::Kill(engine::TweenId(static_cast<const void*>(this)));
}

engine::Task<> VehicleAiBehaviour::Wait(float seconds, engine::CancellationToken token) {
  co_await foundation::TaskExtensions::Delay(seconds, token);
  // Checked again after the delay so that a cancelled act does not run on into the next step.
  token.ThrowIfCancellationRequested();
}

// False without a weapon or a main motion; the aim is then set in one go instead of being swept.
// The cast is needed because Planner() is not const.
bool VehicleAiBehaviour::RequiresAiming() const {
  const auto weapon = const_cast<VehicleAiBehaviour*>(this)->Planner().CurrentWeapon();
  const auto motion = weapon ? weapon->MainMotion() : nullptr;
  return motion != nullptr && motion->IsRequireAiming();
}

engine::Task<> VehicleAiBehaviour::TweenAim(engine::Vector2 from, engine::Vector2 to, float duration,
                                            engine::CancellationToken token) {
  // The tween may outlive the vehicle, so its setter asks the handle first and touches the raw
  // pointer only while the handle still resolves.
  VehicleController* own = parameters_.OwnVehicle.Get();
  auto tween = engine::Tweens::To<engine::Vector2>(
                   [from] { return from; },
                   [own, handle = parameters_.OwnVehicle](engine::Vector2 aim) {
                     if (handle.Get() != nullptr) own->SetAim(aim);
                   },
                   to, duration)
                   .SetId(engine::TweenId(static_cast<const void*>(this)));
  co_await engine::WaitForCompletion(tween, token);
  token.ThrowIfCancellationRequested();
}

engine::Task<> TankAiBehaviour::Act(std::vector<VehicleController*> opponentTanks, engine::CancellationToken token) {
  // The frame keeps the behaviour while the act runs, when it is shared (the AI manager's are).
  const auto keep = weak_from_this().lock();
  // Starts a fresh record, so the figures belong to this act even if it is cancelled halfway.
  record_ = {};
  const std::int64_t planStart = engine::Time::GetFrameCount();
  const double planStartTime = engine::Time::GetTime();
  co_await planner_.Plan(opponentTanks, token);
  token.ThrowIfCancellationRequested();
  record_.planned = true;
  record_.planFrames = engine::Time::GetFrameCount() - planStart;
  record_.planSeconds = engine::Time::GetTime() - planStartTime;
  if (const auto* moving = planner_.MovingPlanner()) {
    record_.candidatePlaces = moving->Grid().Count();
    record_.evaluatedPlaces = moving->EvaluatedPlaces();
  }
  // Each stage asks again whether the tank can act, since the one before it took many frames. A
  // tank that has died skips the rest without an error, while a cancelled token throws.
  if (IsActAvailable()) co_await MoveToShootPosition(token);
  token.ThrowIfCancellationRequested();
  if (IsActAvailable()) co_await Aim(token);
  token.ThrowIfCancellationRequested();
  if (IsActAvailable()) {
    record_.shotRequested = Own().RequestShotOrFinishAction();
    // No shot of its own: another's must not tune this tank's aim.
    if (!record_.shotRequested) co_return;
  }
  co_await VehicleAiBehaviour::Act(std::move(opponentTanks), token);
}

// Waits, visits the stops of the move config, then drives to the planned place. Each part is
// skipped once the vehicle can no longer act.
engine::Task<> VehicleAiBehaviour::MoveToShootPosition(engine::CancellationToken token) {
  if (IsActAvailable()) co_await Wait(parameters_.moveConfigs->startDelay, token);
  if (IsActAvailable()) co_await MoveThroughIntermediatePoints(token);
  if (IsActAvailable()) co_await MoveToPosition(Planner().TargetMovePosition(), token);
}

engine::Task<> VehicleAiBehaviour::MoveThroughIntermediatePoints(engine::CancellationToken token) {
  IVehicleAiPlanner& planner = Planner();
  // The config is chosen by how much of the reach the drive uses, whichever way it goes, hence the
  // absolute value.
  const MoveConfig& moveConfig = parameters_.moveConfigs->GetMoveConfig(std::fabs(planner.MoveFraction()));
  // Read once before the loop, so all stops are measured from where the drive began and not from
  // the stop before.
  const float start = Own().SplinePosition();
  for (const StopPoint& stop : moveConfig.StopPoints()) {
    const float fraction = RandomIn(stop.moveFractionsToStop);
    // With a start of 20, a reach of 10 and a move fraction of -0.6 the full drive is -6, so a
    // stop at 0.5 of it lies at 17.
    const engine::Vector2 place = parameters_.TerrainSpline->GetPositionFromDistance(
        start + fraction * (planner.MaxSplineMoveDistance() * planner.MoveFraction()));
    if (IsActAvailable()) co_await MoveToPosition(place, token);
    if (IsActAvailable()) co_await Wait(parameters_.moveConfigs->pointStopDelay, token);
    if (stop.shouldAim && IsActAvailable()) co_await DoIntermediateAiming(token);
  }
}

// Drives until the place is near, the fuel is gone, movement is blocked, the turn ends or the tank
// stalls. Arriving is therefore not certain, and Aim solves from wherever the tank stands.
engine::Task<> VehicleAiBehaviour::MoveToPosition(engine::Vector2 target, engine::CancellationToken token) {
  VehicleController& own = Own();
  // The direction is decided once, from world x, and kept for the whole drive.
  const float direction = target.x - own.GetTransform().GetPosition().x > 0.0f ? 1.0f : -1.0f;
  // A drive cut short (the player action ended) stops the tank where it is: left in its move state
  // it rolls on to the map's edge, where it spends no fuel and never stands ready to fire again.
  const auto stopOnCancel = token.Register([vehicle = parameters_.OwnVehicle] {
    if (VehicleController* tank = vehicle.Get(); tank != nullptr && !tank->IsDead()) tank->FinishMove();
  });
  // The stall check keeps the last place that counted as progress and the time it was reached.
  float headwayAt = own.SplinePosition();
  double headwaySince = engine::Time::GetTime();
  while (own.CurrentFuelAmount() > 0.0f) {
    token.ThrowIfCancellationRequested();
    if (own.IsMovementBlocked() || !IsActAvailable()) break;
    const engine::Vector2 position = own.GetTransform().GetPosition().XY();
    if ((position - target).Magnitude() < parameters_.moveConfigs->moveDistanceThreshold) {
      token.ThrowIfCancellationRequested();
      own.FinishMove();
      break;
    }
    // Held against the map's edge or a wall the tank spends no fuel: the drive ends there.
    if (std::fabs(own.SplinePosition() - headwayAt) > kHeadwayDistance) {
      // Progress adds up over frames, as the mark moves only once the limit is passed: a tank
      // creeping 0.004 a frame passes 0.01 on the third frame and restarts the clock, so slow is
      // not taken for stuck.
      headwayAt = own.SplinePosition();
      headwaySince = engine::Time::GetTime();
    } else if (engine::Time::GetTime() - headwaySince > kNoHeadwaySeconds) {
      engine::LogWarning("AI drive of " + own.VehicleId() + " makes no headway; it stops short of its place");
      own.FinishMove();
      break;
    }
    // The move is requested anew on every frame of the drive.
    own.TryToStartMove(direction);
    record_.drove = true;
    co_await engine::NextFrame(token);
    token.ThrowIfCancellationRequested();
  }
}

// A show of aiming at a stop on the way: the aim is solved from the current place and swept to,
// without the final correction.
engine::Task<> VehicleAiBehaviour::DoIntermediateAiming(engine::CancellationToken token) {
  VehicleController& own = Own();
  const auto weapon = Planner().CurrentWeapon();
  if (!weapon) co_return;
  const engine::Vector3 up = own.GetTransform().GetUp();
  const AimResult aim = Planner().TryCalculateAimFromPosition(*weapon, own.GetTransform().GetPosition(), up);
  co_await Wait(parameters_.aimConfigs->aimStartDelay, token);
  ++record_.intermediateAims;
  if (!RequiresAiming()) {
    own.UpdateAim(aim.aimVector);
  } else {
    // False keeps these sweeps out of record_.sweepSteps, which covers the aiming before the shot.
    co_await DoAiming(aim.trajectoryLength, aim.aimVector, up, token, false);
  }
}

// Solves the aim again from where the tank really stands, since the drive may have ended short of
// the planned place.
engine::Task<> VehicleAiBehaviour::Aim(engine::CancellationToken token) {
  token.ThrowIfCancellationRequested();
  co_await Wait(parameters_.aimConfigs->aimStartDelay, token);
  VehicleController& own = Own();
  const auto weapon = Planner().CurrentWeapon();
  const engine::Vector2 normal = own.GetTransform().GetUp().XY();
  const engine::Vector3 normal3{normal.x, normal.y, 0.0f};
  // Stands when there is no weapon: an aim not found, pointing straight up.
  AimResult aim{false, {0.0f, 1.0f}, 0.0f};
  if (weapon) aim = Planner().TryCalculateAimFromPosition(*weapon, own.GetTransform().GetPosition(), normal3);
  record_.aimFound = aim.isAimFound;
  record_.solvedAim = aim.aimVector;
  engine::Vector2 final = aim.aimVector;
  if (RequiresAiming()) {
    co_await DoAiming(aim.trajectoryLength, aim.aimVector, normal3, token, true);
    // The sweeps end on randomised vectors, so the correction brings the aim back to the solved
    // one, with its own spread. finalAim can therefore differ from solvedAim.
    final = co_await DoFinalAimCorrection(normal, aim.isAimFound, aim.aimVector, token);
  } else {
    own.UpdateAim(aim.aimVector);
  }
  record_.finalAim = final;
  co_await Wait(parameters_.aimConfigs->aimFinishDelay, token);
}

// Swings the barrel through several randomised aims around the target vector. The trajectory
// length selects the config, and with it the number of attempts, the spreads and the timing.
engine::Task<> VehicleAiBehaviour::DoAiming(float trajectoryLength, engine::Vector2 targetAimVector,
                                            engine::Vector3 tankNormal, engine::CancellationToken token, bool record) {
  const AimConfig& aimConfig = parameters_.aimConfigs->GetAimConfig(trajectoryLength);
  // The integer range leaves out its upper end, hence the + 1: attempts from 2 to 3 call Range(2,
  // 4) and give 2 or 3.
  const int attempts = engine::Random::Range(aimConfig.aimAttempts.minValue, aimConfig.aimAttempts.maxValue + 1);
  VehicleController& own = Own();
  for (int attempt = 0; attempt < attempts; ++attempt) {
    const engine::Vector2 desired =
        Planner().RandomizeAimVector(targetAimVector, tankNormal, aimConfig.angleSpread, aimConfig.angleSpreadExclude);
    int iteration = 0;
    int steps = 0;
    // Turns by at most maxAimAngleChangeInOneMove per pass: a desired aim 50 degrees away with a
    // limit of 20 takes steps of 20, 20 and 10.
    while (true) {
      // Read from the vehicle on every pass, so each step starts from the aim it really has.
      const engine::Vector2 current = own.AimVector();
      const engine::Vector2 next = RotateTowards(current, desired, parameters_.aimConfigs->maxAimAngleChangeInOneMove);
      co_await TweenAim(current, next, RandomIn(aimConfig.aimingTimePerAttempt), token);
      // Sets the end value outright, so the equality test below does not depend on where the
      // tween's last update landed.
      own.SetAim(next);
      ++steps;
      co_await Wait(RandomIn(aimConfig.delayAfterAttempt), token);
      // Tested after the move, so an attempt makes at least one step and at most
      // MaxAimingIterationsInOneAttempt + 1. The cap ends an attempt whose desired vector is never
      // reached.
      if (iteration >= MaxAimingIterationsInOneAttempt || NearlyEqual(own.AimVector(), desired, VectorsEqualityPrecision))
        break;
      ++iteration;
    }
    // One entry per attempt, holding its number of steps.
    if (record) record_.sweepSteps.push_back(steps);
  }
}

// Moves the aim from where the sweeps left it to the vector the shot will use, and returns that
// vector for the record.
engine::Task<engine::Vector2> VehicleAiBehaviour::DoFinalAimCorrection(engine::Vector2 tankNormal, bool isAimFound,
                                                                       engine::Vector2 desiredAimVector,
                                                                       engine::CancellationToken token) {
  engine::Vector2 desired = desiredAimVector;
  // Only a found aim is spread; without one the given vector is used as it is.
  if (isAimFound) desired = Planner().RandomizeAimVector(desired, tankNormal);
  const engine::Vector2 current = Own().AimVector();
  token.ThrowIfCancellationRequested();
  co_await TweenAim(current, desired, parameters_.aimConfigs->aimFinalCorrectionDuration, token);
  Own().SetAim(desired);
  co_return desired;
}

}  // namespace quillmoor::vehicles
