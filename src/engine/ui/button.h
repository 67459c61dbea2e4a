#pragma once
// A clickable element: a click (pointer down and up over it, see event_system.h) invokes
// onClick — its wired listeners from the file, then code listeners — while the button is
// interactable: its own flag and every canvas group above it. With a target graphic and
// "colorTint" the graphic takes normalColor, pressedColor or disabledColor by state. Derived
// buttons override OnClick.
//
// Scene file type "Button", fields: "interactable", "onClick" (wired event), "targetGraphic"
// (reference to a graphic), "colorTint", "normalColor", "pressedColor", "disabledColor".
// Operation "Click" (for wired events and tests).

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/wired_event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/group_chain.h"
#include "engine/ui/pointer_events.h"

namespace quillmoor::engine {

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  WiredEvent& GetOnClick() noexcept { return on_click_; }
  bool GetInteractable() const noexcept { return interactable_; }
  void SetInteractable(bool value);
  // Own flag and canvas groups, on an active object, enabled.
  bool IsInteractable() const;
  bool IsPressed() const noexcept { return pressed_; }
  std::shared_ptr<Graphic> GetTargetGraphic() const { return target_graphic_.Lock(); }
  void SetTargetGraphic(const std::shared_ptr<Graphic>& graphic) { target_graphic_ = graphic; }

  // Invokes onClick when interactable.
  void Click();

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerClick(PointerEventData& data) override;

  static void Describe(ComponentType<Button>& type);

 protected:
  virtual void OnClick() { on_click_.Invoke(); }
  void OnEnable() override { RefreshTint(); }
  void OnDisable() override { pressed_ = false; }
  void Update() override { RefreshTint(); }

 private:
  void RefreshTint();

  WiredEvent on_click_;
  bool interactable_ = true;
  bool pressed_ = false;
  Handle<Graphic> target_graphic_;
  bool color_tint_ = false;
  Color normal_color_ = Color::White();
  Color pressed_color_{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabled_color_{0.78f, 0.78f, 0.78f, 0.5f};
  // The canvas groups above it, found once while the scenes' structure stays (it tints every frame).
  mutable CanvasGroupChain kept_groups_;
};

}  // namespace quillmoor::engine
