#pragma once
// Effects of menu models placed at a UI anchor: UiBaseEffect is an effect with its own root
// rectangle and the anchor its controller gives it; UiEffectsController hands one anchor to
// every effect it lists. The effect classes of the models implement the spawning.
//
// Scene file types: "UiEffectsController", field "uiBaseEffects" (references to UiBaseEffect
// components); every UiBaseEffect type adds "effectRoot" (a RectTransform reference) to the
// effect fields. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "foundation/effects/base_effects.h"

namespace quillmoor::ui {

using foundation::BaseEffect;
using foundation::BaseEffectException;
using foundation::BaseEffectsController;

class UiBaseEffect : public BaseEffect {
 public:
  // Menu effects take any id their model gives them.
  std::vector<std::string> AllIDs() const override { return {}; }
  void Initialize(const std::shared_ptr<engine::RectTransform>& effectAnchor) { default_effect_anchor_ = effectAnchor; }
  std::shared_ptr<engine::RectTransform> EffectRoot() const { return effect_root_.Lock(); }
  void SetEffectRoot(const std::shared_ptr<engine::RectTransform>& root) { effect_root_ = root; }
  std::shared_ptr<engine::RectTransform> DefaultEffectAnchor() const { return default_effect_anchor_.Lock(); }

  template <class T>
  static void DescribeUiEffect(engine::ComponentType<T>& type) {
    DescribeEffect(type);
    type.Field("effectRoot", &UiBaseEffect::effect_root_);
  }

 private:
  engine::Handle<engine::RectTransform> effect_root_;
  engine::Handle<engine::RectTransform> default_effect_anchor_;
};

class UiEffectsController : public BaseEffectsController {
 public:
  // Every listed effect's default anchor becomes `uiEffectAnchor`.
  void Initialize(const std::shared_ptr<engine::RectTransform>& uiEffectAnchor);
  std::vector<std::shared_ptr<BaseEffect>> Effects() const override;
  // The list becomes every UiBaseEffect under the controller, inactive ones included.
  void FillContainer() override;

  static void Describe(engine::ComponentType<UiEffectsController>& type);

 private:
  std::vector<engine::Handle<UiBaseEffect>> ui_base_effects_;
};

}  // namespace quillmoor::ui
