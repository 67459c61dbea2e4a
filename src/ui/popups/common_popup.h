#pragma once
// A popup with a title, a message and two buttons: confirm and close (the back key closes too,
// once per showing). The battle's exit confirmation ("Common_Exit_Confirmation_Popup") is one.
// Texts left empty keep the template's.
//
// Scene file type "CommonPopup": the item fields, "titleText", "messageText" (Text refs),
// "confirmButton", "closeButton" (Button refs). Main thread only.

#include <functional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "ui/manager/ui_base_item.h"

namespace quillmoor::ui {

class CommonPopupSettings : public IUiItemSettings {
 public:
  std::string Title;
  std::string Message;
  std::function<void()> OnConfirm;
  std::function<void()> OnCloseRequested;
};

class CommonPopup : public UiItem<CommonPopupSettings> {
 public:
  void Initialize(const std::string& alias, std::shared_ptr<IUiItemSettings> itemSettings) override;
  engine::Button* GetConfirmButton() const { return confirm_button_.Get(); }
  engine::Button* GetCloseButton() const { return close_button_.Get(); }
  static void Describe(engine::ComponentType<CommonPopup>& type);

 protected:
  void OnShow() override;
  void OnHidden() override;
  void HandleHardwareBackButtonClickedInternal() override;

 private:
  void Close();
  engine::Handle<engine::Text> title_text_;
  engine::Handle<engine::Text> message_text_;
  engine::Handle<engine::Button> confirm_button_;
  engine::Handle<engine::Button> close_button_;
  int confirm_listener_ = 0;
  int close_listener_ = 0;
};

}  // namespace quillmoor::ui
