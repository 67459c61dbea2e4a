#include "battle/terrain/motion/spline_path_rotation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>

#include "battle/terrain/terrain_spline.h"
#include "engine/core/math_smooth.h"

namespace quillmoor::terrain {

namespace {

// Below this squared length the two track points coincide and give no direction.
constexpr float kMinTrackLengthSqr = 1e-10f;

template <class T>
bool BitwiseEqual(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// BitwiseEqual of two kept-aim inputs, a field at a time (they hold no padding), the ground first:
// it is what most often differs, and no library call is made.
template <class Inputs>
bool SameInputs(const Inputs& a, const Inputs& b) {
  static_assert(sizeof(Inputs) == 3 * sizeof(void*) + 2 * sizeof(std::uint64_t) + sizeof(a.values));
  if (!(a.ground == b.ground && a.chainStamp == b.chainStamp && a.target == b.target && a.motion == b.motion &&
        a.resolver == b.resolver))
    return false;
  // The values by their bits, as words.
  constexpr std::size_t kBytes = sizeof(a.values);
  constexpr std::size_t kWords = kBytes / sizeof(std::uint64_t);
  static_assert(kWords * sizeof(std::uint64_t) == sizeof(a.values));
  std::uint64_t wa[kWords], wb[kWords];
  std::memcpy(wa, a.values, sizeof wa);
  std::memcpy(wb, b.values, sizeof wb);
  std::uint64_t differ = 0;
  for (std::size_t i = 0; i < kWords; ++i) differ |= wa[i] ^ wb[i];
  return differ == 0;
}

}  // namespace

void SplinePathRotation::Initialize(IMotionResolver& motionResolver, const foundation::SmoothTranslationConfig& config,
                                    float worldPositionZ) {
  resolver_ = &motionResolver;
  rotationConfig = config;
  world_position_z_ = worldPositionZ;
}

void SplinePathRotation::CustomUpdate(float deltaTime) { TryUpdateRotation(deltaTime); }

void SplinePathRotation::TryUpdateRotation(float deltaTime) {
  if (Rotates()) CalculateRotation(deltaTime);
}

bool SplinePathRotation::TryGetSurfaceAngle(const SplinePathMotion& motion, float& angle) const {
  angle = resolver_->ResolveRotation(motion.SplinePosition());
  // A broken normal must not spread NaN into the transform.
  return std::isfinite(angle);
}

bool SplinePathRotation::IsAtAngle(const engine::Transform& target, float angle) {
  // Local angles come back in [0, 360) while surface angles are signed: compare the difference.
  const float current = target.GetLocalRotation();
  return engine::Approximately(current, current + engine::DeltaAngle(current, angle));
}

void SplinePathRotation::TurnToward(engine::Transform& target, float targetAngle, float deltaTime) {
  target.SetLocalRotation(foundation::SmoothTranslationHelper::CalculateAngle(target.GetLocalRotation(), rotationConfig,
                                                                              targetAngle, deltaTime, angular_speed_));
}

void SplinePathSimpleRotation::CalculateRotation(float deltaTime) {
  const SplinePathMotion* motion = splineMotion.Get();
  float surface = 0.0f;
  if (motion == nullptr || !TryGetSurfaceAngle(*motion, surface)) return;
  engine::Transform& target = Target();
  if (IsAtAngle(target, surface)) return;
  TurnToward(target, surface, deltaTime);
}

void SplinePathComplexRotation::Initialize(IMotionResolver& motionResolver,
                                           const foundation::SmoothTranslationConfig& config, float worldPositionZ) {
  SplinePathRotation::Initialize(motionResolver, config, worldPositionZ);
  game_resolver_ = dynamic_cast<const MotionResolver*>(resolver_);
  kept_aim_.reset();
  reads_kept_ = false;
  still_step_.reset();
  track_angle_kept_ = false;
}

SplinePathComplexRotation::Aim SplinePathComplexRotation::ComputeAim() const {
  const SplinePathMotion* motion = splineMotion.Get();
  if (resolver_ == nullptr || motion == nullptr) return {};
  return AimAt(Target(), resolver_->ResolveRotation(motion->SplinePosition()));
}

SplinePathComplexRotation::Aim SplinePathComplexRotation::AimAt(const engine::Transform& target, float surfaceAngle,
                                                                AimProbes* probes) const {
  Aim aim;
  aim.surfaceAngle = surfaceAngle;

  const float x = target.GetPosition().x;
  const engine::Vector2 p = resolver_->GetPositionOnSplineFromPositionX(x);
  aim.position = {p.x, p.y, world_position_z_};
  const engine::Vector3 right = target.GetRight();
  const engine::Vector3 up = target.GetUp();
  const engine::Vector3 centre(p.x, p.y, world_position_z_);
  const engine::Vector3 lift = up * endPointsOffsetY;
  const engine::Vector3 frontProbe = centre + right * endPointsOffsetX + lift;
  const engine::Vector3 rearProbe = centre - right * endPointsOffsetX + lift;
  if (probes != nullptr) *probes = {x, {frontProbe.XY(), rearProbe.XY()}};
  const engine::Vector2 front = resolver_->GetNearestSplineWorldPosition(frontProbe).XY();
  const engine::Vector2 rear = resolver_->GetNearestSplineWorldPosition(rearProbe).XY();

  engine::Vector2 track = front - rear;
  if (track.x < 0.0f) track = -track;
  if (track.SqrMagnitude() < kMinTrackLengthSqr) {
    // Both probes found the same ground point: no track line, follow the surface.
    aim.trackAngle = aim.surfaceAngle;
    aim.targetAngle = aim.surfaceAngle;
    return aim;
  }
  aim.trackAngle = TrackAngle(track);

  const engine::Vector2 onLine = TerrainSpline::NearestPointOnLine(rear, track, p);
  const float gap = (p - onLine).Magnitude();
  // A factor not above 0 turns fully to the surface at any gap (and never divides by zero).
  const float blend =
      tracksDiffFactor > 0.0f ? std::clamp(gap / tracksDiffFactor, 0.0f, 1.0f) : (gap > 0.0f ? 1.f : 0.f);
  aim.targetAngle = aim.trackAngle + (aim.surfaceAngle - aim.trackAngle) * blend;

  const float lift_y = std::clamp((onLine.y - p.y) * heightTValue, -heightMaxDiff, heightMaxDiff);
  aim.position.y = p.y + lift_y;
  return aim;
}

float SplinePathComplexRotation::TrackAngle(engine::Vector2 track) const {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(track);
  if (track_angle_kept_ && kept_track_ == bits) return kept_track_angle_;
  // The X axis to the track line, signed by its rise; atan2 stays exact near 0 where acos does not.
  kept_track_angle_ = static_cast<float>(std::atan2(track.y, track.x) * 180.0 / 3.14159265358979323846);
  kept_track_ = bits;
  track_angle_kept_ = true;
  return kept_track_angle_;
}

// Inline: the still-step check runs it for every resting body every frame.
inline SplinePathComplexRotation::AimInputs SplinePathComplexRotation::Inputs(const engine::Transform& target,
                                                                              const SplinePathMotion& motion) const {
  AimInputs inputs;
  inputs.target = &target;
  inputs.motion = &motion;
  inputs.resolver = resolver_;
  inputs.chainStamp = target.ChainStamp();
  inputs.ground = GroundRevision();
  const float values[8] = {motion.SplinePosition(),
                           world_position_z_,
                           endPointsOffsetX,
                           endPointsOffsetY,
                           tracksDiffFactor,
                           heightTValue,
                           heightMaxDiff,
                           0.0f};
  // By bits: a kept aim is reused only for exactly the same reads.
  std::memcpy(inputs.values, values, sizeof values);
  return inputs;
}

bool SplinePathComplexRotation::CarryKeptAim(const AimInputs& inputs, float surfaceAngle) {
  AimInputs& kept = kept_aim_->first;
  // AimAt reads the target, the depth, the template values and the ground; the spline position
  // only through the surface angle, which is compared instead.
  if (!(kept.chainStamp == inputs.chainStamp && kept.target == inputs.target && kept.motion == inputs.motion &&
        kept.resolver == inputs.resolver && BitwiseEqual(kept_aim_->second.surfaceAngle, surfaceAngle)))
    return false;
  for (std::size_t i = 1; i < std::size(kept.values); ++i)
    if (!BitwiseEqual(kept.values[i], inputs.values[i])) return false;
  if (!resolver_->ReadsHold(kept_reads_)) return false;
  kept = inputs;
  return true;
}

void SplinePathComplexRotation::CalculateRotation(float deltaTime) {
  // Looked up once: nothing in a step can destroy the motion or the target.
  const SplinePathMotion* motion = splineMotion.Get();
  if (motion == nullptr) return;
  engine::Transform& target = Target();
  // The kept aim's last step turned and moved nothing and left the angular speed as it was: with
  // the same speed, time step and settings this one would do exactly the same.
  if (StillAsKept(target, *motion, deltaTime)) return;
  Step(target, *motion, deltaTime);
}

// Out of line: most calls are a resting body's, which end in StillAsKept, and this one's setup
// would weigh on them.
[[gnu::noinline]] void SplinePathComplexRotation::Step(engine::Transform& target, const SplinePathMotion& motion,
                                                       float deltaTime) {
  const AimInputs inputs = Inputs(target, motion);
  // Known and still was StillAsKept's answer.
  bool known = inputs.ground != 0 && kept_aim_ && SameInputs(kept_aim_->first, inputs);
  // A kept aim was read at this very spline position on this very ground: its surface angle is the
  // one asked again.
  float surface = 0.0f;
  if (known) {
    surface = kept_aim_->second.surfaceAngle;
  } else {
    if (!TryGetSurfaceAngle(motion, surface)) {
      still_step_.reset();
      return;
    }
    // On other ground that reads the same, the kept aim and its still step hold as on their own.
    // Tested here: a walking body keeps no aim, and it steps every frame.
    known = reads_kept_ && inputs.ground != 0 && kept_aim_ && CarryKeptAim(inputs, surface);
    if (known && IsStillStep(deltaTime)) return;
  }
  still_step_.reset();
  const float speedBefore = angular_speed_;
  if (IsAtAngle(target, surface)) return;
  // The surface angle was just read the way ComputeAim reads it.
  AimProbes probes;
  const Aim aim = known ? kept_aim_->second : AimAt(target, surface, &probes);
  kept_aim_.reset();
  if (!std::isfinite(aim.targetAngle) || !std::isfinite(aim.position.y)) return;
  TurnToward(target, aim.targetAngle, deltaTime);
  target.SetPosition(aim.position);
  // Nothing moved: the next step reads what this one read.
  if (inputs.ground != 0 && target.ChainStamp() == inputs.chainStamp) {
    // A kept aim's reads were kept with it.
    if (!known) reads_kept_ = resolver_->KeepReads(probes.x, probes.tracks, kept_reads_);
    kept_aim_.emplace(inputs, aim);
    if (BitwiseEqual(speedBefore, angular_speed_)) still_step_ = StillStep{angular_speed_, deltaTime, rotationConfig};
  }
}

}  // namespace quillmoor::terrain
