#pragma once
// What every decal on the ground has: its renderers (registered with the terrain lighting while
// the decal is in use), an optional colour-scheme changers controller, and a fade-out.
//
// A decal is used through DecalController: Initialize, ApplyColorScheme, then any number of fade
// requests (a decal already fading ignores further ones, so it is destroyed once), and Deinitialize
// before it goes back to the pool. Deinitialize restores the authored colours, so a decal taken
// from the pool again looks as its template does. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "battle/terrain/decals/color_scheme_changers.h"
#include "engine/physics/physics_types.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::terrain {

class ColorScheme;
class TerrainFxController;

class BaseDecal : public engine::Component {
 public:
  using FadeCallback = std::function<void()>;

  static constexpr float DefaultFadeDuration = 1.0f;

  // Whether a new decal nearby makes this one fade.
  virtual bool EnableCleanupByNearbyDecals() const = 0;
  // Registers the renderers with `fxController` (may be null: nothing to register with).
  virtual void Initialize(TerrainFxController* fxController);
  // Unregisters the renderers.
  virtual void Deinitialize();
  // Fades the decal out; `onComplete` runs when the fade ends. Ignored while a fade is running.
  virtual void FadeOut(FadeCallback onComplete) = 0;
  // The base does nothing.
  virtual void FadeOutWithDelay(float delay, FadeCallback onComplete);
  // How many colliders (0 or 1) of the filter's layers lie under the decal.
  virtual int GetIntersectingObjectsCount(const engine::ContactFilter2D& contactFilter) = 0;
  // True from a fade's start until Deinitialize.
  virtual bool IsFading() const = 0;

  // Asks the changers controller, when there is one, to apply the scheme; null does nothing.
  void ApplyColorScheme(const ColorScheme* colorScheme);
  float FadeDuration() const noexcept { return fade_duration_; }

  const std::vector<std::shared_ptr<engine::Renderer>>& Renderers() const noexcept { return renderers_; }
  void SetRenderers(std::vector<std::shared_ptr<engine::Renderer>> renderers) { renderers_ = std::move(renderers); }
  void SetChangersController(std::shared_ptr<ColorSchemeChangersController> controller) {
    changers_controller_ = std::move(controller);
  }
  void SetFadeDuration(float seconds) noexcept { fade_duration_ = seconds; }

  // The fields every decal has in files ("changersController", "fadeDuration", "renderers").
  template <class T>
  static void DescribeDecal(engine::ComponentType<T>& type) {
    type.Field("changersController", &BaseDecal::changers_controller_)
        .Field("fadeDuration", &BaseDecal::fade_duration_)
        .Field("renderers", &BaseDecal::renderers_);
  }

 protected:
  std::shared_ptr<ColorSchemeChangersController> changers_controller_;
  float fade_duration_ = DefaultFadeDuration;
  std::vector<std::shared_ptr<engine::Renderer>> renderers_;
  TerrainFxController* fx_controller_ = nullptr;

 private:
  std::vector<engine::Renderer*> registered_;
};

}  // namespace quillmoor::terrain
