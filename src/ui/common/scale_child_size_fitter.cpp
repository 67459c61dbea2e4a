/*
 * Scales a child uniformly by the ratio of target height to child height. Awake records the
 * child's original scale, and both FitChild and ResetChildScale work from that record, so they
 * belong after Awake. Fitting happens only when FitChild is called.
 */
#include "ui/common/scale_child_size_fitter.h"

#include "engine/core/format.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/layout_group.h"
#include "contracts/ui/ui_exception.h"

namespace quillmoor::ui {

std::string ToString(FitType type) {
  switch (type) {
    case FitType::None: return "None";
    case FitType::Horizontal: return "Horizontal";
    case FitType::Vertical: return "Vertical";
  }
  // Reached for a number outside the enumerators: a stored 7 gives "7", which then appears in
  // FitChild's exception text.
  return std::to_string(static_cast<int>(type));
}

void ScaleChildSizeFitter::Describe(engine::ComponentType<ScaleChildSizeFitter>& type) {
  type.Field("targetTransform", &ScaleChildSizeFitter::target_transform_)
      .Field("transformToFit", &ScaleChildSizeFitter::transform_to_fit_)
      .Field("fitType", &ScaleChildSizeFitter::fit_type_)
      .Field("scaleDownOnly", &ScaleChildSizeFitter::scale_down_only_)
      .Field("forceRebuildLayoutToFit", &ScaleChildSizeFitter::force_rebuild_layout_to_fit_);
}

void ScaleChildSizeFitter::Awake() {
  if (!target_transform_) target_transform_ = GetComponent<engine::RectTransform>();
  // Without a child at this point, the default scale stays (1, 1, 1).
  if (auto child = transform_to_fit_.Lock()) default_scale_ = child->GetTransform().GetLocalScale();
}

void ScaleChildSizeFitter::FitChild() {
  // The field starts as None, so a fitter whose type was never set throws here too.
  if (fit_type_ != FitType::Vertical)
    throw UiException(engine::Format("Fit type '{0}' is invalid", ToString(fit_type_)));
  auto target = target_transform_.Lock();
  auto child = transform_to_fit_.Lock();
  if (!target || !child) return;
  // Has to precede the height reads below, which would otherwise see the layout from before the
  // rebuild.
  if (force_rebuild_layout_to_fit_) engine::LayoutGroup::ForceRebuildImmediate(child->GetGameObject());
  const float targetHeight = target->GetRect().height, childHeight = child->GetRect().height;
  // A child or target without a size has nothing to fit: it keeps its own scale, not 0 or infinity.
  if (!(targetHeight > 0.0f) || !(childHeight > 0.0f)) {
    ResetChildScale();
    return;
  }
  const float ratio = targetHeight / childHeight;
  if (scale_down_only_ && ratio > 1.0f) return;
  // Multiplies the recorded default, not the current scale, so repeated fits do not compound. A
  // target of 50 and a child of 200 give 0.25, turning a default of 2 into 0.5.
  child->GetTransform().SetLocalScale({default_scale_.x * ratio, default_scale_.y * ratio, default_scale_.z * ratio});
}

void ScaleChildSizeFitter::ResetChildScale() {
  if (auto child = transform_to_fit_.Lock()) child->GetTransform().SetLocalScale(default_scale_);
}

}  // namespace quillmoor::ui
