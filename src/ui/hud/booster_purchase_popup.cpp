/*
 * Fills the popup from its settings object and turns taps into that object's callbacks; no
 * currency is spent here. Price looks the pack up by BoosterId whenever it is needed, and both the
 * labels and the purchase button's state come from that record. Initialize hooks the buttons and
 * the currency event, Deinitialize unhooks them, and in between a currency change runs
 * RefreshPurchaseButton. ClickPurchase relies on the state that refresh left on the button.
 */
#include "ui/hud/booster_purchase_popup.h"

#include "engine/core/log.h"

namespace quillmoor::ui {

// The pointer leads into the container's own record, so callers use it at once and do not store
// it. Null means there are no settings or no container.
const settings::ExternalBoosterPriceSettings* BoosterPurchasePopup::Price() const {
  auto settings = ItemSettings();
  if (!settings || settings->BoosterPriceSettingsContainer == nullptr) return nullptr;
  // The container validates the record it hands out; lookups do not change what it holds.
  return &const_cast<settings::BoosterPriceSettingsContainer*>(settings->BoosterPriceSettingsContainer)
              ->GetPriceSettingsById(settings->BoosterId);
}

bool BoosterPurchasePopup::IsPurchaseInteractable() const {
  auto button = purchase_button_.Lock();
  return button && button->GetInteractable();
}

// A missing piece, be it the settings, the price or the currency prefs, counts as not affordable,
// so the button is switched off rather than left as the scene had it.
void BoosterPurchasePopup::RefreshPurchaseButton() {
  auto settings = ItemSettings();
  const auto* price = Price();
  const bool affordable = settings && price != nullptr && settings->SoftCurrencyPrefs != nullptr &&
                          settings->SoftCurrencyPrefs->IsEnoughCurrency(price->Price(), false);
  if (auto button = purchase_button_.Lock()) button->SetInteractable(affordable);
}

void BoosterPurchasePopup::Initialize(const std::string& alias, std::shared_ptr<IUiItemSettings> itemSettings) {
  UiItem::Initialize(alias, std::move(itemSettings));
  auto settings = ItemSettings();
  const auto* price = Price();
  if (auto label = count_label_.Lock(); label && price) label->SetText(std::to_string(price->Count()));
  if (auto label = price_label_.Lock(); label && price) label->SetText(std::to_string(price->Price()));
  if (auto label = name_label_.Lock(); label && settings) label->SetText(settings->BoosterId);
  close_listeners_.clear();
  for (auto& handle : close_buttons_) {
    auto button = handle.Lock();
    // A dead handle still takes a slot, as 0, so that index i means the same button in both
    // vectors: with the second of three buttons gone the ids are {a, 0, c}, and Deinitialize pairs
    // them by index.
    close_listeners_.push_back(button ? button->GetOnClick().AddListener([this] { ClickClose(); }) : 0);
  }
  if (auto button = purchase_button_.Lock()) purchase_listener_ = button->GetOnClick().AddListener([this] { ClickPurchase(); });
  if (settings && settings->SoftCurrencyPrefs != nullptr)
    currency_handler_ = settings->SoftCurrencyPrefs->OnCurrencyCountChanged().Add([this] { RefreshPurchaseButton(); });
  RefreshPurchaseButton();
}

void BoosterPurchasePopup::Deinitialize() {
  for (std::size_t i = 0; i < close_buttons_.size() && i < close_listeners_.size(); ++i)
    if (auto button = close_buttons_[i].Lock()) button->GetOnClick().RemoveListener(close_listeners_[i]);
  close_listeners_.clear();
  if (auto button = purchase_button_.Lock()) button->GetOnClick().RemoveListener(purchase_listener_);
  purchase_listener_ = 0;
  // 0 stands for no subscription, so a popup that did not hook the currency event removes nothing.
  if (auto settings = ItemSettings(); settings && settings->SoftCurrencyPrefs != nullptr && currency_handler_ != 0)
    settings->SoftCurrencyPrefs->OnCurrencyCountChanged().Remove(currency_handler_);
  currency_handler_ = 0;
  UiItem::Deinitialize();
}

void BoosterPurchasePopup::ClickPurchase() {
  auto settings = ItemSettings();
  const auto* price = Price();
  // The method is public and can run without a tap, so the button's state is checked here too.
  if (!settings || price == nullptr || !IsPurchaseInteractable()) return;
  if (settings->OnPurchaseRequested) settings->OnPurchaseRequested(*price);
}

void BoosterPurchasePopup::ClickClose() {
  if (auto settings = ItemSettings(); settings && settings->OnExitClicked) settings->OnExitClicked();
}

void BoosterPurchasePopup::OnShow() {
  UiItem::OnShow();
  if (auto settings = ItemSettings(); settings && settings->OnShow) settings->OnShow();
}

void BoosterPurchasePopup::OnHidden() {
  // Taken before the base call, so the callback does not depend on what the base leaves behind.
  auto settings = ItemSettings();
  UiItem::OnHidden();
  if (settings && settings->OnHidden) settings->OnHidden();
}

void BoosterPurchasePopup::HandleHardwareBackButtonClickedInternal() {
  if (WasHardwareBackButtonClicked()) return;
  ClickClose();
}

void BoosterPurchasePopup::Describe(engine::ComponentType<BoosterPurchasePopup>& type) {
  DescribeItem(type);
  type.Field("purchaseButton", &BoosterPurchasePopup::purchase_button_)
      .Field("closeButtons", &BoosterPurchasePopup::close_buttons_)
      .Field("countLabel", &BoosterPurchasePopup::count_label_)
      .Field("priceLabel", &BoosterPurchasePopup::price_label_)
      .Field("nameLabel", &BoosterPurchasePopup::name_label_);
}

}  // namespace quillmoor::ui
