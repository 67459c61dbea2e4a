#pragma once
// Small tint components that recolour a decal or effect from the battle's colour scheme when it is
// created. A ColorSchemeChangersController on the object holds the changers and applies them in
// list order. Scene file types "ColorSchemeChangersController" (field "changers": references),
// "BloodColorChanger", "DecalCrackColorChanger", "DecalSpotColorChanger" (field
// "spriteRenderer") and "DecalLineColorChanger" (field "lineRenderer"). Main thread only.

#include <memory>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::terrain {

class ColorScheme;
class DecalLineRenderer;

class BaseColorSchemeChanger : public engine::Component {
 public:
  virtual void ApplyColorScheme(const ColorScheme& colorScheme) = 0;
};

class ColorSchemeChangersController : public engine::Component {
 public:
  static void Describe(engine::ComponentType<ColorSchemeChangersController>& type);

  // Every changer of the list, in order; missing entries are skipped.
  void ApplyColorScheme(const ColorScheme& colorScheme);

  const std::vector<std::shared_ptr<BaseColorSchemeChanger>>& Changers() const noexcept { return changers_; }
  void SetChangers(std::vector<std::shared_ptr<BaseColorSchemeChanger>> changers) { changers_ = std::move(changers); }

 private:
  std::vector<std::shared_ptr<BaseColorSchemeChanger>> changers_;
};

// Sets its sprite's colour to one colour of the scheme.
class SpriteColorSchemeChanger : public BaseColorSchemeChanger {
 public:
  void ApplyColorScheme(const ColorScheme& colorScheme) override;
  void SetSpriteRenderer(std::shared_ptr<engine::SpriteRenderer> renderer) { sprite_renderer_ = std::move(renderer); }

 protected:
  virtual engine::Color PickColor(const ColorScheme& colorScheme) const = 0;
  std::shared_ptr<engine::SpriteRenderer> sprite_renderer_;
};

class BloodColorChanger final : public SpriteColorSchemeChanger {
 public:
  static void Describe(engine::ComponentType<BloodColorChanger>& type);

 protected:
  engine::Color PickColor(const ColorScheme& colorScheme) const override;
};

class DecalCrackColorChanger final : public SpriteColorSchemeChanger {
 public:
  static void Describe(engine::ComponentType<DecalCrackColorChanger>& type);

 protected:
  engine::Color PickColor(const ColorScheme& colorScheme) const override;
};

class DecalSpotColorChanger final : public SpriteColorSchemeChanger {
 public:
  static void Describe(engine::ComponentType<DecalSpotColorChanger>& type);

 protected:
  engine::Color PickColor(const ColorScheme& colorScheme) const override;
};

// Start and end colour of its line = the scheme's crack colour.
class DecalLineColorChanger final : public BaseColorSchemeChanger {
 public:
  static void Describe(engine::ComponentType<DecalLineColorChanger>& type);
  void ApplyColorScheme(const ColorScheme& colorScheme) override;
  void SetLineRenderer(std::shared_ptr<DecalLineRenderer> renderer) { line_renderer_ = std::move(renderer); }

 private:
  std::shared_ptr<DecalLineRenderer> line_renderer_;
};

}  // namespace quillmoor::terrain
