#pragma once
// Registers the common UI component types for scene and template files:
// "RelativeSortingOrder", "CanvasSortingOrderOffsetter", "SafeAreaFetcher", "CustomSafeArea",
// "SafeArea", "ScaleChildSizeFitter", "ImageFillProgressBar", "FormattedTextField",
// "LevelCounter", "RaritySwitcher", "WeaponTypeSwitcher", "HintController",
// "ProgressBarTextView", "LayoutContentSizeFitter", "CustomCanvasScaler", "StatusLabel",
// "AdaptiveScrollRect", and the effect components "UiEffectsController".
// Call once at start-up after engine::RegisterUiComponents (again is harmless).

namespace quillmoor::ui {

void RegisterCommonUiComponents();

}  // namespace quillmoor::ui
