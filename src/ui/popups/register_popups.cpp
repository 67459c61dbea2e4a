/*
 * Ties each type name a scene file may use for these screens to the C++ class behind it. The
 * strings are what scene files are matched by: a class can be renamed while its string stays, but
 * changing a string leaves files with the old name unmatched.
 */
#include "ui/popups/register_popups.h"

#include "engine/scene/component_registry.h"
#include "ui/popups/common_popup.h"
#include "ui/popups/game_mode_selection_screen.h"
#include "ui/popups/main_settings_popup.h"
#include "ui/popups/prematch_screen.h"
#include "ui/popups/result_screens.h"
#include "ui/popups/reward_popups.h"

namespace quillmoor::ui {

void RegisterPopupComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<CommonPopup>("CommonPopup");
  ComponentRegistry::Register<ResultScreen>("ResultScreen");
  ComponentRegistry::Register<RewardPopup>("RewardPopup");
  ComponentRegistry::Register<DefaultModePanel>("DefaultModePanel");
  ComponentRegistry::Register<LimitedModePanel>("LimitedModePanel");
  ComponentRegistry::Register<GameModeSelectionScreen>("GameModeSelectionScreen");
  ComponentRegistry::Register<MainSettingsPopup>("MainSettingsPopup");
  ComponentRegistry::Register<PrematchScreen>("PrematchScreen");
}

}  // namespace quillmoor::ui
