/*
 * Builds a linked garage anew for each test, while the loaded content settings are shared by the
 * whole program. Set-up points the static preferences at the fixture's own store, creates the
 * services, gathers their addresses in one set of links and copies that set into the services that
 * need it. Starting the garage is a separate step, so a test can first change the saved state or
 * work with services that are linked but not started. Tear-down detaches the store before the
 * fixture's members are destroyed.
 */
#pragma once
// A whole garage over an in-memory saved state and the content's settings: every service made
// here and linked to the others, as the start-up queue leaves them. The catalogue holds three
// content tanks (vask the default, bruno, stinger), a debug tank and a coming-soon tank.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/vehicles/data/tank_configs_storage.h"
#include "battle/weapons/core/weapon_records.h"
#include "battle/vehicles/data/vehicle_config.h"
#include "engine/core/content.h"
#include "engine/scene/serialization.h"
#include "engine/storage/preferences_store.h"
#include "framework/container/services.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/saved/common/cheats_prefs.h"
#include "settings/saved/currency/currency_prefs.h"
#include "settings/saved/garage/garage_prefs.h"
#include "settings/saved/garage/tank_prefs.h"
#include "settings/service/external_game_settings_service.h"
#include "teams/garage/bonuses_service.h"
#include "teams/garage/catalogue_services.h"
#include "teams/garage/inventory_service.h"
#include "teams/garage/power_service.h"
#include "teams/garage/tanks_service.h"
#include "teams/garage/tanks_upgrade_service.h"

namespace quillmoor::teams::testing {

// Keeps the events sent by the services in the order of sending, so a test can check names and
// parameters afterwards.
class RecordingAnalytics final : public analytics::ICustomAnalyticsService {
 public:
  void SendEvent(const std::string& name, const EventParameters& parameters) override {
    events.push_back({name, parameters});
  }
  struct Event {
    std::string name;
    EventParameters parameters;
  };
  std::vector<Event> events;
};

// The content's settings, loaded once for the test program.
inline settings::ExternalGameSettingsService& ContentSettings() {
  // A function-local static is initialised on the first call and kept until the program ends.
  // Anything a test changes in this service is therefore seen by later tests, which is why a test
  // that needs its own tank record uses a subclass.
  static std::shared_ptr<settings::ExternalGameSettingsService> service = [] {
    engine::SetContentRoot(QM_CONTENT_DIR);
    auto loaded = std::make_shared<settings::ExternalGameSettingsService>(QM_CONTENT_DIR);
    // The callback captures this local by reference, so the load has to finish before the lambda
    // returns.
    bool done = false;
    loaded->InitializeService(framework::Services::Container(), [&] { done = true; }, nullptr);
    // The fatal ASSERT form can't be used here, because it needs a function returning void. After
    // a failed load the service is still returned and the tests go on with it.
    EXPECT_TRUE(done) << "the content settings did not load";
    return loaded;
  }();
  return *service;
}

// Malformed JSON makes the parser throw, so a mistake in a test's text shows up at once.
inline std::shared_ptr<vehicles::TankConfig> TankFromJson(const std::string& text) {
  return vehicles::TankConfig::FromJson(nlohmann::json::parse(text));
}

class GarageTest : public ::testing::Test {
 protected:
  // A derived fixture that overrides this must call it before using any service.
  void SetUp() override {
    engine::SetContentRoot(QM_CONTENT_DIR);
    // The preferences are reached through a static pointer, so the store is set before any service
    // exists that could read or write them.
    framework::CustomPlayerPrefs::SetStore(&store_);
    auto& settings = ContentSettings();
    auto catalogue = vehicles::TankConfigsStorage::FromFile(engine::ResolveContentFile("vehicles", "tank_configs"));
    // The list shares ownership of the configs it picks, so they outlive the local catalogue.
    std::vector<std::shared_ptr<vehicles::TankConfig>> configs{catalogue.FindConfig("vask"),
                                                               catalogue.FindConfig("bruno"),
                                                               catalogue.FindConfig("stinger")};
    // Three default weapons, two slots open from the start and one from promotion 2.
    configs.push_back(TankFromJson(R"({"id": "trio", "availableSkinIds": ["trio_default"],
        "weaponsInfo": [{"id": "cannon", "isDefaultInstalled": true}, {"id": "napalm", "isDefaultInstalled": true},
                        {"id": "frost_bomb", "isDefaultInstalled": true}, {"id": "laser_beam"}],
        "slotsInfo": [{"isAvailableByDefault": true}, {"isAvailableByDefault": true},
                      {"isAvailableByDefault": false, "promotionToUnlock": 2}], "inventoryType": "Static"})"));
    // This tank is listed with the ordinary configs, and its id is also passed to the storage
    // separately below. The coming-soon tank is only in its own list.
    configs.push_back(TankFromJson(R"({"id": "sandbox", "availableSkinIds": ["sandbox_default"],
        "weaponsInfo": [{"id": "cannon", "isDefaultInstalled": true}],
        "slotsInfo": [{"isAvailableByDefault": true}], "inventoryType": "Static"})"));
    std::vector<std::shared_ptr<vehicles::TankConfig>> comingSoon{TankFromJson(
        R"({"id": "titan", "availableSkinIds": ["titan_default"], "weaponsInfo": [{"id": "cannon"}],
            "inventoryType": "Static"})")};
    TanksStorage storage("vask", {"sandbox"}, configs, comingSoon);

    inventory_ = std::make_shared<InventoryService>();
    weapons_ = std::make_shared<WeaponsService>();
    equipment_ = std::make_shared<EquipmentService>();
    commanders_ = std::make_shared<CommandersService>();
    commandersUpgrade_ = std::make_shared<CommandersUpgradeService>();
    // The storage is moved into the service and must not be used after this line.
    tanks_ = std::make_shared<TanksService>(std::move(storage), std::map<std::string, std::string>{},
                                            std::vector<TankEquipmentSlotInfo>{{EquipmentType::Attack, true, 0},
                                                                               {EquipmentType::Defense, true, 0},
                                                                               {EquipmentType::Attack, false, 2}});
    tanksUpgrade_ = std::make_shared<TanksUpgradeService>();
    bonuses_ = std::make_shared<BonusesService>();
    power_ = std::make_shared<PowerService>(1.02f);

    // The links are plain pointers and own nothing; what they point to belongs to this fixture or,
    // for the settings, to the program.
    links_.tankPrefs = &tankPrefs_;
    links_.commanderPrefs = &commanderPrefs_;
    links_.weaponPrefs = &weaponPrefs_;
    links_.inventoryPrefs = &inventoryPrefs_;
    links_.cheatsPrefs = &cheatsPrefs_;
    links_.softCurrency = &coins_;
    links_.settings = &settings;
    links_.inventory = inventory_.get();
    links_.weapons = weapons_.get();
    links_.equipment = equipment_.get();
    links_.commanders = commanders_.get();
    links_.tanks = tanks_.get();
    links_.tanksUpgrade = tanksUpgrade_.get();
    links_.bonuses = bonuses_.get();
    links_.power = power_.get();
    links_.analytics = &analytics_;
    // Each service receives its own copy, so this must come after all the pointers are filled in.
    // A test that later changes the fixture's links has to change the service's copy as well. The
    // power service is not in the list: others reach it through the links.
    for (GarageLinks* links : {&inventory_->Links(), &weapons_->Links(), &equipment_->Links(), &commanders_->Links(),
                               &commandersUpgrade_->Links(), &tanks_->Links(), &tanksUpgrade_->Links(),
                               &bonuses_->Links()})
      *links = links_;
  }
  // The store is a member of the fixture, so the static pointer would dangle if it were left set
  // after the test.
  void TearDown() override { framework::CustomPlayerPrefs::SetStore(nullptr); }

