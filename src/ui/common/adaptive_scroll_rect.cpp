/*
 * Switches the axes of a scroll view on and off by comparing its size with that of its content.
 * Awake records the authored axes and both rectangles, and Update works only from those records.
 */
#include "ui/common/adaptive_scroll_rect.h"

namespace quillmoor::ui {

void AdaptiveScrollRect::Describe(engine::ComponentType<AdaptiveScrollRect>& type) {
  type.Field("scrollRect", &AdaptiveScrollRect::scroll_rect_);
}

void AdaptiveScrollRect::Awake() {
  if (!scroll_rect_) scroll_rect_ = GetComponent<engine::ScrollRect>();
  auto scroll = scroll_rect_.Lock();
  if (!scroll) return;
  // Read before the first Update, which overwrites these flags on the scroll view; afterwards the
  // authored choice could not be recovered from it.
  is_vertical_scroll_ = scroll->GetVertical();
  is_horizontal_scroll_ = scroll->GetHorizontal();
  scroll_rect_transform_ = scroll->GetComponent<engine::RectTransform>();
  content_rect_transform_ = scroll->GetContent();
}

void AdaptiveScrollRect::Update() {
  auto scroll = scroll_rect_.Lock();
  auto viewport = scroll_rect_transform_.Lock();
  auto content = content_rect_transform_.Lock();
  if (!scroll || !viewport || !content) return;
  const engine::Vector2 view = viewport->GetSize();
  const engine::Vector2 size = content->GetSize();
  // The comparison is strict: content 400 high in a view of 400 turns the axis off.
  if (is_vertical_scroll_) scroll->SetVertical(view.y < size.y);
  if (is_horizontal_scroll_) scroll->SetHorizontal(view.x < size.x);
}

}  // namespace quillmoor::ui
