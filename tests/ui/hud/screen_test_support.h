#pragma once
// The shipped "In_Game_Screen" template over real sides: instantiated from the content, given
// settings the way the battle's gameplay state fills them, and shown.

#include <memory>
#include <string>
#include <vector>

#include "battle/vehicles/boosters/booster_events.h"
#include "engine/anim/animator.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/ui_layout.h"
#include "flow/tutorial/tutorial_ui_elements.h"
#include "hud_test_support.h"
#include "settings/boosters/booster_settings_container.h"
#include "settings/saved/currency/currency_prefs.h"
#include "ui/common/register_common_ui.h"
#include "ui/hud/in_game_screen.h"
#include "ui/hud/register_hud_components.h"
#include "ui/manager/ui_manager.h"

namespace quillmoor::ui::testing {

// Keeps the counts in a public map, so a test can fill the stock without going through Add.
class StockBoosters final : public meta::IBoostersProgressService {
 public:
  std::map<std::string, int> stock;
  // Looks up with find, so asking for an id that was never stocked gives 0 and adds no entry.
  int GetCount(const std::string& id) const override {
    auto found = stock.find(id);
    return found == stock.end() ? 0 : found->second;
  }
  void Add(const std::string& id, int count) override { stock[id] += count; }
  // Has no lower bound: a booster spent from an empty stock would show up in a test as a negative
  // count.
  void Take(const std::string& id, int count) override { stock[id] -= count; }
};

// One number serves as both the total and the validated amount, so added currency can be spent at
// once. The wallet never raises its change event itself.
class Wallet final : public settings::ICurrencyPrefs {
 public:
  int validated = 0;
  framework::MulticastEvent<> changed;
  framework::MulticastEvent<>& OnCurrencyCountChanged() override { return changed; }
  int LastAddedCurrencyCount() const override { return 0; }
  int CurrencyCount() const override { return validated; }
  int IncomeCurrencyCount() const override { return 0; }
  void AddCurrency(int count, std::string_view, bool, bool) override { validated += count; }
  void TakeCurrency(int count) override { validated -= count; }
  void ValidateCurrency() override {}
  void InvalidateCurrency() override {}
  // A price equal to the balance is still affordable: 50 pays for 50, 49 does not.
  bool IsEnoughCurrency(int cost, bool) const override { return validated >= cost; }
};

// Records what it is asked to show and hide.
class RecordingUiManager final : public IUiManager {
 public:
  std::shared_ptr<engine::Camera> UiCamera() const override { return nullptr; }
  // Notes the alias and drops both callbacks, so code waiting for the hide to finish is not called
  // back.
  void Hide(std::string_view alias, UiCallback, UiCallback) override { hidden.emplace_back(alias); }
  void HideLast(UiCallback, UiCallback) override {}
  bool HasActiveItem(std::string_view) const override { return false; }
  // Keeps the latest settings so that a test can drive the popup's callbacks. It returns null, as
  // no item is created.
  std::shared_ptr<IUiItem> ShowItem(std::string_view alias, std::shared_ptr<IUiItemSettings> itemSettings,
                                    const UiItemTypeCheck&, UiCallback, UiCallback) override {
    shown.emplace_back(alias);
    lastSettings = std::move(itemSettings);
    return nullptr;
  }
  std::vector<std::string> shown, hidden;
  std::shared_ptr<IUiItemSettings> lastSettings;
};

// Keeps the full list of reports next to the number of real changes: A, A, B leaves three entries
// in given but only two switches.
class SwitchCounter final : public IWeaponCollectData {
 public:
  void IncreaseWeaponSwitchedCount(const std::string& weaponId) override {
    given.push_back(weaponId);
    if (weaponId != last) ++switches;
    last = weaponId;
  }
  std::vector<std::string> given;
  std::string last;
  int switches = 0;
};

class ScreenTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    // The layout names its components by type, so these have to be registered before ShowScreen()
    // instantiates it.
    engine::RegisterUiComponents();
    engine::RegisterAnimatorComponents();
    RegisterUiManagerComponents();
    RegisterCommonUiComponents();
    RegisterHudComponents();
    flow::RegisterTutorialUiComponents();
    engine::ClearUiLayoutCache();
    // "cool" tanks carry the cooldown inventory.
    auto container = controllerTemplate_->GetComponent<vehicles::WeaponsInventoriesContainer>();
    // Added to the shared controller template, so it must be in place before Start() brings up the
    // tanks.
    container->Inventories().push_back(
        {vehicles::InventoryType::Cooldown, controllerTemplate_->AddComponent<vehicles::CooldownInventory>()});
    // Picks the inventory by id: "cool" gets a config with the cooldown type, and other ids get
    // the usual tank config.
    vehicles_.config = [this](const std::string& id) -> std::shared_ptr<vehicles::IVehicleConfig> {
      if (id != "cool") return MakeTankConfig(id);
      auto config = std::make_shared<vehicles::TankConfig>(vehicles::VehicleConfigFields{.id = id},
                                                           vehicles::TankConfigAssets{}, vehicles::InventoryType::Cooldown);
      config->SetSettingsService(&tank_settings_);
      return config;
    };
    camera_ = engine::GameObject::Create("LevelCamera")->AddComponent<engine::Camera>();
  }
  // The screen goes first and the base fixture last, because the screen holds plain pointers to
  // the battle's objects. A test that hid the screen itself gets a second Hide here, so hiding
  // twice must be harmless.
  void TearDown() override {
    // Null when a test never showed a screen.
    if (screen_item_) {
      screen_item_->Hide({}, {});
      screen_item_->Deinitialize();
    }
    screen_item_.reset();
    screen_object_.reset();
    HudTest::TearDown();
  }

  // Makes a new object on each call, so a test can change its copy before showing. The manager,
  // hubs, wallet and switch counter are passed as plain pointers to fixture members and must
  // outlive the screen.
  std::shared_ptr<InGameScreenSettings> Settings() {
    auto settings = std::make_shared<InGameScreenSettings>();
    settings->TeamManager = &manager_;
    settings->LevelFlowEvents = &flow_;
    settings->AimOverlaySettings.TankMotionBounds = common_->MotionBounds;
    settings->AimOverlaySettings.LevelMainCamera = camera_;
    settings->AimOverlaySettings.Updater = updater_;
    settings->BoostersSettings = std::make_shared<ScreenBoostersSettings>(&booster_events_, stock_);
    settings->BoostersSettings->PurchaseServices.UiManager = ui_manager_;
    settings->BoostersSettings->PurchaseServices.SoftCurrency = &wallet_;
    settings->WeaponsInventoryLoaderSettings =
        std::make_shared<WeaponsInventoryLoaderSettings>(settings::GameMode::Common, &manager_, nullptr, &switches_);
    return settings;
  }

  // The template's copy, initialized and shown.
  InGameScreen& ShowScreen(std::shared_ptr<InGameScreenSettings> settings = nullptr) {
    auto original = engine::LoadUiLayout("in_game_screen");
    screen_object_ = engine::Instantiate(*original);
    screen_item_ = screen_object_->GetComponent<InGameScreen>();
    // Initialize has to come before Show, since it hands over the settings that showing works
    // from. Without an argument the defaults from Settings() are used.
    screen_item_->Initialize("In_Game_Screen", settings ? settings : Settings());
    screen_item_->Show({}, {});
    return *screen_item_;
  }

  // Throws for a side that has no bar, such as the computer's. The reference is good only until
  // the screen is hidden.
  BaseInventoryController& Bar(TeamType team) {
    auto* bar = screen_item_->GetInventoryLoader()->GetInventoryController(*manager_.Teams().at(team));
    if (bar == nullptr) throw std::runtime_error("no bar");
    return *bar;
  }

  std::shared_ptr<engine::Camera> camera_;
  vehicles::BoosterEvents booster_events_;
  std::shared_ptr<StockBoosters> stock_ = std::make_shared<StockBoosters>();
  std::shared_ptr<RecordingUiManager> ui_manager_ = std::make_shared<RecordingUiManager>();
  Wallet wallet_;
  SwitchCounter switches_;
  std::shared_ptr<engine::GameObject> screen_object_;
  std::shared_ptr<InGameScreen> screen_item_;
};

}  // namespace quillmoor::ui::testing
