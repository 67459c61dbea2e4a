#pragma once
// The straight previews. Both place their anchor at the aim start point, turned so its up axis
// points along the aim, and fade their view with AlphaMultiplier:
// - LinearTrajectory stretches its view's height to the distance the weapon flies in
//   maxAvailableLengthMultiplier seconds at full strength (the width is kept);
// - SideTrajectory keeps its view's size (a left/right marker).
//
// Template types "LinearTrajectory" (fields as every preview plus "trajectoryView",
// "maxAvailableLengthMultiplier") and "SideTrajectory" ("trajectoryView"). Main thread only.

#include <memory>

#include "battle/vehicles/aiming/aim_trajectory.h"
#include "engine/render/sprite_renderer.h"

namespace quillmoor::vehicles {

class BeamTrajectoryBase : public BaseAimTrajectory {
 public:
  const std::shared_ptr<engine::SpriteRenderer>& TrajectoryView() const noexcept { return trajectory_view_; }
  void SetTrajectoryView(std::shared_ptr<engine::SpriteRenderer> view) { trajectory_view_ = std::move(view); }

 protected:
  template <class T>
  static void DescribeBeam(engine::ComponentType<T>& type) {
    DescribeTrajectory(type);
    type.Field("trajectoryView", &BeamTrajectoryBase::trajectory_view_);
  }
  // Anchor at the aim start (z of the anchor layer), up along the aim; the view's alpha.
  void PlaceAlongAim();
  // The view (if any) is coloured as an update would colour it, with no alpha, behind an anchor
  // that hides it: an update would only move and size what is not drawn. The first update after
  // the anchor shows places it all again.
  bool WaitsHidden();
  void HideCompletely() override;

 private:
  void ApplyViewAlpha() const;
  std::shared_ptr<engine::SpriteRenderer> trajectory_view_;
};

class LinearTrajectory final : public BeamTrajectoryBase {
 public:
  static void Describe(engine::ComponentType<LinearTrajectory>& type);
  float MaxAvailableLengthMultiplier() const noexcept { return max_available_length_multiplier_; }
  void SetMaxAvailableLengthMultiplier(float value) noexcept { max_available_length_multiplier_ = value; }

 protected:
  void UpdateTrajectory(float deltaTime) override;

 private:
  float max_available_length_multiplier_ = 1.0f;
};

class SideTrajectory final : public BeamTrajectoryBase {
 public:
  static void Describe(engine::ComponentType<SideTrajectory>& type) { DescribeBeam(type); }

 protected:
  void UpdateTrajectory(float deltaTime) override;
};

}  // namespace quillmoor::vehicles
