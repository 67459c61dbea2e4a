/*
 * Keeps a number within a range, shows it by moving the anchors of a fill and a handle, and lets
 * the pointer set it. Setters and pointer events all pass through Set, which clamps, stores,
 * redraws and then notifies.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"

namespace quillmoor::engine {

void Slider::SetRange(float minValue, float maxValue) {
  min_value_ = minValue;
  max_value_ = maxValue;
  // The old value may lie outside the new range, so it is clamped again and listeners hear of a
  // change.
  Set(value_, true);
}

float Slider::Clamp(float value) const {
  if (!std::isfinite(value)) value = min_value_;
  // An empty or reversed range yields the minimum, since std::clamp requires its low bound not to
  // exceed the high one.
  float clamped = max_value_ > min_value_ ? std::clamp(value, min_value_, max_value_) : min_value_;
  if (whole_numbers_) clamped = std::round(clamped);
  return clamped;
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::GetNormalizedValue() const noexcept {
  if (!(max_value_ > min_value_)) return 0.0f;
  return std::clamp((value_ - min_value_) / (max_value_ - min_value_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
  Set(min_value_ + std::clamp(normalized, 0.0f, 1.0f) * (max_value_ - min_value_), true);
}

void Slider::SetWholeNumbers(bool value) {
  whole_numbers_ = value;
  Set(value_, true);
}

void Slider::Set(float value, bool notify) {
  const float next = Clamp(value);
  const bool changed = next != value_;
  value_ = next;
  // Runs even for an unchanged value, because a new range moves its place on the track. It comes
  // before the callback, so a listener finds value and visuals up to date.
  UpdateVisuals();
  if (changed && notify && onValueChanged) onValueChanged(value_);
}

void Slider::UpdateVisuals() {
  const float t = GetNormalizedValue();
  if (auto fill = fill_rect_.Lock()) {
    // Only the horizontal anchors change; the vertical ones keep their layout.
    fill->SetAnchorMin({0.0f, fill->GetAnchorMin().y});
    fill->SetAnchorMax({t, fill->GetAnchorMax().y});
  }
  if (auto handle = handle_rect_.Lock()) {
    handle->SetAnchorMin({t, handle->GetAnchorMin().y});
    handle->SetAnchorMax({t, handle->GetAnchorMax().y});
  }
}

void Slider::SetFromPointer(const PointerEventData& data) {
  if (!interactable_ || !IsActiveAndEnabled()) return;
  auto rect = GetComponent<RectTransform>();
  auto canvas = GetComponentInParent<Canvas>();
  if (!rect || !canvas) return;
  const Rect own = rect->GetRect();
  if (own.width <= 0.0f) return;
  const Vector2 local = rect->WorldToLocal(canvas->ScreenToWorldPoint(data.position));
  // With a left edge of -50 and a width of 100, a pointer at 25 gives 0.75; beyond the ends the
  // result is clamped.
  SetNormalizedValue((local.x - own.x) / own.width);
}

void Slider::OnPointerDown(PointerEventData& data) { SetFromPointer(data); }
void Slider::OnDrag(PointerEventData& data) { SetFromPointer(data); }

void Slider::Describe(ComponentType<Slider>& type) {
  type.Field("minValue", &Slider::min_value_)
      .Field("maxValue", &Slider::max_value_)
      .Field("value", &Slider::value_)
      .Field("wholeNumbers", &Slider::whole_numbers_)
      .Field("interactable", &Slider::interactable_)
      .Field("fillRect", &Slider::fill_rect_)
      .Field("handleRect", &Slider::handle_rect_);
}

}  // namespace quillmoor::engine
