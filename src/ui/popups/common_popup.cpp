/*
 * Fills the popup's texts from its settings once, then connects its buttons on each show and
 * disconnects them on hide. Confirm, close and the back key end in callbacks held by the settings;
 * the popup does not hide itself.
 */
#include "ui/popups/common_popup.h"

#include "engine/scene/game_object.h"

namespace quillmoor::ui {

void CommonPopup::Initialize(const std::string& alias, std::shared_ptr<IUiItemSettings> itemSettings) {
  // The base call comes first because ItemSettings is read right after it.
  UiItem::Initialize(alias, std::move(itemSettings));
  auto settings = ItemSettings();
  if (!settings) return;
  if (auto title = title_text_.Lock(); title && !settings->Title.empty()) title->SetText(settings->Title);
  if (auto message = message_text_.Lock(); message && !settings->Message.empty()) message->SetText(settings->Message);
}

void CommonPopup::OnShow() {
  UiItem::OnShow();
  if (auto confirm = confirm_button_.Lock()) {
    confirm->GetOnClick().RemoveListener(confirm_listener_);
    // The callback is looked up at press time, so a press with no settings or no OnConfirm does
    // nothing. The handler captures this, which is why OnHidden has to remove it.
    confirm_listener_ = confirm->GetOnClick().AddListener([this] {
      if (auto settings = ItemSettings(); settings && settings->OnConfirm) settings->OnConfirm();
    });
  }
  if (auto close = close_button_.Lock()) {
    // Removing the stored id first keeps a repeated OnShow from leaving two handlers on the
    // button.
    close->GetOnClick().RemoveListener(close_listener_);
    close_listener_ = close->GetOnClick().AddListener([this] { Close(); });
  }
}

void CommonPopup::OnHidden() {
  if (auto confirm = confirm_button_.Lock()) confirm->GetOnClick().RemoveListener(confirm_listener_);
  if (auto close = close_button_.Lock()) close->GetOnClick().RemoveListener(close_listener_);
  confirm_listener_ = close_listener_ = 0;
  UiItem::OnHidden();
}

void CommonPopup::Close() {
  if (auto settings = ItemSettings(); settings && settings->OnCloseRequested) settings->OnCloseRequested();
}

// Shares Close with the button, but only the back key is held to one request per showing.
void CommonPopup::HandleHardwareBackButtonClickedInternal() {
  if (WasHardwareBackButtonClicked()) return;
  Close();
}

void CommonPopup::Describe(engine::ComponentType<CommonPopup>& type) {
  DescribeItem(type);
  type.Field("titleText", &CommonPopup::title_text_)
      .Field("messageText", &CommonPopup::message_text_)
      .Field("confirmButton", &CommonPopup::confirm_button_)
      .Field("closeButton", &CommonPopup::close_button_);
}

}  // namespace quillmoor::ui
