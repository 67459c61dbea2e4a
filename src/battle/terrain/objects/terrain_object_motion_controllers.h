#pragma once
// How ground objects keep their place on the deformable ground. The moving controller walks an
// object along the ground (the ground motion and tilt components do the work) and re-seats it only
// after craters; the static controller seats a sitting object once and re-seats it after any
// ground change whose changed X range covers it. Both listen to ground refreshes between
// Initialize and Deinitialize. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "battle/terrain/motion/spline_path_manual_resolver.h"
#include "battle/terrain/motion/spline_path_motion.h"
#include "battle/terrain/motion/spline_path_rotation.h"
#include "battle/terrain/motion/terrain_motion.h"
#include "battle/terrain/motion_resolver.h"
#include "battle/terrain/terrain_events.h"
#include "battle/terrain/terrain_refresh_data.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/scene/component_registry.h"
#include "foundation/components/transform_extensions.h"
#include "foundation/effects/smooth_translation_helper.h"
#include "foundation/flow/callback_list.h"
#include "foundation/updater/updatable.h"

namespace quillmoor::foundation {
class IUpdaterService;
}

namespace quillmoor::terrain {

class BaseTerrainObjectMotionController : public engine::Component, public ITerrainMotion {
 public:
  // Null before Initialize.
  IMotionResolver* MotionResolver() const noexcept { return motion_resolver_; }

  // Both only keep the resolver; the hub and the resolver must outlive Deinitialize.
  virtual void Initialize(ITerrainEvents& terrainEvents, float splineTf, float worldPositionZ,
                          IMotionResolver& motionResolver);
  virtual void Initialize(ITerrainEvents& terrainEvents, const foundation::Bounds& bounds, float worldPositionZ,
                          IMotionResolver& motionResolver);
  virtual void Deinitialize() = 0;

 protected:
  IMotionResolver* motion_resolver_ = nullptr;
};

// Walks along the ground; stepped every frame through the updater service. File fields
// "splinePathMotion", "splinePathRotation", "speed", "runSpeed", "rotationConfig"; wired operations
// "Move" and "Brake".
class TerrainObjectMotionController : public BaseTerrainObjectMotionController, public foundation::IUpdatable {
 public:
  static constexpr float DefaultSpeed = 5.0f;
  static constexpr float DefaultRunSpeed = 8.0f;

  static void Describe(engine::ComponentType<TerrainObjectMotionController>& type);

  // Template values.
  engine::Handle<SplinePathMotion> splinePathMotion;
  engine::Handle<SplinePathRotation> splinePathRotation;
  float speed = DefaultSpeed;
  float runSpeed = DefaultRunSpeed;
  foundation::SmoothTranslationConfig rotationConfig;

  // The frame calls come from this service (the game's updater when none is set).
  void SetUpdaterService(std::shared_ptr<foundation::IUpdaterService> updaterService) {
    updater_ = std::move(updaterService);
  }

  using BaseTerrainObjectMotionController::Initialize;
  // Starts the ground motion (walking speed) and the tilt, listens to ground refreshes and joins
  // the frame calls. Again without Deinitialize starts over.
  void Initialize(ITerrainEvents& terrainEvents, float splineTf, float worldPositionZ,
                  IMotionResolver& motionResolver) override;
  void Deinitialize() override;
  bool IsInitialized() const noexcept { return terrain_events_ != nullptr; }

  // The ground motion, then the tilt.
  void CustomUpdate(float deltaTime) override;
  void Move();
  void Brake();
  // Running speed when `run`, else walking speed.
  void ChangeRunState(bool run);
  float SpeedDirection() const;
  void SetSpeedDirection(float direction);

  float SplinePosition() const override;
  float Speed() const override;
  // Nothing: a walking object is placed by its motion.
  void SetNearestSplinePosition() override {}

 private:
  void OnTerrainRefreshed(TerrainRefreshData& refreshData);
  // Whether a refresh re-seats the walker: asked of the record alone, before the walker is read.
  static bool MovesWalker(const TerrainRefreshData& refreshData);

  ITerrainEvents* terrain_events_ = nullptr;
  int refreshed_token_ = 0;
  std::shared_ptr<foundation::IUpdaterService> updater_;
};

// Sits on the ground. File field "resolver".
class TerrainObjectStaticMotionController : public BaseTerrainObjectMotionController {
 public:
  static void Describe(engine::ComponentType<TerrainObjectStaticMotionController>& type);

  // Template value.
  engine::Handle<SplinePathManualResolver> resolver;

  using BaseTerrainObjectMotionController::Initialize;
  // Seats and tilts the object at the ground parameter, enables re-tilting and listens to ground
  // refreshes. Again without Deinitialize starts over.
  void Initialize(ITerrainEvents& terrainEvents, float splineTf, float worldPositionZ,
                  IMotionResolver& motionResolver) override;
  void Deinitialize() override;
  bool IsInitialized() const noexcept { return terrain_events_ != nullptr; }

  float SplinePosition() const override;
  float Speed() const override { return 0.0f; }
  void SetNearestSplinePosition() override {}

  // Whether a re-seat also re-tilts (on after Initialize).
  bool IsRotationEnabled() const noexcept { return is_rotation_enabled_; }
  void SetIsRotationEnabled(bool enabled) noexcept { is_rotation_enabled_ = enabled; }
  // The placing component's flag that allows re-tilting at all.
  bool AutoRotate() const;
  void SetAutoRotate(bool value);

  // The absolute ground tilt at the object is below `maxSlopeAngle` (degrees).
  bool IsValidAngle(float maxSlopeAngle) const;
  // The ground tilt at the object, in degrees; 0 before Initialize.
  float GetCurrentResolvedAngle() const;
  void SetRotation(float angle);

  // Re-seats the object when its X lies in the refresh's changed X range (ends included).
  void TryAutoAdjustPosition(TerrainRefreshData& refreshData);
  // Whether TryAutoAdjustPosition would re-seat the object now (it reads the same, changes nothing).
  bool Covers(TerrainRefreshData& refreshData) const;

  int SubscribeOnPositionAutoAdjusted(std::function<void()> callback) {
    return on_position_auto_adjusted_.Subscribe(std::move(callback));
  }
  void UnsubscribeOnPositionAutoAdjusted(int token) { on_position_auto_adjusted_.Unsubscribe(token); }

 private:
  // Covers, inlined into the refresh listener (which every refresh calls): defined and used only in
  // this type's source.
  inline bool CoversHere(TerrainRefreshData& refreshData) const;

  ITerrainEvents* terrain_events_ = nullptr;
  int refreshed_token_ = 0;
  bool is_rotation_enabled_ = true;
  foundation::CallbackList<> on_position_auto_adjusted_;
  // The target's world position as Covers last read it.
  mutable engine::KeptWorldPosition kept_position_;
};

}  // namespace quillmoor::terrain
