/*
 * Turns pointer events into a pressed state, a tint and a click. Whether the button can be used is
 * worked out anew at each press, click and tint, and Update tints every frame, so a change in a
 * canvas group above shows without a call to this button.
 */
#include "engine/ui/button.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"

namespace quillmoor::engine {

void Button::SetInteractable(bool value) {
  interactable_ = value;
  if (!value) pressed_ = false;
  RefreshTint();
}

bool Button::IsInteractable() const {
  if (!interactable_ || !IsEnabled()) return false;
  GameObject* object = TryGetGameObject();
  return object != nullptr && object->IsActiveInHierarchy() &&
         CanvasGroup::Evaluate(*object, kept_groups_).interactable;
}

void Button::Click() {
  if (IsInteractable()) OnClick();
}

void Button::OnPointerDown(PointerEventData&) {
  // A press that begins while the button is not interactable is not recorded, even if it becomes
  // interactable before the release.
  pressed_ = IsInteractable();
  RefreshTint();
}

void Button::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  RefreshTint();
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

void Button::RefreshTint() {
  if (!color_tint_) return;
  // Read, not held: setting a colour calls no one (buttons tint every frame).
  Graphic* graphic = target_graphic_.Get();
  if (graphic == nullptr) return;
  // Disabled wins over pressed: a group switched off during a press shows the disabled colour
  // although `pressed_` is still true.
  graphic->SetColor(!IsInteractable() ? disabled_color_ : pressed_ ? pressed_color_ : normal_color_);
}

void Button::Describe(ComponentType<Button>& type) {
  type.Field("interactable", &Button::interactable_)
      .Field("onClick", &Button::on_click_)
      .Field("targetGraphic", &Button::target_graphic_)
      .Field("colorTint", &Button::color_tint_)
      .Field("normalColor", &Button::normal_color_)
      .Field("pressedColor", &Button::pressed_color_)
      .Field("disabledColor", &Button::disabled_color_)
      .Operation("Click", &Button::Click);
}

}  // namespace quillmoor::engine
