/*
 * Steps the two beam previews. Unless WaitsHidden lets the frame be skipped, the anchor is moved
 * and turned and the view recoloured; LinearTrajectory then sizes its view from the weapon's
 * prediction. AimSource() is used here without a null check because CustomUpdate steps a preview
 * only while it has one.
 */
#include "battle/vehicles/aiming/beam_trajectories.h"

#include <cmath>
#include <numbers>

#include "engine/core/same_bits.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace quillmoor::vehicles {

void BeamTrajectoryBase::ApplyViewAlpha() const {
  if (!trajectory_view_) return;
  engine::Color color = trajectory_view_->GetColor();
  color.a = AlphaMultiplier();
  trajectory_view_->SetColor(color);
}

void BeamTrajectoryBase::HideCompletely() { ApplyViewAlpha(); }

bool BeamTrajectoryBase::WaitsHidden() {
  // A view swapped in with another alpha fails this test, so one more update runs and colours it
  // even behind an inactive anchor.
  if (trajectory_view_ && !engine::SameBits(trajectory_view_->GetColor().a, AlphaMultiplier())) return false;
  return IsHiddenByAnchorKept();
}

void BeamTrajectoryBase::PlaceAlongAim() {
  const engine::Vector2 aim = AimSource()->AimVector();
  if (const auto anchor = TrajectoryAnchor()) {
    engine::Transform& transform = anchor->GetTransform();
    // Up (the local y axis) along the aim: the aim's angle less a quarter turn.
    const float degrees = std::atan2(aim.y, aim.x) * 180.0f / std::numbers::pi_v<float> - 90.0f;
    // An aim of (0, 1) gives 0 degrees and (1, 0) gives -90; a zero aim also gives -90, as
    // atan2(0, 0) is 0.
    transform.SetPositionAndRotation(WithAnchorZ(AimSource()->AimStartPoint()), degrees);
  }
  ApplyViewAlpha();
}

void LinearTrajectory::Describe(engine::ComponentType<LinearTrajectory>& type) {
  DescribeBeam(type);
  type.Field("maxAvailableLengthMultiplier", &LinearTrajectory::max_available_length_multiplier_, engine::kUnitInterval);
}

// The other side's beam waits hidden through the turns it is not aiming.
void LinearTrajectory::UpdateTrajectory(float) {
  if (WaitsHidden()) return;
  PlaceAlongAim();
  const auto& view = TrajectoryView();
  const weapons::ITrajectoryPredictable* weapon = SelectedWeapon();
  if (!view || weapon == nullptr) return;
  const engine::Vector2 aim = AimSource()->AimVector();
  const float length = aim.Magnitude();
  // Only the direction is passed on: an aim of (0.3, 0.4) has length 0.5 and becomes (0.6, 0.8),
  // so a weaker pull does not shorten the beam.
  const engine::Vector2 direction = length > 1e-5f ? aim / length : engine::Vector2::Zero();
  const float beam =
      weapon->PredictTrajectoryAtTime(max_available_length_multiplier_, direction, engine::Vector2::Zero())
          .XY()
          .Magnitude();
  view->SetSize({view->GetLocalSize().x, beam});
}

void SideTrajectory::UpdateTrajectory(float) {
  if (!WaitsHidden()) PlaceAlongAim();
}

}  // namespace quillmoor::vehicles
