#pragma once
// Scales a root canvas to the screen's safe area rather than the whole screen, so that layouts
// keep their proportions on screens with notches.
//
// Scene file type "CustomCanvasScaler" (needs a SafeAreaFetcher and a Canvas on the same object),
// fields: "referenceResolution" ([w, h]), "screenMatchMode" (0 match width or height, 1 expand,
// 2 shrink), "matchWidthOrHeight", "referencePixelsPerUnit". It drives the canvas's constant
// scale factor on enable and every frame.

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/canvas.h"
#include "ui/common/safe_area.h"

namespace quillmoor::ui {

enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

// The scale for a safe area of `safeSize` pixels; 0 when either size is not positive.
float ComputeSafeAreaScale(engine::Vector2 safeSize, engine::Vector2 referenceResolution, ScreenMatchMode mode,
                           float matchWidthOrHeight);

class CustomCanvasScaler : public engine::Component {
 public:
  static constexpr float kLogBase = 2.0f;

  void HandleScaleWithScreenSize();

  float GetReferencePixelsPerUnit() const noexcept { return reference_pixels_per_unit_; }

  static void Describe(engine::ComponentType<CustomCanvasScaler>& type);

 protected:
  void OnEnable() override { HandleScaleWithScreenSize(); }
  void Update() override { HandleScaleWithScreenSize(); }

 private:
  engine::Vector2 reference_resolution_{1080.0f, 1920.0f};
  ScreenMatchMode screen_match_mode_ = ScreenMatchMode::MatchWidthOrHeight;
  float match_width_or_height_ = 0.0f;
  float reference_pixels_per_unit_ = 100.0f;
  engine::Handle<SafeAreaFetcher> safe_area_fetcher_;
};

}  // namespace quillmoor::ui
