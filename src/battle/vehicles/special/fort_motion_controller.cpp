/*
 * Places a unit once and then leaves it there. Initialize turns the start position into a spline
 * point, asks SeatHeight for the lowest ground under the base, and writes position and rotation to
 * the transform that Target picks. The stored spline position is what later callers read, while
 * the world position comes from the transform itself.
 */
#include "battle/vehicles/special/fort_motion_controller.h"

#include <algorithm>

namespace quillmoor::vehicles {

void FortMotionController::Describe(engine::ComponentType<FortMotionController>& type) {
  type.Field("targetTransform", &FortMotionController::targetTransform)
      .Field("yOffset", &FortMotionController::yOffset)
      .Field("footprintWidth", &FortMotionController::footprintWidth, engine::kNonNegative);
}

engine::Transform& FortMotionController::Target() const {
  if (engine::Transform* target = targetTransform.Get()) return *target;
  return GetTransform();
}

float FortMotionController::SeatHeight(const terrain::IMotionResolver& resolver, float x, float width) {
  float lowest = resolver.GetPositionOnSplineFromPositionX(x).y;
  // A zero, negative or NaN width fails this test, leaving the centre height as the answer.
  if (!(width > 0.0f)) return lowest;
  // Past the ground's ends the lookup answers the end point.
  for (int i = 0; i < FootprintSamples; ++i) {
    // Width 4 at x 10 samples 8, 8.5 and so on up to 12.
    const float sampleX = x - width * 0.5f + width * static_cast<float>(i) / static_cast<float>(FootprintSamples - 1);
    lowest = std::min(lowest, resolver.GetPositionOnSplineFromPositionX(sampleX).y);
  }
  return lowest;
}

void FortMotionController::Initialize(float /*speed*/, float startPosition, terrain::IMotionResolver& motionResolver,
                                      level::AnchorType anchorType, const level::AnchorsContainer* anchors,
                                      terrain::ITerrainEvents* /*terrainEvents*/, CorrectAimCallback /*correctAim*/) {
  spline_position_ = motionResolver.GetSplinePosition(startPosition);
  const engine::Vector3 ground = motionResolver.ResolvePosition(spline_position_);
  const float z = anchors != nullptr ? anchors->GetPositionZ(anchorType) : 0.0f;
  engine::Transform& target = Target();
  // The x comes from the resolved spline point, so seat and stored spline position agree.
  target.SetPosition({ground.x, SeatHeight(motionResolver, ground.x, footprintWidth) + yOffset, z});
  target.SetRotation(0.0f);
}

}  // namespace quillmoor::vehicles
