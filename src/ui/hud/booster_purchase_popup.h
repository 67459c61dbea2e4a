#pragma once
// "Booster_Purchase_Popup": one booster pack for soft currency. Shows the pack's count and price;
// its purchase button is interactable only while the validated soft currency covers the price and
// hands the price settings to the settings' purchase callback. Its close buttons and the back key
// call the exit callback; the show and hidden callbacks frame its life on screen.
//
// Scene file type "BoosterPurchasePopup", the item fields and "purchaseButton", "closeButtons"
// (Button refs), "countLabel", "priceLabel", "nameLabel" (Text). Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contracts/meta/service_interfaces.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "foundation/localization/i_localization_service.h"
#include "settings/boosters/booster_settings_container.h"
#include "settings/saved/currency/currency_prefs.h"
#include "ui/manager/ui_base_item.h"

namespace quillmoor::ui {

class BoosterPurchasePopupSettings : public IUiItemSettings {
 public:
  BoosterPurchasePopupSettings(std::function<void()> onShow, std::function<void()> onHidden,
                               std::function<void()> onExitClicked,
                               std::function<void(const settings::ExternalBoosterPriceSettings&)> onPurchaseRequested,
                               std::shared_ptr<meta::IBoostersService> boostersService,
                               std::shared_ptr<foundation::ILocalizationService> localizationService,
                               const settings::BoosterPriceSettingsContainer* boosterPriceSettingsContainer,
                               std::string boosterId, settings::ICurrencyPrefs* softCurrencyPrefs)
      : OnShow(std::move(onShow)),
        OnHidden(std::move(onHidden)),
        OnExitClicked(std::move(onExitClicked)),
        OnPurchaseRequested(std::move(onPurchaseRequested)),
        BoostersService(std::move(boostersService)),
        LocalizationService(std::move(localizationService)),
        BoosterPriceSettingsContainer(boosterPriceSettingsContainer),
        BoosterId(std::move(boosterId)),
        SoftCurrencyPrefs(softCurrencyPrefs) {}

  std::function<void()> OnShow;
  std::function<void()> OnHidden;
  std::function<void()> OnExitClicked;
  std::function<void(const settings::ExternalBoosterPriceSettings&)> OnPurchaseRequested;
  std::shared_ptr<meta::IBoostersService> BoostersService;
  std::shared_ptr<foundation::ILocalizationService> LocalizationService;
  const settings::BoosterPriceSettingsContainer* BoosterPriceSettingsContainer;
  std::string BoosterId;
  settings::ICurrencyPrefs* SoftCurrencyPrefs;
};

class BoosterPurchasePopup final : public UiItem<BoosterPurchasePopupSettings> {
 public:
  void Initialize(const std::string& alias, std::shared_ptr<IUiItemSettings> itemSettings) override;
  void Deinitialize() override;
  // Taps (tests, shortcuts).
  void ClickPurchase();
  void ClickClose();
  bool IsPurchaseInteractable() const;

  static void Describe(engine::ComponentType<BoosterPurchasePopup>& type);

 protected:
  void OnShow() override;
  void OnHidden() override;
  void HandleHardwareBackButtonClickedInternal() override;

 private:
  const settings::ExternalBoosterPriceSettings* Price() const;
  void RefreshPurchaseButton();

  engine::Handle<engine::Button> purchase_button_;
  std::vector<engine::Handle<engine::Button>> close_buttons_;
  engine::Handle<engine::Text> count_label_;
  engine::Handle<engine::Text> price_label_;
  engine::Handle<engine::Text> name_label_;
  std::vector<int> close_listeners_;
  int purchase_listener_ = 0;
  int currency_handler_ = 0;
};

}  // namespace quillmoor::ui
