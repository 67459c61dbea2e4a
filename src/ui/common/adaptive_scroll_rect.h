#pragma once
// Lets a scroll view scroll only along the axes its content overflows: each frame an axis that
// was authored on is on exactly while the viewport is shorter (narrower) than the content; an
// axis authored off stays off. The axes, viewport and content are taken at creation.
//
// Scene file type "AdaptiveScrollRect", field "scrollRect" (a ScrollRect; when not set, the
// one on its own object). Main thread.

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace quillmoor::ui {

class AdaptiveScrollRect : public engine::Component {
 public:
  std::shared_ptr<engine::ScrollRect> GetScrollRect() const { return scroll_rect_.Lock(); }
  void SetScrollRect(const std::shared_ptr<engine::ScrollRect>& scrollRect) { scroll_rect_ = scrollRect; }
  bool IsVerticalScroll() const noexcept { return is_vertical_scroll_; }
  bool IsHorizontalScroll() const noexcept { return is_horizontal_scroll_; }

  static void Describe(engine::ComponentType<AdaptiveScrollRect>& type);

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Handle<engine::ScrollRect> scroll_rect_;
  bool is_vertical_scroll_ = false;
  bool is_horizontal_scroll_ = false;
  engine::Handle<engine::RectTransform> scroll_rect_transform_;
  engine::Handle<engine::RectTransform> content_rect_transform_;
};

}  // namespace quillmoor::ui
