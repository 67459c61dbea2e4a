/*
 * Shows progress by sizing a fill image to a share of its container's width and by switching
 * between one canvas group for a full bar and one for a partly filled bar. The last accepted value
 * is remembered, so a nearly equal one changes nothing.
 */
#include "ui/common/image_fill_progress_bar.h"

#include <algorithm>

#include "engine/core/math.h"

namespace quillmoor::ui {

void ImageFillProgressBar::Describe(engine::ComponentType<ImageFillProgressBar>& type) {
  type.Field("container", &ImageFillProgressBar::container_)
      .Field("fillImage", &ImageFillProgressBar::fill_image_)
      .Field("totalFillCanvasGroup", &ImageFillProgressBar::total_fill_canvas_group_)
      .Field("partialFillCanvasGroup", &ImageFillProgressBar::partial_fill_canvas_group_);
}

// Looked up on the first call and kept in a handle for later ones.
std::shared_ptr<engine::RectTransform> ImageFillProgressBar::GetRectTransform() {
  if (!rect_transform_) rect_transform_ = GetComponent<engine::RectTransform>();
  return rect_transform_.Lock();
}

void ImageFillProgressBar::SetCurrentValue(float value) {
  // NaN would otherwise pass the clamp and reach the fill's size.
  if (value != value) value = 0.0f;
  value = std::clamp(value, 0.0f, 1.0f);
  // An unset current_value_ lets the first value through, even 0.
  if (current_value_ && engine::Approximately(*current_value_, value)) return;
  current_value_ = value;
  auto image = fill_image_.Lock();
  auto container = container_.Lock();
  // A value of 0.25 in a container 200 wide makes the fill 50 wide.
  if (image && container)
    if (auto fill = image->GetComponent<engine::RectTransform>())
      fill->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, value * container->GetRect().width);
  auto partial = partial_fill_canvas_group_.Lock();
  if (!partial) return;
  // The two alphas are opposites: 1 shows the total group and hides the partial one, 0.5 does the
  // reverse.
  const float totalAlpha = engine::Approximately(value, 1.0f) ? 1.0f : 0.0f;
  if (auto total = total_fill_canvas_group_.Lock()) total->SetAlpha(totalAlpha);
  partial->SetAlpha(1.0f - totalAlpha);
}

}  // namespace quillmoor::ui
