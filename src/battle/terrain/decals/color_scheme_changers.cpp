/*
 * Recolours sprites and lines from a battle colour scheme. The controller walks its changers in
 * list order and hands each the same scheme; a sprite changer asks its subclass for one colour and
 * writes it to its renderer, while the line changer sets both ends of its line itself. Nothing
 * here remembers the previous colour, so whoever needs it back has to record it before the scheme
 * is applied.
 */
#include "battle/terrain/decals/color_scheme_changers.h"

#include "battle/terrain/color_scheme.h"
#include "battle/terrain/decals/decal_line_renderer.h"
#include "engine/render/render_types.h"

namespace quillmoor::terrain {

void ColorSchemeChangersController::Describe(engine::ComponentType<ColorSchemeChangersController>& type) {
  type.Field("changers", &ColorSchemeChangersController::changers_);
}

void ColorSchemeChangersController::ApplyColorScheme(const ColorScheme& colorScheme) {
  for (const auto& changer : changers_)
    if (changer) changer->ApplyColorScheme(colorScheme);
}

// The shared half of the sprite changers: subclasses supply the colour through PickColor, and a
// changer without a sprite is skipped before PickColor is called. The whole colour is replaced,
// alpha included.
void SpriteColorSchemeChanger::ApplyColorScheme(const ColorScheme& colorScheme) {
  if (sprite_renderer_) sprite_renderer_->SetColor(PickColor(colorScheme));
}

void BloodColorChanger::Describe(engine::ComponentType<BloodColorChanger>& type) {
  type.Field("spriteRenderer", &BloodColorChanger::sprite_renderer_);
}
engine::Color BloodColorChanger::PickColor(const ColorScheme& colorScheme) const {
  return colorScheme.DecalBloodColor();
}

void DecalCrackColorChanger::Describe(engine::ComponentType<DecalCrackColorChanger>& type) {
  type.Field("spriteRenderer", &DecalCrackColorChanger::sprite_renderer_);
}
engine::Color DecalCrackColorChanger::PickColor(const ColorScheme& colorScheme) const {
  return colorScheme.DecalCrackColor();
}

void DecalSpotColorChanger::Describe(engine::ComponentType<DecalSpotColorChanger>& type) {
  type.Field("spriteRenderer", &DecalSpotColorChanger::sprite_renderer_);
}
engine::Color DecalSpotColorChanger::PickColor(const ColorScheme& colorScheme) const {
  return colorScheme.DecalSpotColor();
}

void DecalLineColorChanger::Describe(engine::ComponentType<DecalLineColorChanger>& type) {
  type.Field("lineRenderer", &DecalLineColorChanger::line_renderer_);
}
void DecalLineColorChanger::ApplyColorScheme(const ColorScheme& colorScheme) {
  if (!line_renderer_) return;
  // Both ends get the same colour, so the line shows no gradient.
  line_renderer_->SetStartColor(colorScheme.DecalCrackColor());
  line_renderer_->SetEndColor(colorScheme.DecalCrackColor());
}

}  // namespace quillmoor::terrain
