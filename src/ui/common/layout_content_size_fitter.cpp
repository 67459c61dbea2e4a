/*
 * Measures one rectangle along one axis and passes the result to a layout element and, if flagged,
 * to the object's own rectangle. FitHorizontal and FitVertical both go through Fit, which handles
 * a single axis, so sizing both dimensions takes both calls. The class overrides no engine
 * callback, so a fit happens only on request.
 */
#include "ui/common/layout_content_size_fitter.h"

#include "engine/scene/game_object.h"

namespace quillmoor::ui {

float GetPreferredSize(const engine::RectTransform& rect, engine::RectAxis axis) {
  const bool horizontal = axis == engine::RectAxis::Horizontal;
  if (auto element = rect.GetComponent<engine::LayoutElement>(); element && element->IsEnabled()) {
    const float value = horizontal ? element->GetPreferredWidth() : element->GetPreferredHeight();
    // Zero counts as a set size and is returned; only a negative value falls through. With an
    // element width of -1 and a layout group 120 wide, the horizontal result is 120.
    if (value >= 0) return value;
  }
  if (auto group = rect.GetComponent<engine::LayoutGroup>(); group && group->IsEnabled()) {
    const engine::Vector2 size = group->GetPreferredSize();
    return horizontal ? size.x : size.y;
  }
  const engine::Vector2 size = rect.GetSize();
  return horizontal ? size.x : size.y;
}

void LayoutContentSizeFitter::Describe(engine::ComponentType<LayoutContentSizeFitter>& type) {
  type.Field("layoutElement", &LayoutContentSizeFitter::layout_element_)
      .Field("childFittingTransform", &LayoutContentSizeFitter::child_fitting_transform_)
      .Field("fitRectTransform", &LayoutContentSizeFitter::fit_rect_transform_);
}

void LayoutContentSizeFitter::FitHorizontal() { Fit(engine::RectAxis::Horizontal); }

void LayoutContentSizeFitter::FitVertical() { Fit(engine::RectAxis::Vertical); }

void LayoutContentSizeFitter::Fit(engine::RectAxis axis) {
  // Stands in for the authoring step that finds the layout element.
  if (!layout_element_) layout_element_ = GetComponent<engine::LayoutElement>();
  auto child = child_fitting_transform_.Lock();
  if (!child) return;
  const float preferred = GetPreferredSize(*child, axis);
  if (auto element = layout_element_.Lock()) {
    if (axis == engine::RectAxis::Horizontal)
      element->SetPreferredWidth(preferred);
    else
      element->SetPreferredHeight(preferred);
  }
  // Applies the same measured value, whether or not a layout element was found above.
  if (fit_rect_transform_)
    if (auto own = GetComponent<engine::RectTransform>()) own->SetSizeWithCurrentAnchors(axis, preferred);
}

}  // namespace quillmoor::ui
