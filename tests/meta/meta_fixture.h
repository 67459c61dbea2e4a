/*
 * Prepares saved state, links and services for the meta tests. MetaTest first fills the slots of
 * prefs_, partly with objects borrowed from the garage fixture, and points links at them;
 * StartMeta then creates the meta services, enters them in links, hands links on and starts them
 * one after another. Some services take their own copy of links, so everything they need has to be
 * entered before those copies are made.
 */
#pragma once
// The meta-game services over the garage fixture: an in-memory saved state, the content's
// settings, a clock that moves only when told and the services linked to each other as the
// start-up queue leaves them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/date_time.h"
#include "meta/boosters/boosters_services.h"
#include "meta/charges/charges_service.h"
#include "meta/chests/chest_service.h"
#include "meta/content/content_database.h"
#include "meta/content/content_service.h"
#include "meta/meta_links.h"
#include "meta/progression/progression_service.h"
#include "meta/services/data_collector_service.h"
#include "settings/saved/modes/level_prefs.h"
#include "settings/saved/modes/matchmaking_prefs.h"
#include "settings/saved/progression/progression_prefs.h"
#include "settings/saved/statistics/battle_statistic_prefs.h"
#include "settings/saved/store/ads_prefs.h"
#include "settings/saved/store/piggy_bank_prefs.h"
#include "teams/garage/garage_fixture.h"

namespace quillmoor::meta::testing {

// A saved-state service whose components the test sets; unset ones answer null.
class TestPrefsService final : public settings::IPlayerPrefsService {
 public:
// Each slot becomes a public pointer with a trailing underscore and an override that returns it:
// SoftCurrency gives SoftCurrency_ and SoftCurrency(). Slots added to the list appear here without
// further edits.
#define QM_TEST_PREFS_SLOT(Name, Type)                        \
  std::shared_ptr<Type> Name##_;                              \
  std::shared_ptr<Type> Name() const override { return Name##_; }
  QM_PLAYER_PREFS_SLOTS(QM_TEST_PREFS_SLOT)
#undef QM_TEST_PREFS_SLOT
};

// Wraps an object owned elsewhere in a shared_ptr whose deleter does nothing. It lets a plain
// fixture member fill a slot, but the object must outlive each copy of the pointer.
template <class T>
std::shared_ptr<T> Borrow(T& object) {
  return std::shared_ptr<T>(&object, [](T*) {});
}

// A failure's message, or "no exception".
inline std::string MessageOf(const std::function<void()>& action) {
  // Exceptions derived from std::exception are turned into text; anything else passes through to
  // the test.
  try {
    action();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "no exception";
}

class MetaTest : public teams::testing::GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    // Borrowed slots share the garage fixture's own objects, so a prize paid through prefs_ is
    // visible in coins_ and the garage prefs. The slots filled with make_shared exist only for
    // this fixture.
    prefs_.SoftCurrency_ = Borrow(coins_);
    prefs_.HardCurrency_ = std::make_shared<settings::HardCurrencyPrefs>();
    prefs_.AdTicketsPrefs_ = std::make_shared<settings::AdTicketsPrefs>();
    prefs_.ChargesPrefs_ = std::make_shared<settings::ChargesPrefs>();
    prefs_.Tank_ = Borrow(tankPrefs_);
    prefs_.Commander_ = Borrow(commanderPrefs_);
    prefs_.Weapon_ = Borrow(weaponPrefs_);
    prefs_.InventoryPrefs_ = Borrow(inventoryPrefs_);
    prefs_.Boosters_ = std::make_shared<settings::BoostersPrefs>();
    prefs_.RewardPool_ = std::make_shared<settings::RewardPoolPrefs>();
    prefs_.TankSelectionScreen_ = std::make_shared<settings::TankSelectionScreenPrefs>();
    prefs_.MatchmakingPrefs_ = std::make_shared<settings::MatchmakingPrefs>();
    prefs_.ExperienceBookPrefs_ = std::make_shared<settings::ExperienceBookPrefs>();
    prefs_.BattleStatistic_ = std::make_shared<settings::BattleStatisticPrefs>();
    prefs_.LevelPrefs_ = std::make_shared<settings::LevelPrefs>();
    prefs_.Progression_ = std::make_shared<settings::ProgressionPrefs>(teams::testing::ContentSettings().ProgressionSettings());

    // links holds plain pointers and owns nothing; the fixture's members keep the targets alive.
    // The meta services are still missing here and are entered by StartMeta.
    links.prefs = &prefs_;
    links.settings = &teams::testing::ContentSettings();
    links.tanks = tanks_.get();
    links.tanksUpgrade = tanksUpgrade_.get();
    links.weapons = weapons_.get();
    links.equipment = equipment_.get();
    links.inventory = inventory_.get();
  }

  // Every meta service of the issue, started in queue order over the content files.
  void StartMeta() {
    StartGarage();
    boosters = std::make_shared<BoostersService>();
    boostersProgress = std::make_shared<BoostersProgressService>();
    progression = std::make_shared<ProgressionService>();
    chests = std::make_shared<ChestService>();
    charges = std::make_shared<ChargesService>();
    content = std::make_shared<ContentService>();
    links.boosters = boosters.get();
    links.boostersProgress = boostersProgress.get();
    links.progression = progression.get();
    links.chests = chests.get();
    links.charges = charges.get();
    links.content = content.get();
    // This assigns a copy to each of the four, so a link changed afterwards in the fixture does
    // not reach them. It therefore comes after the last service has been entered and before the
    // first one starts.
    for (MetaLinks* each : {&boostersProgress->Links(), &progression->Links(), &charges->Links(), &content->Links()})
      *each = links;
    Start(*boosters);
    Start(*boostersProgress);
    progression->Start();
    Start(*chests);
    charges->Start();
    // The hook runs when the other services are up and content is linked but not yet started, the
    // last moment to prepare it.
    if (beforeContent) beforeContent(*content);
    Start(*content);
  }

  template <class Service>
  void Start(Service& service) {
    bool done = false;
    // The failure callback is null and done is read straight after the call, so a service has to
    // report completion before InitializeService returns.
    service.InitializeService(framework::Services::Container(), [&] { done = true; }, nullptr);
    ASSERT_TRUE(done);
  }

  std::shared_ptr<engine::ManualDateSource> clock =
      std::make_shared<engine::ManualDateSource>(engine::DateTime(2025, 3, 1, 12, 0, 0, engine::DateTimeKind::Utc));
  // Declared after clock, because members are initialised in order of declaration and this one is
  // built from it.
  engine::ScopedDateSource scopedClock{clock};
  TestPrefsService prefs_;
  MetaLinks links;
  std::shared_ptr<BoostersService> boosters;
  std::shared_ptr<BoostersProgressService> boostersProgress;
  std::shared_ptr<ProgressionService> progression;
  std::shared_ptr<ChestService> chests;
  std::shared_ptr<ChargesService> charges;
  std::shared_ptr<ContentService> content;
  // Empty by default; a test that wants it assigns it before calling StartMeta.
  std::function<void(ContentService&)> beforeContent;
};

}  // namespace quillmoor::meta::testing
