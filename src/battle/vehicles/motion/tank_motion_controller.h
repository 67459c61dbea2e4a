#pragma once
// The tank's drive: a ground motion with a smooth start and stop, tilted to the ground by the
// track-following tilt, re-seated when the ground under it changes, and the aim kept in step with
// the tilt while the tank rolls.

#include "battle/terrain/motion/spline_path_motion.h"
#include "battle/terrain/motion/spline_path_rotation.h"
#include "battle/terrain/refresh_listener_group.h"
#include "battle/vehicles/motion/vehicle_motion_controller.h"
#include "engine/scene/component_registry.h"
#include "foundation/effects/smooth_translation_helper.h"

namespace quillmoor::vehicles {

class TankMotionController final : public VehicleMotionController {
 private:
  // The flags and the two handles a frame reads, side by side and first, beside the base's tank
  // flag the vehicle's frame reads before calling: one or two cache lines.
  bool is_adjustment_allowed_ = true;
  bool is_forced_movement_ = false;
  engine::Handle<terrain::SplinePathMotion> motion_;
  engine::Handle<terrain::SplinePathComplexRotation> rotation_;

 public:
  static void Describe(engine::ComponentType<TankMotionController>& type);

  TankMotionController() : VehicleMotionController(true) {}

  // Template values. Empty motion or tilt handles fall back to the components on this object.
  engine::Handle<terrain::SplinePathMotion> splinePathMotion;
  engine::Handle<terrain::SplinePathComplexRotation> splinePathRotation;
  foundation::SmoothTranslationConfig rotationConfig;

  // Throws VehicleException without a ground motion.
  void Initialize(float speed, float startPosition, terrain::IMotionResolver& motionResolver,
                  level::AnchorType anchorType, const level::AnchorsContainer* anchors,
                  terrain::ITerrainEvents* terrainEvents, CorrectAimCallback correctAim) override;
  void Deinitialize() override;
  bool IsInitialized() const { return Live() != nullptr; }

  vehicles::MovementDirection MovementDirection() const override;
  float LeftBoundaryDistance() const override;
  float RightBoundaryDistance() const override;
  // One motion look-up for the three answers a follower asks every frame; inline, as the follower
  // and the controller call it directly.
  void SplinePlace(float& position, float& left, float& right) const override {
    const auto* motion = Live();
    if (motion == nullptr) {
      position = left = right = 0.0f;
      return;
    }
    position = motion->SplinePosition();
    motion->BoundaryDistances(left, right);
  }
  bool IsAdjustmentAllowed() const override { return is_adjustment_allowed_; }
  void SetIsAdjustmentAllowed(bool allowed) override { is_adjustment_allowed_ = allowed; }
  bool IsForcedMovement() const override { return is_forced_movement_; }
  void SetIsForcedMovement(bool forced) override { is_forced_movement_ = forced; }
  float Speed() const override;
  float SplinePosition() const override {
    const auto* motion = Live();
    return motion != nullptr ? motion->SplinePosition() : 0.0f;
  }
  const terrain::TerrainSmoothSettings& TerrainSmoothSettings() const override;
  float TopSpeed() const override;
  float DynamicSpeedMultiplier() const override;
  void SetDynamicSpeedMultiplier(float multiplier) override;
  void SetIsTowed(bool towed) override;
  float LastTranslation() const override;

  void SetNearestSplinePosition() override;
  void Move() override;
  void StartForcedMove(engine::Handle<engine::Transform> target) override;
  void StopForcedMove() override;
  void SetSpeedDirection(float direction) override;
  void Brake() override;
  engine::Vector3 CalculateMaxPosition(float availableDistance,
                                       vehicles::MovementDirection movementDirection) const override;
  void CustomUpdate(float deltaTime) override;
  float GetNextSplineTranslation(float deltaTime) const override;
  engine::Vector3 WorldPosition() const override;

  engine::Transform* ForcedMoveTarget() const { return forced_move_target_.Get(); }

 protected:
  void OnDestroy() override { Deinitialize(); }

 private:
  // The ground motion while it lives; null before Initialize.
  terrain::SplinePathMotion* Live() const { return motion_.Get(); }
  terrain::SplinePathMotion& Motion() const;
  void PointAtForcedTarget();
  void OnTerrainRefreshed(const terrain::TerrainRefreshData& change);
  // Every tank hears every refresh: the tanks that subscribed one after another are called in one
  // loop (see RefreshListenerGroup).
  using RefreshGroup = terrain::RefreshListenerGroup<TankMotionController>;
  friend RefreshGroup;
  static void RefreshMembers(const std::vector<TankMotionController*>& tanks, terrain::TerrainRefreshData& change);

  RefreshGroup* refresh_group_ = nullptr;
  engine::Handle<engine::Transform> forced_move_target_;
  CorrectAimCallback correct_aim_;
};

}  // namespace quillmoor::vehicles
