#pragma once
// A value between a minimum and a maximum shown by a fill and a handle: the fill rectangle's
// anchors span 0 to the normalised value along x, the handle's anchors sit at it. Pointer down
// and drag on the slider set the value from the pointer's x across the slider's rectangle while
// the slider is interactable. Every change of the value (clamped, and rounded with
// "wholeNumbers") raises the change listeners with the new value; setting the same value again
// raises nothing. A range without width (max ≤ min) reads as normalised 0.
//
// Scene file type "Slider", fields: "minValue", "maxValue", "value", "wholeNumbers",
// "interactable", "fillRect", "handleRect" (references to RectTransforms). Main thread only.

#include <functional>
#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace quillmoor::engine {

class Slider : public Component, public IPointerDownHandler, public IDragHandler {
 public:
  float GetMinValue() const noexcept { return min_value_; }
  float GetMaxValue() const noexcept { return max_value_; }
  void SetRange(float minValue, float maxValue);
  float GetValue() const noexcept { return value_; }
  void SetValue(float value);
  // Sets without raising the change listeners.
  void SetValueWithoutNotify(float value);
  float GetNormalizedValue() const noexcept;
  void SetNormalizedValue(float normalized);
  bool GetWholeNumbers() const noexcept { return whole_numbers_; }
  void SetWholeNumbers(bool value);
  bool GetInteractable() const noexcept { return interactable_; }
  void SetInteractable(bool value) noexcept { interactable_ = value; }
  void SetFillRect(const std::shared_ptr<RectTransform>& rect) { fill_rect_ = rect; UpdateVisuals(); }
  void SetHandleRect(const std::shared_ptr<RectTransform>& rect) { handle_rect_ = rect; UpdateVisuals(); }

  // Called with the new value after each change.
  std::function<void(float)> onValueChanged;

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;

  static void Describe(ComponentType<Slider>& type);

 protected:
  void Awake() override { Set(value_, false); }

 private:
  float Clamp(float value) const;
  void Set(float value, bool notify);
  void UpdateVisuals();
  void SetFromPointer(const PointerEventData& data);

  float min_value_ = 0.0f;
  float max_value_ = 1.0f;
  float value_ = 0.0f;
  bool whole_numbers_ = false;
  bool interactable_ = true;
  Handle<RectTransform> fill_rect_;
  Handle<RectTransform> handle_rect_;
};

}  // namespace quillmoor::engine
