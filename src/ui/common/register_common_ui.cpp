/*
 * Ties the type names used in scene and template files to the C++ component classes of the common
 * UI, in one function that start-up code calls. No registration here uses the result of another.
 */
#include "ui/common/register_common_ui.h"

#include "engine/scene/component_registry.h"
#include "ui/common/adaptive_scroll_rect.h"
#include "ui/common/canvas_sorting_order_offsetter.h"
#include "ui/common/custom_canvas_scaler.h"
#include "ui/common/effects/ui_effects.h"
#include "ui/common/formatted_text_field.h"
#include "ui/common/hint_controller.h"
#include "ui/common/image_fill_progress_bar.h"
#include "ui/common/layout_content_size_fitter.h"
#include "ui/common/progress_bar_text_view.h"
#include "ui/common/relative_sorting_order.h"
#include "ui/common/safe_area.h"
#include "ui/common/scale_child_size_fitter.h"
#include "ui/common/status_label.h"
#include "ui/common/switchers.h"
#include "ui/common/tutorial_hint_popup.h"

namespace quillmoor::ui {

void RegisterCommonUiComponents() {
  using engine::ComponentRegistry;
  // The string is the name the data files use, and the compiler does not check it against the
  // class. Renaming a class is harmless while its string stays; changing a string breaks the files
  // that still use the old one. A new common component needs its header included above and a line
  // in this list.
  ComponentRegistry::Register<RelativeSortingOrder>("RelativeSortingOrder");
  ComponentRegistry::Register<CanvasSortingOrderOffsetter>("CanvasSortingOrderOffsetter");
  ComponentRegistry::Register<SafeAreaFetcher>("SafeAreaFetcher");
  ComponentRegistry::Register<CustomSafeArea>("CustomSafeArea");
  ComponentRegistry::Register<SafeArea>("SafeArea");
  ComponentRegistry::Register<ScaleChildSizeFitter>("ScaleChildSizeFitter");
  ComponentRegistry::Register<ImageFillProgressBar>("ImageFillProgressBar");
  ComponentRegistry::Register<FormattedTextField>("FormattedTextField");
  ComponentRegistry::Register<LevelCounter>("LevelCounter");
  ComponentRegistry::Register<RaritySwitcher>("RaritySwitcher");
  ComponentRegistry::Register<WeaponTypeSwitcher>("WeaponTypeSwitcher");
  ComponentRegistry::Register<HintController>("HintController");
  ComponentRegistry::Register<TutorialHintPopup>("TutorialHintPopup");
  ComponentRegistry::Register<ProgressBarTextView>("ProgressBarTextView");
  ComponentRegistry::Register<LayoutContentSizeFitter>("LayoutContentSizeFitter");
  ComponentRegistry::Register<CustomCanvasScaler>("CustomCanvasScaler");
  // Only the label is registered here. Controllers derived from BaseStatusLabelController are
  // registered under their own names and get the shared fields through DescribeController.
  ComponentRegistry::Register<StatusLabel>("StatusLabel");
  ComponentRegistry::Register<AdaptiveScrollRect>("AdaptiveScrollRect");
  ComponentRegistry::Register<UiEffectsController>("UiEffectsController");
}

}  // namespace quillmoor::ui
