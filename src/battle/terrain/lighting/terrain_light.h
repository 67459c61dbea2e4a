#pragma once
// A dynamic point light and a heat-haze distortion, both faders that register with the terrain
// lighting when they start. The weapon component that carries one calls Initialize with the
// lighting controller of its weapon component data, and Deinitialize at its teardown.

#include <memory>

#include "battle/terrain/lighting/fader.h"
#include "engine/core/math.h"

namespace quillmoor::terrain {

class TerrainFxController;

class TerrainLight : public Fader<TerrainLight> {
 public:
  float range = 50.0f;
  engine::Color color{1.0f, 0.8f, 0.5f, 1.0f};

  TerrainLight() = default;
  // The colour times the intensity (alpha too).
  engine::Color Color() const noexcept;
  // Starts fading, then registers with `fxController` (kept weakly; null: fades unregistered).
  void Initialize(const std::shared_ptr<TerrainFxController>& fxController);
  std::shared_ptr<engine::Component> Clone() const override;

 protected:
  TerrainLight(const TerrainLight& other) = default;
};

class TerrainDistortion : public Fader<TerrainDistortion> {
 public:
  static constexpr float ElasticCompensationCoefficient = 0.67f;
  float range = 50.0f;
  float value = 1.0f;

  TerrainDistortion() = default;
  // value × intensity × ElasticCompensationCoefficient.
  float Distortion() const noexcept;
  void Initialize(const std::shared_ptr<TerrainFxController>& fxController);
  std::shared_ptr<engine::Component> Clone() const override;

 protected:
  TerrainDistortion(const TerrainDistortion& other) = default;
};

}  // namespace quillmoor::terrain
