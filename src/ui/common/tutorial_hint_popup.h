#pragma once
// "Tutorial_Hint_Popup" and "Tutorial_Booster_Popup": the short localized hint over a tutorial
// battle's step. Shown and hidden only by the tutorial flow; the back key leaves it up. A term
// without a translation fails the show with the localization service's error.
//
// Scene file type "TutorialHintPopup", the item fields and "hintLabel" (Text). Main thread only.

#include <memory>
#include <string>

#include "engine/ui/graphic.h"
#include "foundation/localization/i_localization_service.h"
#include "ui/manager/ui_base_item.h"

namespace quillmoor::ui {

class TutorialHintPopupSettings final : public IUiItemSettings {
 public:
  std::string LocalizationKey;
  std::shared_ptr<foundation::ILocalizationService> LocalizationService;
};

class TutorialHintPopup final : public UiItem<TutorialHintPopupSettings> {
 public:
  static constexpr const char* Alias = "Tutorial_Hint_Popup";
  static constexpr const char* BoosterAlias = "Tutorial_Booster_Popup";
  static void Describe(engine::ComponentType<TutorialHintPopup>& type);
  std::string HintText() const;

 protected:
  void OnShow() override;
  void HandleHardwareBackButtonClickedInternal() override {}

 private:
  engine::Handle<engine::Text> hint_label_;
};

}  // namespace quillmoor::ui
