#pragma once
// The battle's effects: LevelEffectsController is the battle's registry (template type
// "LevelEffectsController", field "levelBaseEffects": references), handing its effects the
// battle's colour scheme and depth anchors. Main thread only.

#include <memory>
#include <vector>

#include "battle/level/anchors.h"
#include "foundation/effects/base_effects.h"

namespace quillmoor::terrain {
class ColorScheme;
}

namespace quillmoor::vehicles {

using foundation::BaseEffect;
using foundation::BaseEffectException;
using foundation::BaseEffectsController;

class LevelBaseEffect : public BaseEffect {
 public:
  void Initialize(const terrain::ColorScheme* colorScheme) noexcept { color_scheme_ = colorScheme; }
  // Recolours the live instance from the scheme through its colour-scheme changers, if it has any.
  void TryApplyColorScheme(const terrain::ColorScheme& colorScheme) const;

  const terrain::ColorScheme* ColorScheme() const noexcept { return color_scheme_; }
  void SetAnchors(const level::AnchorsContainer* anchors) noexcept { anchors_ = anchors; }
  const level::AnchorsContainer* Anchors() const noexcept { return anchors_; }

 private:
  const terrain::ColorScheme* color_scheme_ = nullptr;
  const level::AnchorsContainer* anchors_ = nullptr;
};

class LevelEffectsController : public BaseEffectsController {
 public:
  static void Describe(engine::ComponentType<LevelEffectsController>& type);

  // Every listed effect takes the scheme and, when given, the depth anchors; both must outlive it.
  void Initialize(const terrain::ColorScheme* colorScheme, const level::AnchorsContainer* anchors = nullptr);

  std::vector<std::shared_ptr<BaseEffect>> Effects() const override;
  void FillContainer() override;

  const std::vector<std::shared_ptr<LevelBaseEffect>>& LevelBaseEffects() const noexcept { return effects_; }
  void SetLevelBaseEffects(std::vector<std::shared_ptr<LevelBaseEffect>> effects) { effects_ = std::move(effects); }

 private:
  std::vector<std::shared_ptr<LevelBaseEffect>> effects_;
};

}  // namespace quillmoor::vehicles
