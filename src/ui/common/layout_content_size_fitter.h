#pragma once
// Hands the preferred size of one rectangle (a tab's content, say) to a layout element, and
// optionally to its own rectangle.
//
// Scene file type "LayoutContentSizeFitter", fields: "layoutElement" (when not set, the one on
// the same object), "childFittingTransform", "fitRectTransform".
//
// The preferred size of a rectangle: its LayoutElement's preferred value when it has one set,
// else its layout group's preferred size, else its current size.

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace quillmoor::ui {

float GetPreferredSize(const engine::RectTransform& rect, engine::RectAxis axis);

class LayoutContentSizeFitter : public engine::Component {
 public:
  void FitHorizontal();
  void FitVertical();

  static void Describe(engine::ComponentType<LayoutContentSizeFitter>& type);

 private:
  void Fit(engine::RectAxis axis);

  engine::Handle<engine::LayoutElement> layout_element_;
  engine::Handle<engine::RectTransform> child_fitting_transform_;
  bool fit_rect_transform_ = false;
};

}  // namespace quillmoor::ui
