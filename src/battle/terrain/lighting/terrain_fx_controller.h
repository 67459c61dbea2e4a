#pragma once
// The terrain lighting. Every renderer drawn over the ground (body and surface strip, vehicles,
// terrain objects, decals, pebbles, affect visuals) registers here; each frame the controller
// writes the lights, distortions and light map into the renderers' property blocks, and it
// picks the lighting quality (Bump, Flat, Off), stepping down while the frame rate stays
// below 45 in Auto. The global shader keywords "LIGHTS_ON" (unless Off) and "LIGHTS_BUMP"
// (Bump only) follow the effective mode.
//
// Values every registered renderer's block holds: "_SplineLeft", "_SplineWidth" (the terrain
// bounds' minimum X and width), "_TerrainLightTex", "_TerrainLightRect" (the light map's world
// square: left, bottom, size, size), "_TerrainLightShadow", "_LightsCount", "_Lights" (60 floats), "_Exposure",
// "_GlobalLightColor", "_GlobalLightVector", "_DistortionsCount", "_Distortions" (40 floats).
//
// The terrain controller calls Initialize with the terrain bounds, the body renderer first and
// the surface strip second, and the colour scheme; CutLightMap at each crater; Deinitialize at
// teardown. Without an updater service (SetUpdaterService, else the service locator's) nothing
// drives CustomUpdate; callers may drive it themselves. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "battle/terrain/indent.h"
#include "battle/terrain/lighting/light_map.h"
#include "battle/terrain/lighting/light_render_mode.h"
#include "battle/terrain/lighting/lights_controller.h"
#include "battle/terrain/lighting/terrain_fx_exception.h"
#include "battle/terrain/lighting/terrain_light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "foundation/components/transform_extensions.h"

namespace quillmoor::foundation {
class IUpdaterService;
}

namespace quillmoor::terrain {

class ColorScheme;

class TerrainFxController : public engine::Component {
 public:
  static constexpr int ModeFpsLimit = 45;
  static constexpr int ExpectationValue = 120;
  static constexpr std::string_view LightOnShaderKeyword = "LIGHTS_ON";
  static constexpr std::string_view LightBumpShaderKeyword = "LIGHTS_BUMP";
  static constexpr const char* SplineLeftProperty = "_SplineLeft";
  static constexpr const char* SplineWidthProperty = "_SplineWidth";
  static constexpr const char* LightRectProperty = "_TerrainLightRect";
  static constexpr const char* LightShadowProperty = "_TerrainLightShadow";

  // Template value (file field "lightMapShadow"): how dark the light map's "inside the ground"
  // (red 0) draws, 0 … 1.
  float lightMapShadow = 0.55f;

  static void Describe(engine::ComponentType<TerrainFxController>& type);

  TerrainFxController();
  ~TerrainFxController() override;

  void SetUpdaterService(std::shared_ptr<foundation::IUpdaterService> updaterService);

  // Takes the developer override of the mode, sets the keywords, builds the light map from the
  // renderers' silhouette, starts the lights (colour scheme) and distortions, registers the
  // renderers and starts the per-frame calls. Null renderers are skipped.
  void Initialize(const foundation::Bounds& terrainBounds,
                  const std::vector<std::shared_ptr<engine::Renderer>>& renderers, const ColorScheme& colorScheme);
  // Drops the lights, forgets the renderers and stops the per-frame calls. Safe to repeat.
  void Deinitialize();
  bool IsInitialized() const noexcept { return initialized_; }

  // Nothing for a null or already registered renderer; otherwise its property block gets the
  // defaults (see the top of this file) and it is updated every frame from now on.
  void AddRenderer(const std::shared_ptr<engine::Renderer>& renderer);
  // Nothing while no renderer is registered; throws TerrainFXException "Trying to remove
  // missing renderer" for one that is not registered.
  void RemoveRenderer(const engine::Renderer* renderer);
  void RemoveRenderer(const std::shared_ptr<engine::Renderer>& renderer) { RemoveRenderer(renderer.get()); }
  bool HasRenderer(const engine::Renderer* renderer) const noexcept;
  std::size_t RendererCount() const noexcept { return renderers_.size(); }

  void AddLight(const std::shared_ptr<TerrainLight>& light) { lights_.AddLight(light); }
  void AddDistortion(const std::shared_ptr<TerrainDistortion>& distortion) { distortions_.AddDistortion(distortion); }
  // Opens the light map at a crater (forwarded by the terrain controller).
  void CutLightMap(const LightMapCuttingData& cuttingData) { light_map_.CutLightMap(cuttingData); }

  // The effective mode; setting stores the requested mode (Auto also resets the automatic
  // mode to Bump and the averaged frame time) and updates the keywords.
  LightRenderMode GetLightRenderMode() const noexcept { return LightRenderModes::Effective(); }
  void SetLightRenderMode(LightRenderMode mode);
  void SwitchToBumpMode() { SetLightRenderMode(LightRenderMode::Bump); }
  void SwitchToFlatMode() { SetLightRenderMode(LightRenderMode::Flat); }
  void SwitchOff() { SetLightRenderMode(LightRenderMode::Off); }
  void SwitchToAuto() { SetLightRenderMode(LightRenderMode::Auto); }
  // Sets the global keywords from the effective mode.
  static void UpdateShaderKeywords();

  // One frame (the updater calls it): developer override, quality step, lights and
  // distortions into every registered renderer's block. Nothing once Off.
  void CustomUpdate(float deltaTime);
  float AveragedFrameTime() const noexcept { return averaged_frame_time_; }

  const foundation::Bounds& TerrainBounds() const noexcept { return terrain_bounds_; }
  LightMap& GetLightMap() noexcept { return light_map_; }
  const LightMap& GetLightMap() const noexcept { return light_map_; }
  LightsController& GetLightsController() noexcept { return lights_; }
  DistortionsController& GetDistortionsController() noexcept { return distortions_; }

  std::shared_ptr<engine::Component> Clone() const override;

 private:
  class Ticker;
  struct Registered {
    // The weak pointer and address a handle keeps: the frame walk asks every entry each frame, and
    // the address is never null, so liveness is the count and the destroyed flag alone.
    std::weak_ptr<engine::Renderer> renderer;
    engine::Renderer* key = nullptr;
    // The frame values (values_version_) and the block's revision after the last write; 0: none yet.
    std::uint64_t values = 0;
    std::uint64_t revision = 0;
    // What a handle's Get tells.
    bool Alive() const noexcept {
      return !renderer.expired() && !static_cast<const engine::Object*>(key)->IsDestroyed();
    }
  };
  void WriteDefaults(engine::MaterialPropertyBlock& block) const;
  // Writes the frame values into the entry's block unless it holds them already.
  inline void Refresh(Registered& entry, std::uint64_t version);
  [[gnu::noinline]] void Write(Registered& entry, engine::MaterialPropertyBlock& block, std::uint64_t version);
  void DropGoneRenderers();

  LightMap light_map_;
  LightsController lights_;
  DistortionsController distortions_;
  std::vector<Registered> renderers_;
  // Moves on when the values the blocks get change (never 0).
  std::uint64_t values_version_ = 1;
  foundation::Bounds terrain_bounds_;
  float averaged_frame_time_ = 0.0f;
  bool initialized_ = false;
  std::shared_ptr<foundation::IUpdaterService> updater_;
  std::shared_ptr<Ticker> ticker_;
};

}  // namespace quillmoor::terrain
