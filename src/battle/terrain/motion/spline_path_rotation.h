#pragma once
// Tilts a body that moves along the ground toward the ground's angle, smoothed by the foundation's
// angle smoothing. The simple tilt follows the surface angle at the body's spline position; the
// complex one follows the line between the ground under the body's two ends (its tracks), turning
// toward the local surface angle where the ground bulges or dips under its middle, and lifts the
// body toward that line. Driven by its owner; it does nothing before Initialize.

#include <bit>
#include <cstdint>
#include <optional>
#include <utility>

#include "battle/terrain/motion/spline_path_motion.h"
#include "battle/terrain/motion_resolver.h"
#include "battle/terrain/terrain_spline.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "foundation/effects/smooth_translation_helper.h"
#include "foundation/updater/updatable.h"

namespace quillmoor::terrain {

class SplinePathRotation : public engine::Component, public foundation::IUpdatable {
 public:
  // Template values. An empty target turns this component's own object; `splineMotion` is the
  // body's ground motion (its spline position is the one tilted to).
  engine::Handle<engine::Transform> targetTransform;
  engine::Handle<SplinePathMotion> splineMotion;
  foundation::SmoothTranslationConfig rotationConfig;

  virtual void Initialize(IMotionResolver& motionResolver, const foundation::SmoothTranslationConfig& config,
                          float worldPositionZ);
  bool IsInitialized() const noexcept { return resolver_ != nullptr; }

  // Both run CalculateRotation while the component is active and enabled (and initialised).
  void CustomUpdate(float deltaTime) override;
  void TryUpdateRotation(float deltaTime);

  float CurrentAngularSpeed() const noexcept { return angular_speed_; }
  engine::Transform& Target() const {
    if (auto* target = targetTransform.Get()) return *target;
    return GetTransform();
  }

 protected:
  virtual void CalculateRotation(float deltaTime) = 0;
  // Whether an update runs CalculateRotation: active, enabled and initialised.
  bool Rotates() const { return resolver_ != nullptr && IsActiveAndEnabled(); }
  // The ground angle at the motion's spline position; false when it is not finite.
  bool TryGetSurfaceAngle(const SplinePathMotion& motion, float& angle) const;
  // The target's current local angle is within the engine's approximate equality of `angle`
  // (modulo 360). The target is Target(), looked up once by the caller for the whole step.
  static bool IsAtAngle(const engine::Transform& target, float angle);
  void TurnToward(engine::Transform& target, float targetAngle, float deltaTime);

  IMotionResolver* resolver_ = nullptr;
  float angular_speed_ = 0.0f;
  float world_position_z_ = 0.0f;
};

class SplinePathSimpleRotation final : public SplinePathRotation {
 public:
  static void Describe(engine::ComponentType<SplinePathSimpleRotation>& type);

 protected:
  void CalculateRotation(float deltaTime) override;
};

class SplinePathComplexRotation final : public SplinePathRotation {
 public:
  static void Describe(engine::ComponentType<SplinePathComplexRotation>& type);

  // Template values.
  float endPointsOffsetX = 2.2f;
  float endPointsOffsetY = 0.7f;
  float tracksDiffFactor = 10.0f;
  float heightTValue = 0.3f;
  float heightMaxDiff = 1.0f;

  // The target angle and lifted position one step would aim at, without turning or moving.
  struct Aim {
    float surfaceAngle = 0.0f;
    float trackAngle = 0.0f;
    float targetAngle = 0.0f;
    engine::Vector3 position;
  };
  Aim ComputeAim() const;

  // A new resolver or settings: nothing read before is kept.
  void Initialize(IMotionResolver& motionResolver, const foundation::SmoothTranslationConfig& config,
                  float worldPositionZ) override;
  // TryUpdateRotation for an owner that holds this very tilt, with CalculateRotation's check for a
  // still step inline: every tank's frame runs it, and a resting tank's ends there.
  void TryUpdate(float deltaTime) {
    if (!Rotates()) return;
    const SplinePathMotion* motion = splineMotion.Get();
    if (motion == nullptr) return;
    engine::Transform& target = Target();
    if (StillAsKept(target, *motion, deltaTime)) return;
    Step(target, *motion, deltaTime);
  }

 protected:
  void CalculateRotation(float deltaTime) override;

