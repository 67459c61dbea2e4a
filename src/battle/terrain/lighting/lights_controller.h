#pragma once
// Up to 10 point lights and 10 distortions written into the renderers' property blocks each
// frame, in registration order; lights past the tenth wait (their faders do not run) until
// one of the first ten goes. Lights also drive an automatic exposure that moves 5 % a frame
// toward 0.5 − 0.5 / log10(S / 2 + 10), S = Σ range × colour per channel. Main thread only.

#include <array>
#include <memory>
#include <vector>

#include "battle/terrain/lighting/terrain_light.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/material.h"

namespace quillmoor::terrain {

class ColorScheme;

class LightsController {
 public:
  static constexpr int LightDataSize = 6;
  static constexpr int MaxLightsCount = 10;
  static constexpr int LightsDataSize = 60;
  static constexpr float ExposureStep = 0.05f;
  static constexpr const char* LightsCountProperty = "_LightsCount";
  static constexpr const char* LightsProperty = "_Lights";
  static constexpr const char* ExposureProperty = "_Exposure";
  static constexpr const char* GlobalLightColorProperty = "_GlobalLightColor";
  static constexpr const char* GlobalLightVectorProperty = "_GlobalLightVector";

  // Template value: write the global light every frame, not only after a change.
  bool dynamicallyUpdateGlobalLight = false;

  LightsController() = default;
  LightsController(const LightsController&) = delete;
  LightsController& operator=(const LightsController&) = delete;
  ~LightsController() { Deinitialize(); }

  // Global colour as given, direction normalised (a zero direction stays zero), data zeroed.
  void Initialize(const ColorScheme& colorScheme);
  void Initialize(engine::Color globalLightColor, engine::Vector3 globalLightVector);
  // Drops the lights (the debug ones first of all).
  void Deinitialize();

  // Registered once; gone or removed lights are dropped at the next update.
  void AddLight(const std::shared_ptr<TerrainLight>& light);
  // Re-normalises the global direction and marks it changed (the editor's tool).
  void SetGlobalLight(engine::Color color, engine::Vector3 vector);

  // One frame: drop removed lights, advance and write the first ten, move the exposure and
  // write everything into every block (Advance, then Write into each).
  void UpdatePropertyBlocks(std::vector<engine::MaterialPropertyBlock*>& blocks, float deltaTime);
  // The frame's step without the writes. Answers whether what Write puts into a block differs
  // from what it put after the last Advance (count, data, exposure, or the global light due).
  bool Advance(float deltaTime);
  // This frame's values into a block (the global light only in a frame that has it due).
  void Write(engine::MaterialPropertyBlock& block) const;
  // The values a renderer gets when it is registered.
  void WriteDefaults(engine::MaterialPropertyBlock& block) const;

  int ActiveLightsCount() const noexcept { return static_cast<int>(lights_.size()); }
  const std::array<float, LightsDataSize>& LightData() const noexcept { return data_; }
  engine::Vector3 Exposure() const noexcept { return exposure_; }
  engine::Color GlobalLightColor() const noexcept { return global_color_; }
  engine::Vector3 GlobalLightVector() const noexcept { return global_vector_; }

 private:
  struct Entry {
    engine::Handle<TerrainLight> light;
    int token = 0;
  };
  void DropRemoved();

  std::vector<Entry> lights_;
  std::vector<const TerrainLight*> to_remove_;
  std::array<float, LightsDataSize> data_{};
  engine::Vector3 exposure_;
  engine::Color global_color_;
  engine::Vector3 global_vector_;
  int count_ = 0;
  bool global_changed_ = false;
  bool write_global_ = false;  // this frame's Write includes the global light
};

class DistortionsController {
 public:
  static constexpr int DistortionDataSize = 4;
  static constexpr int MaxDistortionsCount = 10;
  static constexpr int DistortionsDataSize = 40;
  static constexpr const char* DistortionsCountProperty = "_DistortionsCount";
  static constexpr const char* DistortionsProperty = "_Distortions";

  DistortionsController() = default;
  DistortionsController(const DistortionsController&) = delete;
  DistortionsController& operator=(const DistortionsController&) = delete;
  ~DistortionsController() { Deinitialize(); }

  void Initialize();
  void Deinitialize();
  void AddDistortion(const std::shared_ptr<TerrainDistortion>& distortion);
  void UpdateMaterials(std::vector<engine::MaterialPropertyBlock*>& blocks, float deltaTime);
  // As for the lights: the step, answering whether the written values change, and the writes.
  bool Advance(float deltaTime);
  void Write(engine::MaterialPropertyBlock& block) const;
  void WriteDefaults(engine::MaterialPropertyBlock& block) const;

  int ActiveDistortionsCount() const noexcept { return static_cast<int>(distortions_.size()); }
  const std::array<float, DistortionsDataSize>& DistortionData() const noexcept { return data_; }

 private:
  struct Entry {
    engine::Handle<TerrainDistortion> distortion;
    int token = 0;
  };
  void DropRemoved();

  std::vector<Entry> distortions_;
  std::vector<const TerrainDistortion*> to_remove_;
  std::array<float, DistortionsDataSize> data_{};
  int count_ = 0;
};

}  // namespace quillmoor::terrain
