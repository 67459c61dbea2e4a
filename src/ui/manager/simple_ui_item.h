#pragma once
// A screen or popup with no behaviour of its own: its settings may carry a close callback that
// the first back-key press calls (later presses are ignored). Templates use it for items whose
// own class is not needed, or not written yet.
//
// Scene file type "SimpleUiItem" (the fields of every item, see UiBaseItem).

#include <functional>

#include "ui/manager/ui_base_item.h"

namespace quillmoor::ui {

class SimpleUiItemSettings : public IUiItemSettings {
 public:
  SimpleUiItemSettings() = default;
  explicit SimpleUiItemSettings(std::function<void()> onClose) : OnClose(std::move(onClose)) {}
  std::function<void()> OnClose;
};

class SimpleUiItem : public UiItem<SimpleUiItemSettings> {
 public:
  static void Describe(engine::ComponentType<SimpleUiItem>& type) { DescribeItem(type); }

 protected:
  void HandleHardwareBackButtonClickedInternal() override {
    if (WasHardwareBackButtonClicked()) return;
    if (auto settings = ItemSettings(); settings && settings->OnClose) settings->OnClose();
  }
};

}  // namespace quillmoor::ui