 private:
  // Where AimAt reads the ground: the X under the body and the two track probes.
  struct AimProbes {
    float x = 0.0f;
    engine::Vector2 tracks[2];
  };
  // ComputeAim from a surface angle already read, for the target Target() gives (needs the resolver).
  Aim AimAt(const engine::Transform& target, float surfaceAngle, AimProbes* probes = nullptr) const;
  // The last aim and what it was computed from, kept only after a step that moved nothing: a body
  // resting on unchanged ground then asks again the same three ground searches every frame.
  struct AimInputs {
    const engine::Transform* target = nullptr;
    const SplinePathMotion* motion = nullptr;
    const IMotionResolver* resolver = nullptr;
    std::uint64_t chainStamp = 0;
    std::uint64_t ground = 0;
    float values[8] = {};  // the spline position, the depth and the template values, as read (no padding)
  };
  AimInputs Inputs(const engine::Transform& target, const SplinePathMotion& motion) const;
  // The resolver's AnswersRevision, asked of the game's own without a virtual call.
  std::uint64_t GroundRevision() const;
  const MotionResolver* game_resolver_ = nullptr;
  std::optional<std::pair<AimInputs, Aim>> kept_aim_;
  // What else a step reads besides the kept aim's inputs, as left by a step that changed nothing
  // (no transform, no angular speed): the same step again, on the same kept aim, is skipped. Right
  // after the kept aim, as a resting body's frame reads both and little else.
  struct StillStep {
    float angularSpeed = 0.0f;
    float deltaTime = 0.0f;
    foundation::SmoothTranslationConfig config;
  };
  std::optional<StillStep> still_step_;
  // What the kept aim's ground look-ups read, while reads_kept_: on other ground (any smoothing
  // anywhere gives a new revision) the aim still holds where those look-ups would answer as they did
  // (see KeptGroundReads), the surface angle is bit for bit the same and nothing else it read changed.
  KeptGroundReads kept_reads_;
  bool reads_kept_ = false;
  // Moves the kept aim onto the current ground where it holds there (see kept_reads_); asked only
  // with reads kept, a kept aim and a known ground.
  bool CarryKeptAim(const AimInputs& inputs, float surfaceAngle);
  bool IsStillStep(float deltaTime) const;
  // Whether this step would be the kept still step again on the kept aim's inputs (see CalculateRotation).
  bool StillAsKept(const engine::Transform& target, const SplinePathMotion& motion, float deltaTime) const;
  // CalculateRotation past that check.
  void Step(engine::Transform& target, const SplinePathMotion& motion, float deltaTime);
  // The angle of the track line in degrees; the last one is kept by the line's bits, as a body at
  // rest on ground changed elsewhere finds the same line after every refresh.
  float TrackAngle(engine::Vector2 track) const;
  mutable std::uint64_t kept_track_ = 0;
  mutable float kept_track_angle_ = 0.0f;
  mutable bool track_angle_kept_ = false;
};

// The still-step check, inline: every resting tank's frame ends in it.

[[gnu::always_inline]] inline bool SplinePathComplexRotation::IsStillStep(float deltaTime) const {
  if (!still_step_) return false;
  const StillStep& still = *still_step_;
  const auto same = [](float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); };
  // The settings field by field: they hold a flag, and their padding is not part of them.
  const foundation::SmoothTranslationConfig& kept = still.config;
  const foundation::SmoothTranslationConfig& now = rotationConfig;
  return same(still.angularSpeed, angular_speed_) && same(still.deltaTime, deltaTime) &&
         same(kept.maxSpeed, now.maxSpeed) && kept.useAcceleration == now.useAcceleration &&
         same(kept.minAngleDeltaForAcceleration, now.minAngleDeltaForAcceleration) &&
         same(kept.maxAngleDeltaForAcceleration, now.maxAngleDeltaForAcceleration) &&
         same(kept.accelerationMultiplier, now.accelerationMultiplier);
}

inline std::uint64_t SplinePathComplexRotation::GroundRevision() const {
  if (game_resolver_ != nullptr) return game_resolver_->AnswersRevision();
  return resolver_ != nullptr ? resolver_->AnswersRevision() : 0;
}

// SameInputs(kept, Inputs(target, motion)) && IsStillStep(deltaTime), without building the inputs.
inline bool SplinePathComplexRotation::StillAsKept(const engine::Transform& target, const SplinePathMotion& motion,
                                                   float deltaTime) const {
  if (!kept_aim_ || !still_step_) return false;
  const AimInputs& kept = kept_aim_->first;
  const std::uint64_t ground = GroundRevision();
  if (ground == 0 || kept.ground != ground || kept.chainStamp != target.ChainStamp() || kept.target != &target ||
      kept.motion != &motion || kept.resolver != resolver_)
    return false;
  // As Inputs lays them out, by their bits, each against its kept one: gathered into one place
  // first, they would be read back wider than they were just written, which waits for the writes.
  const auto same = [](float now, float then) {
    return std::bit_cast<std::uint32_t>(now) == std::bit_cast<std::uint32_t>(then);
  };
  static_assert(sizeof(AimInputs{}.values) / sizeof(float) == 8);
  return same(motion.SplinePosition(), kept.values[0]) && same(world_position_z_, kept.values[1]) &&
         same(endPointsOffsetX, kept.values[2]) && same(endPointsOffsetY, kept.values[3]) &&
         same(tracksDiffFactor, kept.values[4]) && same(heightTValue, kept.values[5]) &&
         same(heightMaxDiff, kept.values[6]) && same(0.0f, kept.values[7]) && IsStillStep(deltaTime);
}

// Registers the ground-motion components with the engine's component registry (once at start-up).
void RegisterTerrainMotionComponents();

}  // namespace quillmoor::terrain
