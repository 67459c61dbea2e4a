/*
 * Carries a tap on a booster button through to using one booster or buying a pack. BoosterButton
 * raises OnClicked, ScreenBoostersController forwards it while its object is active, and
 * ScreenBoostersHelper checks the stock, then asks the battle's hub or opens the purchase popup. A
 * booster request and a completed purchase both end in the completion callback, which refreshes
 * the tapped button's count. ScreenBoostersSettings is the state they share; hiding drops it, so
 * Initialize has to supply it again before taps work.
 */
#include "ui/hud/screen_boosters.h"

#include "battle/vehicles/effects/tank_skin_effects.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "foundation/services/cached_services.h"
#include "settings/boosters/booster_settings_container.h"
#include "settings/saved/currency/currency_prefs.h"
#include "contracts/settings/external_game_settings_service.h"
#include "contracts/settings/player_prefs_service.h"
#include "ui/hud/booster_purchase_popup.h"
#include "ui/hud/hud_exceptions.h"
#include "ui/manager/ui_item_type.h"

namespace quillmoor::ui {

const BoosterButtonSettings& ScreenBoostersSettings::GetButtonSettings() {
  if (!button_settings_) {
    button_settings_ = std::make_shared<BoosterButtonSettings>();
    // The weak reference keeps the buttons from prolonging the service's life; once it is gone the
    // count reads 0. It is captured on the first call, so replacing BoostersProgressService later
    // does not reach the cached function.
    std::weak_ptr<meta::IBoostersProgressService> progress = BoostersProgressService;
    button_settings_->GetBoosterCount = [progress](const std::string& id) {
      auto service = progress.lock();
      return service ? service->GetCount(id) : 0;
    };
  }
  return *button_settings_;
}

// ------------------------------------------------------------------ button

void BoosterButton::Initialize(const BoosterButtonSettings& buttonSettings) {
  settings_ = buttonSettings;
  Refresh();
}

void BoosterButton::Refresh() {
  const int count = settings_.GetBoosterCount ? settings_.GetBoosterCount(booster_id_) : 0;
  if (auto label = count_label_.Lock()) label->SetText(count < 1 ? "+" : std::to_string(count));
}

void BoosterButton::OnShow() {
  auto button = button_.Lock();
  if (!button) return;
  // Removing the earlier listener first keeps a repeated show from raising OnClicked twice per
  // tap.
  button->GetOnClick().RemoveListener(click_listener_);
  click_listener_ = button->GetOnClick().AddListener([this] { OnClicked.Raise(*this); });
}

void BoosterButton::OnHidden() {
  if (auto button = button_.Lock()) button->GetOnClick().RemoveListener(click_listener_);
  click_listener_ = 0;
  // From here until the next Initialize, Refresh finds no count function and shows "+".
  settings_ = {};
}

std::vector<std::string> BoosterButton::AllBoosterIds() { return vehicles::BoosterIds::All(); }

void BoosterButton::Describe(engine::ComponentType<BoosterButton>& type) {
  type.Field("boosterId", &BoosterButton::booster_id_)
      .Field("button", &BoosterButton::button_)
      .Field("countLabel", &BoosterButton::count_label_);
}

// ------------------------------------------------------------------ controller

void ScreenBoostersController::Initialize(std::shared_ptr<ScreenBoostersSettings> settings) {
  boosters_settings_ = std::move(settings);
  if (!boosters_settings_) return;
  for (auto& handle : booster_buttons_)
    if (auto button = handle.Lock()) button->Initialize(boosters_settings_->GetButtonSettings());
}

void ScreenBoostersController::OnShow() {
  click_tokens_.clear();
  for (auto& handle : booster_buttons_) {
    auto button = handle.Lock();
    // A missing button gets token 0 as a placeholder, so tokens and buttons keep the same indexes
    // for OnHidden.
    click_tokens_.push_back(button ? button->OnClicked.Subscribe([this](BoosterButton& clicked) {
      if (!boosters_settings_ || IsHidden()) return;
      // The callback can outlive the button, as the purchase popup holds it until a pack is
      // bought, so it must not own the button.
      std::weak_ptr<BoosterButton> weak = std::dynamic_pointer_cast<BoosterButton>(clicked.shared_from_this());
      ScreenBoostersHelper::HandleBoosterClicked(clicked.BoosterId(), *boosters_settings_, [weak] {
        if (auto live = weak.lock()) live->Refresh();
      });
    })
                                   : 0);
  }
}

void ScreenBoostersController::OnHidden() {
  // The second bound covers a hide without a show before it, when there are no tokens.
  for (std::size_t i = 0; i < booster_buttons_.size() && i < click_tokens_.size(); ++i)
    if (auto button = booster_buttons_[i].Lock()) button->OnClicked.Unsubscribe(click_tokens_[i]);
  click_tokens_.clear();
  boosters_settings_.reset();
}

void ScreenBoostersController::SetIsHidden(bool hidden) {
  if (auto* object = TryGetGameObject()) object->SetActive(!hidden);
}

bool ScreenBoostersController::IsHidden() const {
  auto* object = TryGetGameObject();
  // An inactive parent counts as hidden too, so SetIsHidden(false) alone does not guarantee false
  // here.
  return object == nullptr || !object->IsActiveInHierarchy();
}

void ScreenBoostersController::Describe(engine::ComponentType<ScreenBoostersController>& type) {
  type.Field("boosterButtons", &ScreenBoostersController::booster_buttons_);
}

// ------------------------------------------------------------------ helper

void ScreenBoostersHelper::HandleBoosterClicked(const std::string& boosterId, ScreenBoostersSettings& settings,
                                                const std::function<void()>& onCompleteCallback) {
  auto progress = settings.BoostersProgressService;
  if (!progress) throw InGameScreenException("Boosters progress service is missing");
  if (progress->GetCount(boosterId) < 1) {
    ShowBoosterPurchasePopup(boosterId, settings, onCompleteCallback);
    return;
  }
  // Spent only when the battle used it (an active protect booster, say, takes nothing).
  if (RequestBoosterById(boosterId, settings.BoosterEvents)) progress->Take(boosterId, 1);
  // Also runs when the battle refused the booster; the button then simply reads an unchanged
  // count.
  if (onCompleteCallback) onCompleteCallback();
}

bool ScreenBoostersHelper::RequestBoosterById(const std::string& boosterId, vehicles::IBoosterEvents* boosterEvents) {
  using vehicles::BoosterIds;
  const bool known = boosterId == BoosterIds::Heal || boosterId == BoosterIds::Protect || boosterId == BoosterIds::Damage;
  // The id is checked before the hub, so a wrong id throws even when there is no hub.
  if (!known) throw InGameScreenException("Wrong booster id was passed");
  if (boosterEvents == nullptr) return false;
  if (boosterId == BoosterIds::Heal) return boosterEvents->RequestHealBooster(boosterId);
  if (boosterId == BoosterIds::Protect) return boosterEvents->RequestProtectBooster(boosterId);
  return boosterEvents->RequestDamageBooster(boosterId);
}

namespace {

// Show and both Hide calls must use this same alias, or the popup would not be the one closed.
constexpr const char* kPopupAlias = "Booster_Purchase_Popup";
constexpr const char* kMusicReason = "BoosterPurchasePopup";

std::shared_ptr<IUiManager> PopupUiManager(const BoosterPurchaseServices& services) {
  return services.UiManager ? services.UiManager : foundation::CachedServices::UiManager();
}

}  // namespace

void ScreenBoostersHelper::ShowBoosterPurchasePopup(const std::string& boosterId, ScreenBoostersSettings& settings,
                                                    const std::function<void()>& onCompleteCallback) {
  const BoosterPurchaseServices& services = settings.PurchaseServices;
  auto uiManager = PopupUiManager(services);
  if (!uiManager) throw InGameScreenException("UI manager is missing");
  const settings::BoosterPriceSettingsContainer* prices = services.PriceSettings;
  if (prices == nullptr)
    if (auto game = foundation::CachedServices::ExternalGameSettingsService()) prices = &game->BoosterPriceSettingsContainer();
  settings::ICurrencyPrefs* soft = services.SoftCurrency;
  if (soft == nullptr)
    if (auto prefs = foundation::CachedServices::PlayerPrefs()) soft = prefs->SoftCurrency().get();
  auto switchMusic = services.SwitchMusic;
  // Held weakly so that the popup's settings do not keep alive the manager that shows them.
  std::weak_ptr<IUiManager> weakManager = uiManager;
  auto progress = settings.BoostersProgressService;
  auto popupSettings = std::make_shared<BoosterPurchasePopupSettings>(
      [switchMusic] {
        if (switchMusic) switchMusic(kMusicReason, true);
      },
      [switchMusic] {
        if (switchMusic) switchMusic(kMusicReason, false);
      },
      [weakManager] {
        if (auto manager = weakManager.lock()) manager->Hide(kPopupAlias);
      },
      [boosterId, progress, services, onCompleteCallback](const settings::ExternalBoosterPriceSettings& price) {
        // The popup can call this after the opening function has returned, so the lambda holds
        // copies and never the settings reference.
        Purchase(boosterId, price, progress, services, onCompleteCallback);
      },
      services.BoostersService ? services.BoostersService : foundation::CachedServices::BoostersService(),
      services.Localization ? services.Localization : foundation::CachedServices::Localization(), prices, boosterId, soft);
  uiManager->Show<BoosterPurchasePopup>(kPopupAlias, popupSettings);
}

void ScreenBoostersHelper::Purchase(const std::string& boosterId, const settings::ExternalBoosterPriceSettings& price,
                                    const std::shared_ptr<meta::IBoostersProgressService>& progress,
                                    const BoosterPurchaseServices& services, const std::function<void()>& onCompleteCallback) {
  settings::ICurrencyPrefs* soft = services.SoftCurrency;
  if (soft == nullptr)
    if (auto prefs = foundation::CachedServices::PlayerPrefs()) soft = prefs->SoftCurrency().get();
  // Checked before anything changes, so a failed purchase leaves currency and stock untouched. A
  // missing currency store is reported the same way.
  if (soft == nullptr || !soft->IsEnoughCurrency(price.Price(), false)) throw InGameScreenException("Not enough currency");
  soft->TakeCurrency(price.Price());
  if (progress) progress->Add(boosterId, price.Count());
  // Runs after the pack is added so that the refresh reads the new stock: from 0 with a pack of 3,
  // the label goes from "+" to "3".
  if (onCompleteCallback) onCompleteCallback();
  if (auto manager = PopupUiManager(services)) manager->Hide(kPopupAlias);
}

}  // namespace quillmoor::ui
