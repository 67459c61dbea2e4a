#pragma once
// A bar whose fill image spans a fraction of its container's width.
//
// Scene file type "ImageFillProgressBar", fields: "container", "fillImage",
// "totalFillCanvasGroup", "partialFillCanvasGroup" (may be absent: then neither group is
// touched).

#include <optional>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace quillmoor::ui {

class ImageFillProgressBar : public engine::Component {
 public:
  // The value last applied (0 before the first set).
  float GetCurrentValue() const noexcept { return current_value_.value_or(0.0f); }
  // Clamped to 0..1; a value approximately equal to the last one applied changes nothing.
  void SetCurrentValue(float value);
  std::shared_ptr<engine::UiImage> GetFillImage() const { return fill_image_.Lock(); }
  std::shared_ptr<engine::RectTransform> GetRectTransform();

  static void Describe(engine::ComponentType<ImageFillProgressBar>& type);

 private:
  engine::Handle<engine::RectTransform> container_;
  engine::Handle<engine::UiImage> fill_image_;
  engine::Handle<engine::CanvasGroup> total_fill_canvas_group_;
  engine::Handle<engine::CanvasGroup> partial_fill_canvas_group_;
  std::optional<float> current_value_;
  engine::Handle<engine::RectTransform> rect_transform_;
};

}  // namespace quillmoor::ui
