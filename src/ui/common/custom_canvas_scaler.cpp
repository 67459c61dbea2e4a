/*
 * Derives a canvas scale factor from the ratio of the safe area to a reference resolution and
 * applies it to the canvas on the same object. HandleScaleWithScreenSize passes the fetched area
 * to ComputeSafeAreaScale and writes only a positive, finite result, so a returned 0 means that
 * the canvas stays as it is.
 */
#include "ui/common/custom_canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace quillmoor::ui {

float ComputeSafeAreaScale(engine::Vector2 safeSize, engine::Vector2 referenceResolution, ScreenMatchMode mode,
                           float matchWidthOrHeight) {
  // Also keeps zero and negative values out of the divisions and logarithms below.
  if (safeSize.x <= 0 || safeSize.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 0.0f;
  const float widthRatio = safeSize.x / referenceResolution.x;
  const float heightRatio = safeSize.y / referenceResolution.y;
  switch (mode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
      const float weight = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
      const float logWidth = std::log(widthRatio) / std::log(CustomCanvasScaler::kLogBase);
      const float logHeight = std::log(heightRatio) / std::log(CustomCanvasScaler::kLogBase);
      // Blending logarithms mixes the ratios geometrically: ratios 2 and 0.5 with weight 0.5 have
      // logs 1 and -1, which meet at 0 and give scale 1, where a plain average would give 1.25.
      return std::pow(CustomCanvasScaler::kLogBase, logWidth + (logHeight - logWidth) * weight);
    }
    // With ratios 1 and 1.5, Expand takes 1, so the reference layout fits on both axes, while
    // Shrink takes 1.5.
    case ScreenMatchMode::Expand: return std::min(widthRatio, heightRatio);
    case ScreenMatchMode::Shrink: return std::max(widthRatio, heightRatio);
  }
  // Reached only by a mode value outside the three enumerators.
  return 0.0f;
}

void CustomCanvasScaler::Describe(engine::ComponentType<CustomCanvasScaler>& type) {
  type.Field("referenceResolution", &CustomCanvasScaler::reference_resolution_)
      .Field("screenMatchMode", &CustomCanvasScaler::screen_match_mode_)
      .Field("matchWidthOrHeight", &CustomCanvasScaler::match_width_or_height_)
      .Field("referencePixelsPerUnit", &CustomCanvasScaler::reference_pixels_per_unit_);
}

void CustomCanvasScaler::HandleScaleWithScreenSize() {
  if (!safe_area_fetcher_) safe_area_fetcher_ = GetComponent<SafeAreaFetcher>();
  auto fetcher = safe_area_fetcher_.Lock();
  auto canvas = GetComponent<engine::Canvas>();
  if (!fetcher || !canvas) return;
  const float scale = ComputeSafeAreaScale(fetcher->GetSafeArea().Size(), reference_resolution_, screen_match_mode_,
                                           match_width_or_height_);
  // No screen yet (headless start): keep the last scale rather than collapse the canvas.
  if (!(scale > 0) || !std::isfinite(scale)) return;
  canvas->SetScaleMode(engine::CanvasScaleMode::ConstantPixelSize);
  canvas->SetScaleFactor(scale);
}

}  // namespace quillmoor::ui
