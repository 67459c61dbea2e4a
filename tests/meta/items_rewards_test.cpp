/*
 * Exercises content items, the Reward that collects them and the ContentDatabase that finds them.
 * Items come from a database built over the fixture's links, so a prize applied through an item or
 * a reward lands in the saved-state and garage objects of the fixture, and the tests read the
 * result back from there. Countable items carry an amount, uncountable ones are simply granted,
 * and much of what is checked follows from that split. One group at the end checks icon files on
 * disk, and the last test installs a global services container and puts a plain one back when
 * done.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/content.h"

#include "meta/content/content_items.h"
#include "meta/rewards/reward.h"
#include "engine/scene/game_object.h"
#include "flow/level/level_manager.h"
#include "foundation/services/cached_services.h"
#include "meta_fixture.h"
#include "support/log_capture.h"
#include "settings/saved/garage/garage_prefs.h"

namespace quillmoor::meta::testing {
namespace {

class ItemsTest : public MetaTest {
 protected:
  void SetUp() override {
    MetaTest::SetUp();
    StartGarage();
    // The database receives the address of links, so a link filled in later by a test still
    // reaches the items; the colour scheme test sets levelManager that way. MetaTest::SetUp must
    // have run first, as it fills links.
    database = ContentDatabase::FromContent(&links);
  }
  // An unknown id throws here instead of giving null, so a mistyped id in a test ends it with a
  // message that names the id.
  std::shared_ptr<IContentItem> Item(const std::string& id) { return database->GetContentItem(id); }
  std::shared_ptr<ContentDatabase> database;
};

// An item whose prize fails until told otherwise, counting its grants.
class FlakyItem final : public ICountableContentItem {
 public:
  int SortPriority() const override { return 0; }
  std::string UiItemName() const override { return ""; }
  std::string Name() const override { return "flaky"; }
  std::string IconAssetLink() const override { return ""; }
  std::string TypeName() const override { return "FlakyItem"; }
  void ApplyPrize(int count, const std::string&) override {
    // The throw comes before granted changes, so a failed call leaves no part of the prize behind
    // and the later retry can be counted exactly.
    if (failing) throw ContentException("flaky prize failed");
    granted += count;
  }
  std::string GetFormattedRewardString(int) const override { return Name(); }
  bool failing = true;
  int granted = 0;
};

TEST_F(ItemsTest, ASortedRewardPutsTicketsFirstAndSoftCurrencyLast) {
  Reward reward(&links);
  // The ids are added out of order on purpose: ad_tickets, whose priority is 4000, goes in third
  // and has to come out first.
  for (const char* id : {"soft_currency", "weapon_card_cannon", "ad_tickets", "CommonDrop", "lock_ads", "tank_bruno"})
    reward.AddItem(Item(id), 1);
  reward.SortItems();
  std::vector<int> priorities;
  for (const auto& entry : reward.Items()) priorities.push_back(entry->ContentItem()->SortPriority());
  // Higher priorities come first. Two entries share priority 0, and their order among themselves
  // is not told apart by this comparison.
  EXPECT_EQ((std::vector<int>{4000, 3000, 2000, 500, 0, 0}), priorities);
  EXPECT_EQ(Item("tank_card_bruno")->SortPriority(), Item("commander_card")->SortPriority());
}

TEST_F(ItemsTest, CountsMergeForThatVeryItemAndUncountablesAreListedOnce) {
  Reward reward(&links);
  EXPECT_EQ("Empty", reward.ToString());
  reward.AddItem(Item("soft_currency"), 3);
  // The second add finds the entry of the same item and raises its count, 3 + 4 = 7, so no new
  // entry appears.
  reward.AddItem(Item("soft_currency"), 4);
  reward.AddItem(Item("tank_bruno"), 5);
  // For an uncountable item the count of 5 is dropped and the second add changes nothing, which
  // leaves two entries in total.
  reward.AddItem(Item("tank_bruno"), 5);
  ASSERT_EQ(2, reward.ItemsCount());
  EXPECT_EQ(7, dynamic_cast<ICountable&>(*reward.Items()[0]).Count());
  EXPECT_EQ(nullptr, dynamic_cast<ICountable*>(reward.Items()[1].get()));
  // Countable entries print as name:xCount and uncountable ones as the bare name, joined by a
  // comma without a space.
  EXPECT_EQ("Items/soft_currency/name:x7,tanks/bruno/name", reward.ToString());
  // 7 + 2147483647 does not fit an int; the merged count stops at the largest int instead of
  // wrapping to a negative number.
  reward.AddItem(Item("soft_currency"), 2147483647);
  EXPECT_EQ(2147483647, dynamic_cast<ICountable&>(*reward.Items()[0]).Count());
}

TEST_F(ItemsTest, AnAppliedRewardRefusesEveryAction) {
  Reward reward(&links);
  reward.AddItem(Item("soft_currency"), 100);
  reward.ApplyPrizes("store");
  EXPECT_EQ(100, coins_.CurrencyCount());
  // Each action is paired with the name its exception has to quote. All three run on a reward that
  // is already applied.
  for (const auto& [action, name] : std::vector<std::pair<std::function<void()>, std::string>>{
           {[&] { reward.ApplyPrizes("store"); }, "ApplyPrizes"},
           {[&] { reward.SortItems(); }, "SortItems"},
           {[&] { reward.AddItem(Item("soft_currency"), 1); }, "AddItem"}}) {
    EXPECT_EQ("Reward prizes have been already applied. Can't complete action: " + name, MessageOf(action));
  }
  // Still 100 and not 200: the refused second ApplyPrizes threw before it granted anything.
  EXPECT_EQ(100, coins_.CurrencyCount());
}

TEST_F(ItemsTest, ARetryAfterAFailingPrizeAppliesOnlyTheRest) {
  Reward reward(&links);
  auto flaky = std::make_shared<FlakyItem>();
  reward.AddItem(Item("soft_currency"), 10);
  reward.AddItem(flaky, 2);
  reward.AddItem(Item("hard_currency"), 3);
  // Prizes go out in the order they were added. Soft currency is granted, the flaky item throws,
  // and hard currency is never reached, hence 10 and 0 below. The exception passes through
  // ApplyPrizes with its message unchanged.
  EXPECT_EQ("flaky prize failed", MessageOf([&] { reward.ApplyPrizes("quests"); }));
  EXPECT_EQ(10, coins_.CurrencyCount());
  EXPECT_EQ(0, prefs_.HardCurrency_->CurrencyCount());
  EXPECT_FALSE(reward.IsApplied());
  flaky->failing = false;
  // The reward remembers which entries are done, so the retry starts at the flaky item. Were the
  // first entry granted again, the coins would be 20.
  reward.ApplyPrizes("quests");
  EXPECT_EQ(10, coins_.CurrencyCount());
  EXPECT_EQ(2, flaky->granted);
  EXPECT_EQ(3, prefs_.HardCurrency_->CurrencyCount());
  // A reward counts as applied once all of its entries have gone through, not from the first
  // attempt on.
  EXPECT_TRUE(reward.IsApplied());
}

TEST_F(ItemsTest, TheDefaultTanksUnlockUnmarksItOthersAreMarkedWithTheUnlockMode) {
  auto& selection = *prefs_.TankSelectionScreen_;
  auto& mode = prefs_.MatchmakingPrefs_->UnlockTankMode();
  // The mark is set beforehand so that the check after the unlock shows it being removed, not
  // merely never added.
  selection.MarkTankAsNew("vask");
  const auto vask = std::dynamic_pointer_cast<TankUnlockItem>(Item("tank_vask"));
  ASSERT_TRUE(vask);
  EXPECT_TRUE(vask->IsAvailable());
  vask->ApplyPrize("");
  EXPECT_TRUE(tanks_->IsTankUnlocked("vask"));
  EXPECT_FALSE(selection.IsTankMarkedAsNew("vask"));
  EXPECT_FALSE(mode.GetData("vask").IsActive);
  EXPECT_FALSE(vask->IsAvailable());
  // Unlocking is not repeatable: once the tank is open the item is unavailable, and applying it
  // again throws instead of passing quietly.
  EXPECT_EQ("Can not unlock tank (id: vask)", MessageOf([&] { vask->ApplyPrize(""); }));

  std::dynamic_pointer_cast<IUncountableContentItem>(Item("tank_bruno"))->ApplyPrize("store");
  EXPECT_TRUE(tanks_->IsTankUnlocked("bruno"));
  EXPECT_TRUE(selection.IsTankMarkedAsNew("bruno"));
  EXPECT_TRUE(mode.GetData("bruno").IsActive);
}

TEST_F(ItemsTest, CardsOverTheThresholdQueueTheTankOnce) {
  const auto cards = std::dynamic_pointer_cast<TankCardItem>(Item("tank_card_bruno"));
  ASSERT_TRUE(cards);
  ASSERT_TRUE(cards->CanBeUnlockedWithCards());
  EXPECT_TRUE(cards->IsAvailable());
  const int needed = cards->CardsToUnlock();
  // With a threshold above 1, needed - 1 is a real grant that still stays below it.
  ASSERT_GT(needed, 1);
  cards->ApplyPrize(needed - 1, "store");
  EXPECT_FALSE(tankPrefs_.TryGetNextQueuedUnlockedTank());
  cards->ApplyPrize(1, "store");
  // The first call leaves the tank one card short, the second reaches the threshold and queues it,
  // and these 3 surplus cards must not queue it again.
  cards->ApplyPrize(3, "store");
  EXPECT_EQ("bruno", tankPrefs_.TryGetNextQueuedUnlockedTank().value_or(""));
  // One dequeue has to empty the queue; a second entry for the same tank would show up in the next
  // line.
  tankPrefs_.DequeueUnlockedTank("bruno");
  EXPECT_FALSE(tankPrefs_.TryGetNextQueuedUnlockedTank());
  // The default tank is not unlocked with cards: its cards are unavailable while it is locked.
  EXPECT_FALSE(std::dynamic_pointer_cast<IConditional>(Item("tank_card_vask"))->IsAvailable());
}

TEST_F(ItemsTest, EveryKindAppliesToItsSavedState) {
  Reward reward(&links);
  reward.AddItem(Item("ad_tickets"), 2);
  reward.AddItem(Item("weapon_card_napalm"), 4);
  reward.AddItem(Item("commander_card"), 5);
  reward.AddItem(Item("experience_book_epic"), 1);
  reward.ApplyPrizes("daily_reward");
  EXPECT_EQ(2, prefs_.AdTicketsPrefs_->CurrencyCount());
  EXPECT_EQ(5, commanderPrefs_.CommanderCardsCount());
  EXPECT_TRUE(weaponPrefs_.HasWeaponDroppedOnce("napalm"));
  EXPECT_EQ(1, prefs_.ExperienceBookPrefs_->GetBooksCount(settings::ExperienceBookType::Epic));
  // A skin of a locked tank selects nothing: only logged, with both ids.
  const std::string current = tanks_->CurrentPlayerVehicleId();
  {
    // The capture lives in its own block, so it covers just this one attempt. The item reports the
    // locked tank in the log and does not throw.
    quillmoor::testing::LogCapture log;
    std::dynamic_pointer_cast<IUncountableContentItem>(Item("skin_bruno_winter"))->ApplyPrize("");
    EXPECT_TRUE(log.Contains("Tank is locked and can not be selected (tank id - 'bruno', skin id - 'bruno_winter')"));
  }
  EXPECT_EQ(current, tanks_->CurrentPlayerVehicleId());
  // Once the tank is unlocked the skin is selected with it.
  tanks_->TryUnlockTank("bruno", false);
  std::dynamic_pointer_cast<IUncountableContentItem>(Item("skin_bruno_winter"))->ApplyPrize("");
  EXPECT_EQ("bruno", tanks_->CurrentPlayerVehicleId());
  EXPECT_EQ("bruno_winter", tanks_->GetCurrentSkinId("bruno"));
}

TEST_F(ItemsTest, LookupsAreExactAndInvalidDatabasesAreRecognised) {
  // Ids are matched with their case: the same letters with capitals are a different, missing id.
  EXPECT_EQ("Missing item with id Soft_Currency", MessageOf([&] { database->GetContentItem("Soft_Currency"); }));
  // The typed lookup finds the item but refuses it because it is of another type; this error
  // differs from the one for a missing id.
  EXPECT_EQ("Content item type is invalid.", MessageOf([&] { database->GetContentItem<TankUnlockItem>("soft_currency"); }));
  EXPECT_EQ("tank_vask", database->GetContentItemId(*Item("tank_vask")));
  FlakyItem stranger;
  // The reverse lookup answers an empty id for an item the database does not hold, and does not
  // throw.
  EXPECT_EQ("", database->GetContentItemId(stranger));
  EXPECT_TRUE(database->IsValid());
  // Three ways to be invalid: no items at all, an empty id even with a real item, and an id whose
  // item is null.
  EXPECT_FALSE(ContentDatabase({}).IsValid());
  EXPECT_FALSE(ContentDatabase({{"", Item("soft_currency")}}).IsValid());
  ContentDatabase missing({{"ghost", nullptr}});
  EXPECT_FALSE(missing.IsValid());
  // A listed id with a null item has its own message, distinct from the one for an id that is not
  // listed.
  EXPECT_EQ("Content item not found (id: ghost).", MessageOf([&] { missing.GetContentItem("ghost"); }));
  const auto bad = nlohmann::json::parse(R"({"items": [{"id": "x", "kind": "TankCardItem"}]})");
  // The message must name the absent key. A load that succeeded would give "no exception", which
  // lacks that word, so it fails here too.
  EXPECT_NE(std::string::npos, MessageOf([&] { ContentDatabase::FromJson(bad, "meta/content_database"); }).find("tankId"));
}

}  // namespace
}  // namespace quillmoor::meta::testing

namespace quillmoor::meta::testing {
namespace {

// Every picture the meta content names is drawn (tools/make_item_icons.py), also the tank types'.
TEST_F(ItemsTest, EveryIconTheMetaContentNamesExists) {
  const std::filesystem::path root(QM_CONTENT_DIR);
  std::vector<std::string> paths;
  // The walk is held in a std::function captured by reference, since a plain lambda cannot name
  // itself to recurse.
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
    if (node.is_object()) {
      for (const auto& [key, value] : node.items()) {
        // Matching values are collected and the walk still descends into them; for a string that
        // ends at once, as it is neither object nor array.
        if ((key == "icon" || key == "rankAsset") && value.is_string()) paths.push_back(value.get<std::string>());
        walk(value);
      }
    } else if (node.is_array()) {
      for (const auto& child : node) walk(child);
    }
  };
  for (const char* file : {"content_database", "chest_storage", "boosters_storage", "ranks_storage"})
    walk(engine::ReadContentJson(root / "meta" / (std::string(file) + ".json")));
  for (const char* id : {"tank_vask", "tank_card_bruno", "tank_card_stinger"})
    paths.push_back(std::dynamic_pointer_cast<ITankTypeIconLoadable>(Item(id))->TankTypeIconLink());
  // Without a lower bound, a renamed key or an empty file would leave nothing to check and the
  // test would pass.
  ASSERT_GT(paths.size(), 50u);
  for (const auto& path : paths) {
    // A malformed name stops the test before it is joined to the root, while a well-formed name
    // without a file lets the loop go on and list the rest.
    ASSERT_TRUE(engine::IsContentName(path)) << path;
    EXPECT_TRUE(std::filesystem::is_regular_file(root / path)) << path;
  }
}

}  // namespace
}  // namespace quillmoor::meta::testing

namespace quillmoor::meta::testing {
namespace {

// Overrides PlayerPrefs alone, which is what the level manager test needs to reach the fixture's
// saved state.
class PrefsServices : public foundation::CachedServicesContainer {
 public:
  std::shared_ptr<settings::IPlayerPrefsService> PlayerPrefs() override { return prefs; }
  std::shared_ptr<settings::IPlayerPrefsService> prefs;
};

TEST_F(ItemsTest, AColourSchemeOpensThroughTheLevelManager) {
  auto services = std::make_shared<PrefsServices>();
  services->prefs = Borrow<settings::IPlayerPrefsService>(prefs_);
  // The container is global, so it outlives the test unless replaced; the last line puts a plain
  // one in its place, because prefs here borrows a fixture member that is about to be destroyed.
  foundation::CachedServices::OverrideServicesContainer(services);
  auto holder = engine::GameObject::Create("LevelManager");
  auto manager = holder->AddComponent<flow::LevelManager>();
  // links takes a raw pointer, so the local manager has to stay alive until the prize has been
  // applied.
  links.levelManager = manager.get();
  std::dynamic_pointer_cast<IUncountableContentItem>(Item("color_scheme_winter_snow"))->ApplyPrize("");
  const auto& opened = prefs_.LevelPrefs_->OpenedColorSchemes();
  ASSERT_TRUE(opened.contains("winter_snow"));
  EXPECT_FALSE(opened.at("winter_snow"));  // opened, not yet used
  foundation::CachedServices::OverrideServicesContainer(std::make_shared<foundation::CachedServicesContainer>());
}

}  // namespace
}  // namespace quillmoor::meta::testing
