#pragma once
// Tints renderers through per-renderer property blocks, so shared materials stay untouched;
// and a sample listener that applies the developer menu's background colour. Scene file
// types "ColorChanger" (field "rendererTargets": [{"renderer": ref, "propertyToChange":
// name}]) and "SampleColorChangeListener" (field "colorChanger"). Main thread only.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "framework/events/multicast_event.h"

namespace quillmoor::foundation {

class RendererPropertiesChangerException : public std::runtime_error {
 public:
  RendererPropertiesChangerException() : std::runtime_error("RendererPropertiesChanger not initialized correctly.") {}
};

struct RendererPropertiesChanger {
  engine::Handle<engine::Renderer> renderer;
  std::string propertyToChange;
  // Made and looked up on first use, then kept.
  std::optional<engine::MaterialPropertyBlock> materialPropertyBlock;
  std::optional<int> propertyId;
};

class ColorChanger : public engine::Component {
 public:
  static void Describe(engine::ComponentType<ColorChanger>& type);

  // Records in order; one without a renderer or property name throws
  // RendererPropertiesChangerException (records before it are already tinted).
  void ApplyColor(engine::Color color);
  void ApplyColorByIndex(engine::Color color, int materialIndex);

  std::vector<RendererPropertiesChanger>& GetRendererTargets() noexcept { return renderer_targets_; }

 private:
  void Apply(engine::Color color, std::optional<int> materialIndex);
  std::vector<RendererPropertiesChanger> renderer_targets_;
};

// What the developer tools offer the colour listener (the tools module owns them).
class UaTab {
 public:
  static framework::MulticastEvent<engine::Color>& OnBackgroundColorChanged();
};
class OverrideDevContentProperties {
 public:
  static std::optional<engine::Color>& BackgroundColor();
  // The terrain template id a battle takes instead of its own (empty: none).
  static std::string& PreAssembledTerrainId();
  // Forces the in-game aim preview hidden (true) or shown (false) every frame; none: no override.
  static std::optional<bool>& IsInGameAimDisabled();
  // Set while the battle emulator plays its battles: every mode then loads the common level and the
  // introduction tutorial skips nothing.
  static bool& IsBattleEmulatorActive();
  // The colour scheme a battle takes when its config knows it (empty: none).
  static std::string& ColorSchemeId();
  // Whether battles show their background (true unless a developer turns it off); setting it
  // raises OnBackgroundStateChanged.
  static bool EnableBackground();
  static void SetEnableBackground(bool enabled);
  static framework::MulticastEvent<>& OnBackgroundStateChanged();
  // Set: vehicles show no floating damage numbers.
  static bool& IsInGameDamageAnnouncersDisabled();
};

class SampleColorChangeListener : public engine::Component {
 public:
  static void Describe(engine::ComponentType<SampleColorChangeListener>& type);
  void SetColorChanger(std::shared_ptr<ColorChanger> changer) { color_changer_ = changer; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply(engine::Color color);
  engine::Handle<ColorChanger> color_changer_;
  int token_ = 0;
};

}  // namespace quillmoor::foundation
