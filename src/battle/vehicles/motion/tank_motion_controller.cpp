/*
 * Drives a tank along the ground spline by forwarding to a SplinePathMotion, adding tilt, a forced
 * move toward a target and aim correction. Initialize finds and starts the components and joins
 * the group that passes on terrain refreshes; CustomUpdate then does the work of a frame. Simple
 * getters read through Live() and give a neutral answer without a motion, while Move, Brake and
 * the speed setters go through Motion(), which throws.
 */
#include "battle/vehicles/motion/tank_motion_controller.h"

#include "battle/vehicles/data/vehicle_exceptions.h"
#include "engine/core/math.h"

namespace quillmoor::vehicles {

namespace {

// Answers of a motion that was never initialised.
const terrain::TerrainSmoothSettings kNoSmoothing{};

}  // namespace

void TankMotionController::Initialize(float speed, float startPosition, terrain::IMotionResolver& motionResolver,
                                      level::AnchorType anchorType, const level::AnchorsContainer* anchors,
                                      terrain::ITerrainEvents* terrainEvents, CorrectAimCallback correctAim) {
  // Leaves the earlier refresh group and drops the old aim callback first, so initialising again
  // does not join twice.
  Deinitialize();
  std::shared_ptr<terrain::SplinePathMotion> motion = splinePathMotion.Lock();
  if (!motion) motion = GetComponent<terrain::SplinePathMotion>();
  if (!motion) throw VehicleException("Tank motion has no ground motion");
  // The tilt is optional, unlike the motion: without it the tank drives but is not tilted here.
  std::shared_ptr<terrain::SplinePathComplexRotation> rotation = splinePathRotation.Lock();
  if (!rotation) rotation = GetComponent<terrain::SplinePathComplexRotation>();

  const float z = anchors != nullptr ? anchors->GetPositionZ(anchorType) : 0.0f;
  motion->Initialize(speed, startPosition, z, motionResolver, terrainEvents);
  // The base class remembers the towed flag, which may have been set before there was a motion to
  // receive it.
  motion->SetIsTowed(VehicleMotionController::IsTowed());
  if (rotation) {
    // A motion chosen in the template is kept; only an empty handle is filled in.
    if (!rotation->splineMotion) rotation->splineMotion = motion;
    rotation->Initialize(motionResolver, rotationConfig, z);
  }
  motion_ = motion;
  rotation_ = rotation;
  // Without terrain events the tank joins no group and is not re-seated when the ground changes.
  if (terrainEvents != nullptr) refresh_group_ = RefreshGroup::Join(*terrainEvents, *this);
  correct_aim_ = std::move(correctAim);
}

// The motion and tilt handles stay, so the getters go on answering while those components live. A
// second call is harmless because the group pointer is cleared.
void TankMotionController::Deinitialize() {
  if (refresh_group_ != nullptr) refresh_group_->Leave(*this);
  refresh_group_ = nullptr;
  correct_aim_ = nullptr;
}

terrain::SplinePathMotion& TankMotionController::Motion() const {
  terrain::SplinePathMotion* motion = Live();
  if (motion == nullptr) throw VehicleException("Tank motion is not initialized");
  return *motion;
}

vehicles::MovementDirection TankMotionController::MovementDirection() const {
  const auto* motion = Live();
  if (motion == nullptr) return vehicles::MovementDirection::Still;
  return motion->MovementDirection() ? vehicles::MovementDirection::Right : vehicles::MovementDirection::Left;
}

float TankMotionController::LeftBoundaryDistance() const {
  const auto* motion = Live();
  return motion != nullptr ? motion->LeftBoundaryDistance() : 0.0f;
}

float TankMotionController::RightBoundaryDistance() const {
  const auto* motion = Live();
  return motion != nullptr ? motion->RightBoundaryDistance() : 0.0f;
}

float TankMotionController::Speed() const {
  const auto* motion = Live();
  return motion != nullptr ? motion->CurrentSpeed() : 0.0f;
}

// Returns a reference, so the fallback is a namespace constant that outlives the call.
const terrain::TerrainSmoothSettings& TankMotionController::TerrainSmoothSettings() const {
  const auto* motion = Live();
  return motion != nullptr ? motion->TerrainSmoothSettings() : kNoSmoothing;
}

float TankMotionController::TopSpeed() const {
  const auto* motion = Live();
  return motion != nullptr ? motion->TopSpeed() : 0.0f;
}

// The fallback is 1, which leaves a product unchanged, where 0 would read as a full stop.
float TankMotionController::DynamicSpeedMultiplier() const {
  const auto* motion = Live();
  return motion != nullptr ? motion->DynamicSpeedMultiplier() : 1.0f;
}

void TankMotionController::SetDynamicSpeedMultiplier(float multiplier) {
  Motion().SetDynamicSpeedMultiplier(multiplier);
}

// The base is updated even without a live motion; Initialize later passes the stored flag on.
void TankMotionController::SetIsTowed(bool towed) {
  VehicleMotionController::SetIsTowed(towed);
  if (auto* motion = Live()) motion->SetIsTowed(towed);
}

float TankMotionController::LastTranslation() const {
  const auto* motion = Live();
  return motion != nullptr ? motion->LastTranslation() : 0.0f;
}

void TankMotionController::SetNearestSplinePosition() { Motion().SetNearestSplinePosition(); }

void TankMotionController::Move() { Motion().Move(); }

void TankMotionController::Brake() { Motion().Brake(); }

void TankMotionController::SetSpeedDirection(float direction) { Motion().SetSpeedDirection(direction); }

// The direction is set at once instead of waiting for the next frame. If the target or the motion
// is gone, the direction stays as it was.
void TankMotionController::StartForcedMove(engine::Handle<engine::Transform> target) {
  is_forced_movement_ = true;
  forced_move_target_ = std::move(target);
  PointAtForcedTarget();
}

// Ends only the steering: the motion keeps its last direction and is not braked here.
void TankMotionController::StopForcedMove() {
  is_forced_movement_ = false;
  forced_move_target_ = {};
}

void TankMotionController::PointAtForcedTarget() {
  const engine::Transform* target = forced_move_target_.Get();
  auto* motion = Live();
  if (target == nullptr || motion == nullptr) return;
  // A target straight above or below goes left, as every tie does.
  motion->SetSpeedDirection(target->GetPosition().x > WorldPosition().x ? 1.0f : -1.0f);
}

// Throws without a motion. From spline position 10 with distance 4, Left asks for 6 and Right for
// 14; Still counts as Right.
engine::Vector3 TankMotionController::CalculateMaxPosition(float availableDistance,
                                                           vehicles::MovementDirection movementDirection) const {
  const terrain::SplinePathMotion& motion = Motion();
  const float signedDistance =
      movementDirection == vehicles::MovementDirection::Left ? -availableDistance : availableDistance;
  return motion.GetMaxPosition(motion.SplinePosition() + signedDistance);
}

void TankMotionController::CustomUpdate(float deltaTime) {
  auto* motion = Live();
  // Switching adjustment off halts the whole frame: steering, movement, tilt and aim.
  if (motion == nullptr || !is_adjustment_allowed_) return;
  // Steered anew each frame, since the target may move or the tank may pass it.
  if (is_forced_movement_) PointAtForcedTarget();
  motion->CustomUpdate(deltaTime);
  if (auto* rotation = rotation_.Get()) rotation->TryUpdate(deltaTime);
  // Comes after the move and the tilt, so the aim is corrected for this frame's pose; a standing
  // tank skips it.
  if (!engine::Approximately(motion->CurrentSpeed(), 0.0f) && correct_aim_) correct_aim_();
}

float TankMotionController::GetNextSplineTranslation(float deltaTime) const {
  const auto* motion = Live();
  return motion != nullptr ? motion->GetNextTranslation(deltaTime) : 0.0f;
}

// Before initialisation the component's own transform answers; afterwards it is the transform the
// motion targets, which may be another one.
engine::Vector3 TankMotionController::WorldPosition() const {
  const auto* motion = Live();
  return motion != nullptr ? motion->Target().GetPosition() : GetTransform().GetPosition();
}

void TankMotionController::RefreshMembers(const std::vector<TankMotionController*>& tanks,
                                          terrain::TerrainRefreshData& change) {
  for (TankMotionController* tank : tanks) tank->OnTerrainRefreshed(change);
}

// A refresh that arrives while adjustment is off is dropped, not stored for later.
void TankMotionController::OnTerrainRefreshed(const terrain::TerrainRefreshData& change) {
  auto* motion = Live();
  if (motion != nullptr && is_adjustment_allowed_) motion->AutoAdjustPosition(change);
}

}  // namespace quillmoor::vehicles
