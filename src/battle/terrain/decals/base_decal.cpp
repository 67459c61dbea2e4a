#include "battle/terrain/decals/base_decal.h"

#include "battle/terrain/decals/color_scheme_changers.h"
#include "battle/terrain/lighting/terrain_fx_controller.h"

namespace quillmoor::terrain {

void BaseDecal::Initialize(TerrainFxController* fxController) {
  fx_controller_ = fxController;
  registered_.clear();
  if (fx_controller_ == nullptr) return;
  for (const auto& renderer : renderers_) {
    if (!renderer || fx_controller_->HasRenderer(renderer.get())) continue;
    fx_controller_->AddRenderer(renderer);
    registered_.push_back(renderer.get());
  }
}

void BaseDecal::Deinitialize() {
  // Only what this decal added, and only while the lighting still has it: the lighting may have
  // been torn down first.
  if (fx_controller_ != nullptr)
    for (const engine::Renderer* renderer : registered_)
      if (fx_controller_->HasRenderer(renderer)) fx_controller_->RemoveRenderer(renderer);
  registered_.clear();
  fx_controller_ = nullptr;
}

void BaseDecal::FadeOutWithDelay(float /*delay*/, FadeCallback /*onComplete*/) {}

void BaseDecal::ApplyColorScheme(const ColorScheme* colorScheme) {
  if (colorScheme != nullptr && changers_controller_) changers_controller_->ApplyColorScheme(*colorScheme);
}

}  // namespace quillmoor::terrain
