#pragma once
// Scene components that hold the terrain template's authored pieces:
// - "SplineController" (SplineControllerComponent): "curve", the curve file under the content root
//   (content/terrain/curves/rolling_hills.json → "terrain/curves/rolling_hills.json"), and
//   "segmentWidth" (0.25). The curve is read when first asked for.
// - "TerrainSmoother" (TerrainSmootherComponent): the smoother's template values under their own
//   names ("cutSpikeRange", "cutSpikeIterations", "smoothAfterCut", "cutSmoothIterations",
//   "spikeWidth", "spikeAngle", "spikeAddHeight", "spikeSmoothSteps").

#include <memory>
#include <string>

#include "battle/terrain/spline_controller.h"
#include "battle/terrain/terrain_smoother.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::terrain {

class SplineControllerComponent : public engine::Component {
 public:
  std::string curve;
  float segmentWidth = SplineController::kDefaultSegmentWidth;

  // Reads the curve file on first use (TerrainException naming the file when it cannot be read);
  // SetCurve replaces both the file and the controller.
  SplineController& Controller();
  void SetCurve(std::shared_ptr<engine::BezierCurve> curve);

  static void Describe(engine::ComponentType<SplineControllerComponent>& type);

 private:
  std::unique_ptr<SplineController> controller_;
};

class TerrainSmootherComponent : public engine::Component {
 public:
  float cutSpikeRange = 1.2f;
  int cutSpikeIterations = 3;
  bool smoothAfterCut = true;
  int cutSmoothIterations = 3;
  float spikeWidth = 3.0f;
  float spikeAngle = 60.0f;
  float spikeAddHeight = 2.0f;
  int spikeSmoothSteps = 4;

  // The smoother with the component's current values.
  TerrainSmoother& Smoother() noexcept;

  static void Describe(engine::ComponentType<TerrainSmootherComponent>& type);

 private:
  TerrainSmoother smoother_;
};

}  // namespace quillmoor::terrain
