#pragma once
// A still decal on the ground (a scorch mark, blood): sprites faded out together, an optional
// particle effect played with it, and a radius measured once from its sprites. Scene file type
// "Decal": the decal fields of BaseDecal plus "anchorType" (AnchorType as a number, default
// OverTerrain), "spriteRenderers" (references) and "particleSystemWrapperTemplate" (a reference
// or null). Main thread only.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "battle/level/anchors.h"
#include "battle/terrain/decals/base_decal.h"
#include "engine/core/math.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace quillmoor::foundation {
class ParticleSystemWrapper;
}

namespace quillmoor::terrain {

class Decal : public BaseDecal {
 public:
  static void Describe(engine::ComponentType<Decal>& type);

  // The Decal of the template content/templates/<name>.json. Throws TerrainException when the
  // template cannot be read or has no Decal on its top object.
  static std::shared_ptr<Decal> LoadTemplate(std::string_view name);
  // The same, or the template the colour scheme puts in its place: the scheme's overrides match
  // the loaded template's object name ("Decal_Big") and name the replacement, either by its own
  // name (found in the folder of `name`: "decals/Decal_Big" -> "decals/Decal_Ice") or by a
  // content name with a folder. A null scheme overrides nothing.
  static std::shared_ptr<Decal> LoadTemplate(std::string_view name, const ColorScheme* colorScheme);

  bool EnableCleanupByNearbyDecals() const override { return true; }
  // Registers the renderers; spawns the particle effect (tagged with the decal) when one is set
  // and the particle service is up.
  void Initialize(TerrainFxController* fxController) override;
  // Unregisters the renderers, kills the decal's tweens and effects, restores the authored
  // sprite colours and forgets the fade.
  void Deinitialize() override;
  // Fades the alpha of every sprite to 0 over FadeDuration, the tween's id being the decal.
  void FadeOut(FadeCallback onComplete) override;
  // FadeOut after `delay` seconds of scaled time (a delayed call with the decal as id).
  void FadeOutWithDelay(float delay, FadeCallback onComplete) override;
  // The circle overlap at the decal's (x, y) with Radius under the filter, at most 1.
  int GetIntersectingObjectsCount(const engine::ContactFilter2D& contactFilter) override;
  bool IsFading() const override { return fading_; }

  level::AnchorType AnchorType() const noexcept { return anchor_type_; }
  const std::vector<std::shared_ptr<engine::SpriteRenderer>>& SpriteRenderers() const noexcept {
    return sprite_renderers_;
  }
  void SetSpriteRenderers(std::vector<std::shared_ptr<engine::SpriteRenderer>> renderers) {
    sprite_renderers_ = std::move(renderers);
  }
  // Mean of the half-sizes of the box around every sprite (its size times the lossy scale),
  // computed once and kept; 0 without sprites.
  float Radius();

 protected:
  // The fields of a still decal, for kinds built on it.
  template <class T>
  static void DescribeStillDecal(engine::ComponentType<T>& type) {
    DescribeDecal(type);
    type.Field("anchorType", &Decal::anchor_type_)
        .Field("spriteRenderers", &Decal::sprite_renderers_)
        .Field("particleSystemWrapperTemplate", &Decal::particle_system_wrapper_template_);
  }
  void OnDestroy() override;

 private:
  level::AnchorType anchor_type_ = level::AnchorType::OverTerrain;
  std::vector<std::shared_ptr<engine::SpriteRenderer>> sprite_renderers_;
  std::shared_ptr<foundation::ParticleSystemWrapper> particle_system_wrapper_template_;
  bool radius_initialized_ = false;
  float radius_ = 0.0f;
  std::vector<engine::Collider2D*> overlap_results_;
  engine::Tween fading_sequence_;
  bool fading_ = false;
  std::optional<std::vector<engine::Color>> authored_colors_;
};

}  // namespace quillmoor::terrain
