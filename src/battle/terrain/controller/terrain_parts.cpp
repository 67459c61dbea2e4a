/*
 * Turns the fields authored on two scene components into working objects: a spline controller over
 * a curve, and a smoother. The spline controller is made on demand and kept, while the smoother's
 * settings are copied in anew at each request. A changed curve name therefore does not reach a
 * spline controller that already exists.
 */
#include "battle/terrain/controller/terrain_parts.h"

#include "battle/terrain/terrain_exceptions.h"
#include "engine/core/content.h"
#include "engine/scene/serialization.h"

namespace quillmoor::terrain {

// An empty curve name is allowed and gives a default BezierCurve. If loading throws, controller_
// stays empty, so the next call tries the file again.
SplineController& SplineControllerComponent::Controller() {
  if (!controller_) {
    std::shared_ptr<engine::BezierCurve> loaded;
    if (curve.empty()) {
      loaded = std::make_shared<engine::BezierCurve>();
    } else {
      try {
        loaded = std::make_shared<engine::BezierCurve>(engine::BezierCurve::LoadFile(
            engine::ContentFilePath(engine::GetContentRoot(), curve, "SplineController.curve")));
      } catch (const std::exception& error) {
        throw TerrainException("Terrain curve '" + curve + "' cannot be read: " + error.what());
      }
    }
    controller_ = std::make_unique<SplineController>(std::move(loaded), segmentWidth);
  }
  return *controller_;
}

// The curve field keeps its text. The old controller is destroyed, so references from earlier
// Controller() calls must not be used afterwards.
void SplineControllerComponent::SetCurve(std::shared_ptr<engine::BezierCurve> newCurve) {
  controller_ = std::make_unique<SplineController>(std::move(newCurve), segmentWidth);
}

void SplineControllerComponent::Describe(engine::ComponentType<SplineControllerComponent>& type) {
  type.Field("curve", &SplineControllerComponent::curve)
      .Field("segmentWidth", &SplineControllerComponent::segmentWidth);
}

// Settings changed directly on the returned smoother last only until the next call, which
// overwrites all eight.
TerrainSmoother& TerrainSmootherComponent::Smoother() noexcept {
  smoother_.cutSpikeRange = cutSpikeRange;
  smoother_.cutSpikeIterations = cutSpikeIterations;
  smoother_.smoothAfterCut = smoothAfterCut;
  smoother_.cutSmoothIterations = cutSmoothIterations;
  smoother_.spikeWidth = spikeWidth;
  smoother_.spikeAngle = spikeAngle;
  smoother_.spikeAddHeight = spikeAddHeight;
  smoother_.spikeSmoothSteps = spikeSmoothSteps;
  return smoother_;
}

void TerrainSmootherComponent::Describe(engine::ComponentType<TerrainSmootherComponent>& type) {
  using C = TerrainSmootherComponent;
  type.Field("cutSpikeRange", &C::cutSpikeRange)
      .Field("cutSpikeIterations", &C::cutSpikeIterations)
      .Field("smoothAfterCut", &C::smoothAfterCut)
      .Field("cutSmoothIterations", &C::cutSmoothIterations)
      .Field("spikeWidth", &C::spikeWidth)
      .Field("spikeAngle", &C::spikeAngle)
      .Field("spikeAddHeight", &C::spikeAddHeight)
      .Field("spikeSmoothSteps", &C::spikeSmoothSteps);
}

}  // namespace quillmoor::terrain
