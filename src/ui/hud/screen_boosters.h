#pragma once
// The booster buttons of the battle screen: heal, protect and damage. Each shows how many of its
// kind the player owns, or "+" with none. A tap with stock asks the battle's booster hub to apply
// one and, when the battle used it, takes one from the stock; a tap without stock opens
// "Booster_Purchase_Popup", where a pack is bought for validated soft currency (buying uses no
// booster). Live between the screen's show and hidden, only while the controller's object is
// active (the screen shows it for player actions of sides that show controls).
//
// Scene file types "BoosterButton": "boosterId", "button", "countLabel"; "ScreenBoostersController":
// "boosterButtons" (BoosterButton refs). Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/vehicles/boosters/booster_events.h"
#include "contracts/meta/service_interfaces.h"
#include "contracts/ui/ui_manager.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "foundation/flow/callback_list.h"
#include "foundation/localization/i_localization_service.h"
#include "ui/manager/ui_item_interfaces.h"

namespace quillmoor::settings {
class BoosterPriceSettingsContainer;
class ExternalBoosterPriceSettings;
class ICurrencyPrefs;
}  // namespace quillmoor::settings

namespace quillmoor::ui {

struct BoosterButtonSettings {
  std::function<int(const std::string&)> GetBoosterCount;
};

// What the purchase popup is opened with; each null member is taken from the game's services.
struct BoosterPurchaseServices {
  std::shared_ptr<IUiManager> UiManager;
  std::shared_ptr<meta::IBoostersService> BoostersService;
  std::shared_ptr<foundation::ILocalizationService> Localization;
  const settings::BoosterPriceSettingsContainer* PriceSettings = nullptr;
  settings::ICurrencyPrefs* SoftCurrency = nullptr;
  // Music to its radio version (true) and back, with the reason; may be empty.
  std::function<void(const std::string& reason, bool radio)> SwitchMusic;
};

class ScreenBoostersSettings {
 public:
  ScreenBoostersSettings(vehicles::IBoosterEvents* boosterEvents,
                         std::shared_ptr<meta::IBoostersProgressService> boostersProgressService)
      : BoosterEvents(boosterEvents), BoostersProgressService(std::move(boostersProgressService)) {}

  vehicles::IBoosterEvents* BoosterEvents;
  std::shared_ptr<meta::IBoostersProgressService> BoostersProgressService;
  BoosterPurchaseServices PurchaseServices;

  // Made on first read and kept.
  const BoosterButtonSettings& GetButtonSettings();

 private:
  std::shared_ptr<BoosterButtonSettings> button_settings_;
};

class BoosterButton : public engine::Component, public IUiShowable, public IUiHiddenable {
 public:
  foundation::CallbackList<BoosterButton&> OnClicked;

  void Initialize(const BoosterButtonSettings& buttonSettings);
  void Refresh();
  void OnShow() override;
  void OnHidden() override;

  const std::string& BoosterId() const noexcept { return booster_id_; }
  static std::vector<std::string> AllBoosterIds();
  engine::Button* GetButton() const { return button_.Get(); }
  engine::Text* CountLabel() const { return count_label_.Get(); }

  static void Describe(engine::ComponentType<BoosterButton>& type);

 private:
  std::string booster_id_;
  engine::Handle<engine::Button> button_;
  engine::Handle<engine::Text> count_label_;
  BoosterButtonSettings settings_;
  int click_listener_ = 0;
};

class ScreenBoostersController : public engine::Component, public IUiShowable, public IUiHiddenable {
 public:
  void Initialize(std::shared_ptr<ScreenBoostersSettings> settings);
  void OnShow() override;
  void OnHidden() override;
  void SetIsHidden(bool hidden);
  bool IsHidden() const;
  const std::vector<engine::Handle<BoosterButton>>& Buttons() const noexcept { return booster_buttons_; }

  static void Describe(engine::ComponentType<ScreenBoostersController>& type);

 private:
  std::vector<engine::Handle<BoosterButton>> booster_buttons_;
  std::shared_ptr<ScreenBoostersSettings> boosters_settings_;
  std::vector<int> click_tokens_;
};

struct ScreenBoostersHelper {
  static void HandleBoosterClicked(const std::string& boosterId, ScreenBoostersSettings& settings,
                                   const std::function<void()>& onCompleteCallback);
  // Throws InGameScreenException "Wrong booster id was passed" for another id; true when the
  // battle used the booster.
  static bool RequestBoosterById(const std::string& boosterId, vehicles::IBoosterEvents* boosterEvents);
  static void ShowBoosterPurchasePopup(const std::string& boosterId, ScreenBoostersSettings& settings,
                                       const std::function<void()>& onCompleteCallback);
  // The popup's purchase: throws InGameScreenException "Not enough currency" (nothing taken) when
  // the validated soft currency does not cover the price.
  static void Purchase(const std::string& boosterId, const settings::ExternalBoosterPriceSettings& price,
                       const std::shared_ptr<meta::IBoostersProgressService>& progress,
                       const BoosterPurchaseServices& services, const std::function<void()>& onCompleteCallback);
};

}  // namespace quillmoor::ui