  // The services' starts in their start order.
  void StartGarage() {
    // Set-up doesn't call this, so a test that needs a started garage calls it itself, after
    // preparing any saved state.
    inventory_->Load();
    equipment_->AddDefaultEquipments();
    tanks_->Start();
  }

  // Adds to the same currency object that the services reach through their links, so they see the
  // new balance.
  void GiveCoins(int count) { coins_.AddCurrency(count, "test", true, false); }

  // Members are destroyed in reverse order, so the services declared further down go before the
  // store, preferences and analytics they point to. Keep that order when adding a member.
  engine::PreferencesStore store_;
  settings::TankPrefs tankPrefs_;
  settings::CommanderPrefs commanderPrefs_;
  settings::WeaponPrefs weaponPrefs_;
  settings::InventoryPrefs inventoryPrefs_;
  settings::CheatsPrefs cheatsPrefs_;
  settings::SoftCurrencyPrefs coins_;
  RecordingAnalytics analytics_;
  GarageLinks links_;
  std::shared_ptr<InventoryService> inventory_;
  std::shared_ptr<WeaponsService> weapons_;
  std::shared_ptr<EquipmentService> equipment_;
  std::shared_ptr<CommandersService> commanders_;
  std::shared_ptr<CommandersUpgradeService> commandersUpgrade_;
  std::shared_ptr<TanksService> tanks_;
  std::shared_ptr<TanksUpgradeService> tanksUpgrade_;
  std::shared_ptr<BonusesService> bonuses_;
  std::shared_ptr<PowerService> power_;
};

}  // namespace quillmoor::teams::testing
