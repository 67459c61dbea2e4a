#pragma once
// Keeping screens inside the screen's safe area (notches, rounded corners).
//
// Scene file types:
//   "SafeAreaFetcher": "simulateSafeArea", "canvas", "leftIndentPercentage",
//     "rightIndentPercentage", "topIndentPercentage", "bottomIndentPercentage" (editor-only
//     simulation settings; the real safe area is always used).
//   "CustomSafeArea": "forceUpdateCanvases". Anchors its own rectangle to the safe area each
//     time it is enabled; offsets are not touched.
//   "SafeArea": the same simulation fields as the fetcher. Like CustomSafeArea, always
//     updating the canvases first.

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace quillmoor::ui {

// The screen's safe area in pixels (the engine's simulated one when set, else the screen).
engine::Rect GetScreenSafeArea();
// Anchors `rect` to `safeArea` on a screen of `screenSize` pixels; an empty screen leaves it.
void AnchorToSafeArea(engine::RectTransform& rect, const engine::Rect& safeArea, engine::Vector2 screenSize);

class SafeAreaFetcher : public engine::Component {
 public:
  engine::Rect GetSafeArea() const;
  // Outside the editor the inputs are not used: the screen's safe area.
  engine::Rect GetSimulatedSafeArea(bool simulateSafeArea, float leftIndentPercentage, float rightIndentPercentage,
                                    float topIndentPercentage, float bottomIndentPercentage,
                                    const engine::Canvas* canvas) const;

  static void Describe(engine::ComponentType<SafeAreaFetcher>& type);

 private:
  bool simulate_safe_area_ = false;
  engine::Handle<engine::Canvas> canvas_;
  float left_indent_percentage_ = 0;
  float right_indent_percentage_ = 0;
  float top_indent_percentage_ = 0;
  float bottom_indent_percentage_ = 0;
};

class CustomSafeArea : public engine::Component {
 public:
  bool GetForceUpdateCanvases() const noexcept { return force_update_canvases_; }
  void SetForceUpdateCanvases(bool value) noexcept { force_update_canvases_ = value; }

  static void Describe(engine::ComponentType<CustomSafeArea>& type);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  bool force_update_canvases_ = false;
  engine::Handle<engine::RectTransform> rect_transform_;
};

class SafeArea : public engine::Component {
 public:
  void Refresh();
  engine::Rect GetSafeArea() const;
  void ApplySafeArea(const engine::Rect& rect);

  static void Describe(engine::ComponentType<SafeArea>& type);

 protected:
  void OnEnable() override;

 private:
  bool simulate_safe_area_ = false;
  float left_indent_percentage_ = 0;
  float right_indent_percentage_ = 0;
  float top_indent_percentage_ = 0;
  float bottom_indent_percentage_ = 0;
  engine::Handle<engine::RectTransform> safe_area_rect_transform_;
};

}  // namespace quillmoor::ui
