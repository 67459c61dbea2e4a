/*
 * Converts the screen's safe area from pixels to anchor fractions and applies them to a
 * component's rectangle. CustomSafeArea and SafeArea do this on being enabled, both through
 * AnchorToSafeArea, while SafeAreaFetcher only reports the area. Nothing here watches for screen
 * changes: a new area takes effect on the next enable or on a call to Refresh.
 */
#include "ui/common/safe_area.h"

#include "engine/input/input.h"

namespace quillmoor::ui {

namespace {

engine::Vector2 ScreenSize() {
  return {static_cast<float>(engine::Input::GetScreenWidth()), static_cast<float>(engine::Input::GetScreenHeight())};
}

}  // namespace

engine::Rect GetScreenSafeArea() { return engine::Canvas::GetSafeArea(ScreenSize()); }

void AnchorToSafeArea(engine::RectTransform& rect, const engine::Rect& safeArea, engine::Vector2 screenSize) {
  // Headless runs may have no screen yet; dividing by zero would poison the anchors.
  if (screenSize.x <= 0 || screenSize.y <= 0) return;
  // The anchors are the area's minimum and maximum corners divided by the screen size. On a 1000
  // by 2000 screen, an area at (0, 100) sized 1000 by 1800 gives (0, 0.05) and (1, 0.95).
  rect.SetAnchors({safeArea.x / screenSize.x, safeArea.y / screenSize.y},
                  {(safeArea.x + safeArea.width) / screenSize.x, (safeArea.y + safeArea.height) / screenSize.y});
}

void SafeAreaFetcher::Describe(engine::ComponentType<SafeAreaFetcher>& type) {
  type.Field("simulateSafeArea", &SafeAreaFetcher::simulate_safe_area_)
      .Field("canvas", &SafeAreaFetcher::canvas_)
      .Field("leftIndentPercentage", &SafeAreaFetcher::left_indent_percentage_)
      .Field("rightIndentPercentage", &SafeAreaFetcher::right_indent_percentage_)
      .Field("topIndentPercentage", &SafeAreaFetcher::top_indent_percentage_)
      .Field("bottomIndentPercentage", &SafeAreaFetcher::bottom_indent_percentage_);
}

engine::Rect SafeAreaFetcher::GetSafeArea() const { return GetScreenSafeArea(); }

engine::Rect SafeAreaFetcher::GetSimulatedSafeArea(bool, float, float, float, float, const engine::Canvas*) const {
  return GetScreenSafeArea();
}

void CustomSafeArea::Describe(engine::ComponentType<CustomSafeArea>& type) {
  type.Field("forceUpdateCanvases", &CustomSafeArea::force_update_canvases_);
}

// OnEnable relies on this handle and does nothing while it is empty.
void CustomSafeArea::Awake() { rect_transform_ = GetComponent<engine::RectTransform>(); }

void CustomSafeArea::OnEnable() {
  auto rect = rect_transform_.Lock();
  if (!rect) return;
  const engine::Rect area = GetScreenSafeArea();
  if (force_update_canvases_) engine::Canvas::ForceUpdateCanvases();
  AnchorToSafeArea(*rect, area, ScreenSize());
}

void SafeArea::Describe(engine::ComponentType<SafeArea>& type) {
  type.Field("simulateSafeArea", &SafeArea::simulate_safe_area_)
      .Field("leftIndentPercentage", &SafeArea::left_indent_percentage_)
      .Field("rightIndentPercentage", &SafeArea::right_indent_percentage_)
      .Field("topIndentPercentage", &SafeArea::top_indent_percentage_)
      .Field("bottomIndentPercentage", &SafeArea::bottom_indent_percentage_);
}

void SafeArea::OnEnable() {
  // Has to come before Refresh, because ApplySafeArea returns early without this handle.
  safe_area_rect_transform_ = GetComponent<engine::RectTransform>();
  Refresh();
}

void SafeArea::Refresh() { ApplySafeArea(GetSafeArea()); }

engine::Rect SafeArea::GetSafeArea() const { return GetScreenSafeArea(); }

// Takes any rectangle in screen pixels, not just the real safe area. Before the first enable the
// handle is still empty, so a call has no effect.
void SafeArea::ApplySafeArea(const engine::Rect& rect) {
  auto own = safe_area_rect_transform_.Lock();
  if (!own) return;
  engine::Canvas::ForceUpdateCanvases();
  AnchorToSafeArea(*own, rect, ScreenSize());
}

}  // namespace quillmoor::ui
