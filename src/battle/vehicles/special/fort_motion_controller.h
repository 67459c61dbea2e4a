#pragma once
// The fort's place: it never drives. At initialisation it stands at its start on the ground,
// upright, seated on the lowest ground under its base so that none of the base hangs over a
// slope (the higher side sinks into the ground instead), raised by "yOffset". It does not follow
// later changes of the ground: a crater under a fort leaves it standing.
//
// Component type "FortMotionController": "targetTransform" (what is placed; empty: its own object),
// "yOffset" (0), "footprintWidth" (the base's width in world units; 0 seats it on the ground point
// under its centre). Main thread only.

#include "battle/vehicles/motion/vehicle_motion_controller.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::vehicles {

class FortMotionController final : public VehicleMotionController {
 public:
  // Samples of the ground under the base, its ends included.
  static constexpr int FootprintSamples = 9;

  static void Describe(engine::ComponentType<FortMotionController>& type);

  engine::Handle<engine::Transform> targetTransform;
  float yOffset = 0.0f;
  float footprintWidth = 0.0f;

  // The lowest ground height under a base of `width` centred at `x` (the ground's own height at x
  // for a width of 0).
  static float SeatHeight(const terrain::IMotionResolver& resolver, float x, float width);

  void Initialize(float speed, float startPosition, terrain::IMotionResolver& motionResolver,
                  level::AnchorType anchorType, const level::AnchorsContainer* anchors,
                  terrain::ITerrainEvents* terrainEvents, CorrectAimCallback correctAim) override;
  void Deinitialize() override {}

  vehicles::MovementDirection MovementDirection() const override { return vehicles::MovementDirection::Still; }
  float LeftBoundaryDistance() const override { return 0.0f; }
  float RightBoundaryDistance() const override { return 0.0f; }
  bool IsAdjustmentAllowed() const override { return false; }
  void SetIsAdjustmentAllowed(bool) override {}
  bool IsForcedMovement() const override { return false; }
  void SetIsForcedMovement(bool) override {}
  float Speed() const override { return 0.0f; }
  float SplinePosition() const override { return spline_position_; }
  const terrain::TerrainSmoothSettings& TerrainSmoothSettings() const override { return smooth_settings_; }
  float TopSpeed() const override { return 0.0f; }
  float DynamicSpeedMultiplier() const override { return dynamic_speed_multiplier_; }
  void SetDynamicSpeedMultiplier(float multiplier) override { dynamic_speed_multiplier_ = multiplier; }
  float LastTranslation() const override { return 0.0f; }

  void SetNearestSplinePosition() override {}
  void Move() override {}
  void StartForcedMove(engine::Handle<engine::Transform>) override {}
  void StopForcedMove() override {}
  void SetSpeedDirection(float) override {}
  void Brake() override {}
  engine::Vector3 CalculateMaxPosition(float, vehicles::MovementDirection) const override { return {}; }
  void CustomUpdate(float) override {}
  float GetNextSplineTranslation(float) const override { return 0.0f; }
  engine::Vector3 WorldPosition() const override { return Target().GetPosition(); }

 private:
  engine::Transform& Target() const;

  float spline_position_ = 0.0f;
  float dynamic_speed_multiplier_ = 1.0f;
  terrain::TerrainSmoothSettings smooth_settings_;
};

}  // namespace quillmoor::vehicles
