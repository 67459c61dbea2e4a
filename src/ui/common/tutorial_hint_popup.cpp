/*
 * Fills the hint label when the popup is shown, with the translated key if the settings carry a
 * localization service and with the raw key if not.
 */
#include "ui/common/tutorial_hint_popup.h"

#include "engine/scene/component_registry.h"

namespace quillmoor::ui {

void TutorialHintPopup::Describe(engine::ComponentType<TutorialHintPopup>& type) {
  DescribeItem(type);
  type.Field("hintLabel", &TutorialHintPopup::hint_label_);
}

void TutorialHintPopup::OnShow() {
  UiBaseItem::OnShow();
  auto settings = ItemSettings();
  if (!settings) return;
  const std::string text = settings->LocalizationService ? settings->LocalizationService->GetTextForKey(settings->LocalizationKey)
                                                         : settings->LocalizationKey;
  // The text is resolved first, so a failed translation surfaces even when the label is absent.
  if (auto label = hint_label_.Lock()) label->SetText(text);
}

std::string TutorialHintPopup::HintText() const {
  auto label = hint_label_.Lock();
  return label ? label->GetText() : std::string();
}

}  // namespace quillmoor::ui
