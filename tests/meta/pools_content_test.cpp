/*
 * Exercises reward pools first on their own and then through the started content service. The pool
 * tests write their lists as JSON and feed the draws from a script, so chances, sizes, counts and
 * nested lists can be traced number by number. The service tests start the meta services over the
 * content files and follow prizes into the saved state, and one of them checks that the ids named
 * by the settings resolve. Random draws and the cached services container are global: the fixtures
 * seed the first in SetUp, and the test that replaces the second puts a plain container back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/content.h"
#include "engine/core/random.h"
#include "meta/content/content_items.h"
#include "meta_fixture.h"
#include "settings/rewards/pool_items_container.h"
#include "foundation/services/cached_services.h"
#include "support/log_capture.h"

namespace quillmoor::meta::testing {
namespace {

// Draws that follow a script; past its end the engine's seeded source answers.
struct Script {
  // Whole-number draws, used up from the front, one for each request. A test lists them in the
  // order the pool asks for them.
  std::deque<int> ranges;
  std::deque<float> values;
  // The returned functions keep a pointer to this script. That lets a test refill the queues after
  // the pool is built, and it means the script has to outlive the pool.
  PoolRandom Random() {
    return PoolRandom{[this](int min, int max) {
                        if (ranges.empty()) return engine::Random::Range(min, max);
                        // A scripted number is returned as it stands, without a look at min and
                        // max, so the test has to choose one the caller could really draw.
                        const int value = ranges.front();
                        ranges.pop_front();
                        return value;
                      },
                      [this] {
                        if (values.empty()) return engine::Random::Value();
                        const float value = values.front();
                        values.pop_front();
                        return value;
                      }};
  }
};

class PoolsTest : public MetaTest {
 protected:
  void SetUp() override {
    MetaTest::SetUp();
    StartGarage();
    // Draws that no script covers come from this seed, which keeps loops over many draws
    // repeatable.
    engine::Random::Seed(31);
    database = ContentDatabase::FromContent(&links);
  }
  // Lists in the settings' form: {"pool id": {"DropSizeMin", "DropSizeMax", "Items": [...]}}.
  RewardPool& Pools(const std::string& lists) {
    // The container is set before the pool is built because the pool's constructor already asks
    // for the list named DefaultContent. For most tests that list is absent, which is logged and
    // not thrown.
    container = settings::DeserializeSettings<settings::PoolItemsContainer>(R"({"Lists": )" + lists + "}");
    // The last argument replaces the shipped settings as the source of lists. Each request looks
    // into container at that moment, and the pool saves its chances in prefs_.RewardPool_, which
    // survives when a test builds a second pool.
    pool = std::make_unique<RewardPool>(database, 1, *prefs_.RewardPool_, *links.settings, false, &links, script.Random(),
                                        [this](const std::string& id) -> const settings::ExternalPoolItemsConfig& {
                                          auto& all = container->Lists();
                                          const auto found = all.find(id);
                                          if (found == all.end())
                                            throw settings::ExternalSettingsException("Items list for pool '" + id +
                                                                                      "' not found.");
                                          // The id is set before the checks so that their messages
                                          // can name the pool. Checking here, at lookup, means a
                                          // faulty list throws when it is drawn and leaves the
                                          // others in the same JSON usable.
                                          found->second.SetId(id);
                                          found->second.ValidateDropSize();
                                          found->second.ValidateItems();
                                          return found->second;
                                        });
    return *pool;
  }
  // Answers -1 for an entry whose chance has not been saved, which cannot be mistaken for a saved
  // 0.
  int Saved(const std::string& id) { return prefs_.RewardPool_->GetProbability(id, -1); }
  // Throws for an index out of range or an entry without a count, so a wrong assumption about the
  // reward ends the test instead of reading a stray value.
  static int CountOf(const Reward& reward, int index) {
    return dynamic_cast<const ICountable&>(*reward.Items().at(static_cast<std::size_t>(index))).Count();
  }

  Script script;
  std::shared_ptr<ContentDatabase> database;
  std::shared_ptr<settings::PoolItemsContainer> container;
  std::unique_ptr<RewardPool> pool;
};

TEST_F(PoolsTest, APityChanceGrowsAfterEachMissAndFallsBackAfterAHit) {
  auto& pools = Pools(R"({"p": {"DropSizeMin": -1, "DropSizeMax": -1, "Items": [
      {"Type": "ITEM", "Field": "soft_currency", "ProbabilityId": "a", "Probability": 30, "probability_up": 10}]}})");
  // One number for each of the four draws. 99 lies above the chances 30, 40 and 50, so three
  // misses raise it to 60; 0 then hits.
  script.ranges = {99, 99, 99, 0};
  for (int expected : {40, 50, 60}) {
    EXPECT_TRUE(pools.GetPoolReward("p", 1)->IsEmpty());
    EXPECT_EQ(expected, Saved("a"));
  }
  EXPECT_EQ(1, pools.GetPoolReward("p", 1)->ItemsCount());
  // The hit restores the configured 30, not the 50 or 60 reached on the way.
  EXPECT_EQ(30, Saved("a"));
}

TEST_F(PoolsTest, ADrawByChancesDropsWhenTheNumberIsNotAboveTheChance) {
  // A limit of -1 on either side means a draw by chances.
  auto& pools = Pools(R"({"p": {"DropSizeMin": -1, "DropSizeMax": 5, "Items": [
      {"Type": "ITEM", "Field": "soft_currency", "ProbabilityId": "zero", "Probability": 0},
      {"Type": "ITEM", "Field": "hard_currency", "ProbabilityId": "full", "Probability": 100}]}})");
  // Two numbers for each draw, one per entry. First 0 against 0 and 99 against 100 both drop; then
  // 1 is above 0 and misses while 99 drops again. A chance of 0 can thus still drop, on the number
  // 0.
  script.ranges = {0, 99, 1, 99};
  EXPECT_EQ(2, pools.GetPoolReward("p", 1)->ItemsCount());
  EXPECT_EQ(1, pools.GetPoolReward("p", 1)->ItemsCount());
}

TEST_F(PoolsTest, ADropSizeLimitedDrawPicksFromMinUpToButNotMax) {
  // Four entries leave room for a draw of 4, so its absence from the sizes comes from the upper
  // limit and not from a short list.
  auto& pools = Pools(R"({"p": {"DropSizeMin": 2, "DropSizeMax": 4, "Items": [
      {"Type": "ITEM", "Field": "soft_currency", "ProbabilityId": "a"},
      {"Type": "ITEM", "Field": "hard_currency", "ProbabilityId": "b"},
      {"Type": "ITEM", "Field": "ad_tickets", "ProbabilityId": "c"},
      {"Type": "ITEM", "Field": "commander_card", "ProbabilityId": "d"}]},
    "one": {"DropSizeMin": 2, "DropSizeMax": 4, "Items": [{"Type": "ITEM", "Field": "soft_currency", "ProbabilityId": "e"}]},
    "none": {"Items": [{"Type": "ITEM", "Field": "soft_currency", "ProbabilityId": "f"}]}})");
  std::set<int> sizes;
  // Sixty draws give both permitted sizes ample room to appear; the set comparison then fails for
  // a missing size as well as for an extra one.
  for (int i = 0; i < 60; ++i) sizes.insert(pools.GetPoolReward("p", 1)->ItemsCount());
  EXPECT_EQ((std::set<int>{2, 3}), sizes);
  EXPECT_EQ(-1, Saved("a"));  // chances are neither read nor saved here

  quillmoor::testing::LogCapture log;
  // With one entry and a minimum of 2, the draw gives what it has and logs the shortfall instead
  // of failing.
  EXPECT_EQ(1, pools.GetPoolReward("one", 1)->ItemsCount());
  EXPECT_TRUE(log.Contains("Reward from pool 'one' has less items than min drop size."));
  EXPECT_TRUE(log.Contains("[RewardPool] User progress - "));
  // Leaving the limits out is not the same as -1: the list is refused, with the pool's name in the
  // message.
  EXPECT_EQ("DropSizeMin is not set for pool none", MessageOf([&] { pools.GetPoolReward("none", 1); }));
}

TEST_F(PoolsTest, CountsComeFromValueMinUpToButNotValueMaxAndListsMultiply) {
  // None of these entries gives a Probability, and such an entry drops on each draw, so the test
  // can read the count at index 0 without looking for an empty reward.
  auto& pools = Pools(R"({"range": {"DropSizeMin": -1, "DropSizeMax": -1, "Items": [
      {"Type": "ITEM", "Field": "soft_currency", "ProbabilityId": "a", "ValueMin": 5, "ValueMax": 10}]},
    "fixed": {"DropSizeMin": -1, "DropSizeMax": -1, "Items": [
      {"Type": "ITEM", "Field": "soft_currency", "ProbabilityId": "b", "ValueMin": 5, "ValueMax": 5}]},
    "inner": {"DropSizeMin": -1, "DropSizeMax": -1, "Items": [
      {"Type": "ITEM", "Field": "hard_currency", "ProbabilityId": "c", "ValueMin": 2, "ValueMax": 2}]},
    "outer": {"DropSizeMin": -1, "DropSizeMax": -1, "Items": [
      {"Type": "LIST", "Field": "inner", "ProbabilityId": "d", "ValueMin": 3, "ValueMax": 3}]},
    "huge": {"DropSizeMin": -1, "DropSizeMax": -1, "Items": [
      {"Type": "LIST", "Field": "inner", "ProbabilityId": "e", "ValueMin": 2147483647, "ValueMax": 2147483647}]}})");
  std::set<int> counts;
  for (int i = 0; i < 200; ++i) counts.insert(CountOf(*pools.GetPoolReward("range", 1), 0));
  EXPECT_EQ((std::set<int>{5, 6, 7, 8, 9}), counts);
  // Equal limits mean that exact number, although the upper limit is otherwise left out of the
  // range.
  EXPECT_EQ(5, CountOf(*pools.GetPoolReward("fixed", 1), 0));
  const auto listed = pools.GetPoolReward("outer", 1);
  ASSERT_EQ(1, listed->ItemsCount());
  EXPECT_EQ(database->GetContentItem("hard_currency"), listed->Items()[0]->ContentItem());
  // The inner list yields 2 and the list entry multiplies it by 3, giving 6. The reward holds the
  // inner item itself, with no entry for the list.
  EXPECT_EQ(6, CountOf(*listed, 0));
  // 2 times 2147483647 overflows an int, so the product is held at INT_MAX.
  EXPECT_EQ(INT_MAX, CountOf(*pools.GetPoolReward("huge", 1), 0));
}

TEST_F(PoolsTest, RankBoundsAreInclusive) {
  auto& pools = Pools(R"({"p": {"DropSizeMin": -1, "DropSizeMax": -1, "Items": [
      {"Type": "ITEM", "Field": "soft_currency", "ProbabilityId": "a", "RankMin": 3, "RankMax": 5}]}})");
  // Ranks just outside and exactly on both limits: 2 and 6 give nothing, 3 and 5 give the item.
  for (const auto& [rank, drops] : std::vector<std::pair<int, bool>>{{2, false}, {3, true}, {5, true}, {6, false}}) {
    EXPECT_EQ(drops, !pools.GetPoolReward("p", rank)->IsEmpty()) << rank;
  }
}

TEST_F(PoolsTest, AListEntrysAvailabilityDrawIsTheDrawItsPrizeUses) {
  auto& pools = Pools(R"({"inner": {"DropSizeMin": -1, "DropSizeMax": -1, "Items": [
      {"Type": "ITEM", "Field": "soft_currency", "ProbabilityId": "pity", "Probability": 0, "probability_up": 10},
      {"Type": "ITEM", "Field": "hard_currency", "ProbabilityId": "rare", "Probability": 0}]},
    "outer": {"DropSizeMin": -1, "DropSizeMax": -1, "Items": [
      {"Type": "LIST", "Field": "inner", "ProbabilityId": "list"}]},
    "empty": {"DropSizeMin": -1, "DropSizeMax": -1, "Items": [
      {"Type": "LIST", "Field": "inner", "ProbabilityId": "list2"}]}})");
  // Inner misses both: the list is unavailable, and the pity chance moved once.
  script.ranges = {99, 99};
  // Both numbers go to the inner list. The pity chance moves one step, from 0 to 10; had the list
  // been drawn once for availability and again for the prize, it could have moved twice.
  EXPECT_TRUE(pools.GetPoolReward("empty", 1)->IsEmpty());
  EXPECT_EQ(10, Saved("pity"));
  // Inner drops only the hard currency; the list entry drops (0 of 100), and its prize is the
  // hard currency that made it available, chosen among the one entry drawn.
  script.ranges = {50, 0, 0, 0};
  // The first two numbers go to the inner entries: 50 is above the pity chance of 10 and misses,
  // while 0 is not above 0, so the rare entry drops.
  const auto reward = pools.GetPoolReward("outer", 1);
  ASSERT_EQ(1, reward->ItemsCount());
  EXPECT_EQ(database->GetContentItem("hard_currency"), reward->Items()[0]->ContentItem());
  // One more miss raised 10 to 20. A second inner draw would have made it 30 on a miss or returned
  // it to 0 on a hit.
  EXPECT_EQ(20, Saved("pity"));
  // All four numbers were asked for; one left over would mean that a step was skipped.
  EXPECT_TRUE(script.ranges.empty());
}

TEST_F(PoolsTest, APoolReachingItselfThroughListsIsRefusedNamingIt) {
  auto& pools = Pools(R"({"a": {"DropSizeMin": -1, "DropSizeMax": -1, "Items": [
      {"Type": "LIST", "Field": "b", "ProbabilityId": "x"}]},
    "b": {"DropSizeMin": -1, "DropSizeMax": -1, "Items": [{"Type": "LIST", "Field": "a", "ProbabilityId": "y"}]},
    "bad": {"DropSizeMin": -1, "DropSizeMax": -1, "Items": [{"Type": "BOX", "Field": "a", "ProbabilityId": "z"}]},
    "twice": {"DropSizeMin": -1, "DropSizeMax": -1, "Items": [
      {"Type": "ITEM", "Field": "soft_currency", "ProbabilityId": "w"},
      {"Type": "ITEM", "Field": "hard_currency", "ProbabilityId": "w"}]}})");
  // Both lists are valid by themselves, so the loop shows only when the entries are followed. The
  // message spells the path from the pool asked for back to the repeated one.
  EXPECT_EQ("Reward pool 'a' reaches itself through LIST entries: a -> b -> a",
            MessageOf([&] { pools.GetPoolReward("a", 1); }));
  EXPECT_NE(std::string::npos, MessageOf([&] { pools.GetPoolReward("bad", 1); }).find("wrong Type parameter in"));
  // Chances are saved under the ProbabilityId, so two entries in one list may not share it; they
  // would overwrite each other's chance.
  EXPECT_NE(std::string::npos, MessageOf([&] { pools.GetPoolReward("twice", 1); }).find("ProbabilityId 'w'"));
  // The exception of the list source reaches the caller with its text unchanged.
  EXPECT_EQ("Items list for pool 'ghost' not found.", MessageOf([&] { pools.GetPoolReward("ghost", 1); }));
}

TEST_F(PoolsTest, DefaultContentGrantsOnlyOnceOnlyItemsAndAFailureLetsTheStartGoOn) {
  quillmoor::testing::LogCapture log;
  Pools(R"({"DefaultContent": {"DropSizeMin": -1, "DropSizeMax": -1, "Items": [
      {"Type": "ITEM", "Field": "tank_vask", "ProbabilityId": "t"},
      {"Type": "ITEM", "Field": "soft_currency", "ProbabilityId": "s", "ValueMin": 500, "ValueMax": 500}]}})");
  // Building the pool was enough to grant the unlock, with no call to GetPoolReward. The unlock is
  // accepted because it becomes unavailable once done; the 500 coins have no such end, so they are
  // skipped with a log line.
  EXPECT_TRUE(tanks_->IsTankUnlocked("vask"));
  EXPECT_EQ(0, coins_.CurrencyCount());
  EXPECT_TRUE(log.Contains("which would be granted at every start"));
  // A second start: the unlock is no longer available, nothing is granted, nothing fails.
  Pools(R"({"DefaultContent": {"DropSizeMin": -1, "DropSizeMax": -1, "Items": [
      {"Type": "ITEM", "Field": "tank_vask", "ProbabilityId": "t"}]}})");
  // The tank is already open from the first pool, so the entry is filtered out and the draw ends
  // empty. That is the normal case for each later start.
  EXPECT_TRUE(log.Contains("Reward from pool 'DefaultContent' is empty."));
  // No list at all is logged, not thrown.
  EXPECT_NO_THROW(Pools(R"({})"));
  EXPECT_TRUE(log.Contains("Items list for pool 'DefaultContent' not found."));
}

// Fixed draws: the garage fixture knows only some of the tanks whose cards the shipped drops may hold.
class ContentServiceTest : public MetaTest {
 protected:
  // Nothing is started here: each test calls StartMeta or StartGarage itself, after it has set up
  // what it needs. The seed comes before that, because starting the content service already draws.
  void SetUp() override {
    MetaTest::SetUp();
    engine::Random::Seed(31);
  }
};

TEST_F(ContentServiceTest, AFreshStartUnlocksTheDefaultTankAndASecondGrantsNothing) {
  StartMeta();
  EXPECT_TRUE(tanks_->IsTankUnlocked("vask"));
  EXPECT_EQ(1, tanks_->GetAllUnlockedTankCount(false));
  // The balances are noted after the first start and compared later, so the test does not depend
  // on what that start itself pays.
  const int coins = coins_.CurrencyCount();
  const int gems = prefs_.HardCurrency_->CurrencyCount();
  // A new service over the same saved state stands for the next launch of the game. It needs its
  // own copy of links, as StartMeta linked just the first one.
  auto again = std::make_shared<ContentService>();
  again->Links() = links;
  Start(*again);
  EXPECT_EQ(1, tanks_->GetAllUnlockedTankCount(false));
  EXPECT_EQ(coins, coins_.CurrencyCount());
  EXPECT_EQ(gems, prefs_.HardCurrency_->CurrencyCount());
}

TEST_F(ContentServiceTest, AChestEntryDrawsItsContentsOnceAndGrantsExactlyThose) {
  StartMeta();
  // The id names a chest, so the reward holds one chest entry and not the things inside it.
  const auto reward = content->GenerateReward("CommonDrop", 1);
  ASSERT_EQ(1, reward->ItemsCount());
  auto* chest = dynamic_cast<ChestContentReward*>(reward->Items()[0].get());
  ASSERT_NE(nullptr, chest);
  const auto contents = chest->Reward();
  // Both calls return the same pointer: the contents are drawn at the first request and kept. What
  // a player is shown is therefore what gets granted.
  EXPECT_EQ(contents, chest->Reward());
  int coinsInside = 0;
  for (const auto& entry : contents->Items()) {
    // Items are compared by pointer, which works because looking up an id gives the same shared
    // object again.
    if (entry->ContentItem() == content->GetContentItem("soft_currency"))
      coinsInside = dynamic_cast<ICountable&>(*entry).Count();
  }
  ASSERT_GT(coinsInside, 0);  // the common drop always holds coins
  const int before = coins_.CurrencyCount();
  reward->ApplyPrizes("common_level");
  // The rise matches the coins seen earlier, so applying the outer reward did not draw the chest
  // afresh. It also marks the inner reward as applied.
  EXPECT_EQ(before + coinsInside, coins_.CurrencyCount());
  EXPECT_TRUE(contents->IsApplied());
}

TEST_F(ContentServiceTest, LookupsAndSingleItemRewards) {
  StartMeta();
  // An item id works in place of a pool. The count of 5 has no effect on an unlock, and the entry
  // has no count to read.
  const auto single = content->GenerateReward("tank_bruno", 5);
  ASSERT_EQ(1, single->ItemsCount());
  EXPECT_EQ(nullptr, dynamic_cast<ICountable*>(single->Items()[0].get()));
  Reward mixed(&links);
  mixed.AddItem(content->GetContentItem("soft_currency"), 3);
  mixed.AddItem(content->GetContentItem("RareChest"), 1);
  // The ids come back in the order the items were added, not by priority.
  EXPECT_EQ((std::vector<std::string>{"soft_currency", "RareChest"}), content->GetRewardItemsIds(mixed));
  EXPECT_TRUE(content->GetRewardItemsIds(Reward(&links)).empty());
  std::shared_ptr<TankUnlockItem> unlock;
  // A known id of another type gives false. The next line shows that an unknown id throws even
  // through the Try form, so a caller cannot use it to test whether an id exists.
  EXPECT_FALSE(content->TryGetContentItem("soft_currency", unlock));
  EXPECT_EQ("Missing item with id nothing", MessageOf([&] { content->TryGetContentItem("nothing", unlock); }));
  const auto found = content->FindContentItem([](const IContentItem& item) { return item.SortPriority() == 4000; });
  EXPECT_EQ("ad_tickets", content->GetContentItemId(*found));
}

TEST_F(ContentServiceTest, AnInvalidDatabaseFailsTheStart) {
  StartGarage();
  // The constructor that takes a database skips the content files, so a null item can be put in.
  ContentService service(std::make_shared<ContentDatabase>(std::vector<ItemById>{{"soft_currency", nullptr}}));
  service.Links() = links;
  bool failed = false;
  EXPECT_EQ("Content database is invalid.", MessageOf([&] {
              // The failure is told twice: the callback receives the Failed status, and the
              // exception also leaves InitializeService. Callers have to expect both.
              service.InitializeService(
                  framework::Services::Container(), [] {},
                  [&](framework::IInitializableService*, framework::InitializationStatus status) {
                    failed = status == framework::InitializationStatus::Failed;
                  });
            }));
  EXPECT_TRUE(failed);
}

// Every content item id the settings name, by file: (JSON key, only entries whose "Type" is ITEM).
TEST_F(ContentServiceTest, EveryContentIdTheSettingsNameResolves) {
  const auto database = ContentDatabase::FromContent(&links);
  const auto root = std::filesystem::path(QM_CONTENT_DIR) / "settings";
  struct Source {
    // A plain pointer, so the text has to live for as long as the Source is used.
    const char* file;
    const char* key;
    bool itemsOnly;
  };
  // ContentRewards asks for ITEM entries alone because the Field of its LIST entries holds a pool
  // name, which is no content id. Those are checked against the pools at the end.
  const Source sources[] = {
      {"Economic/ContentRewards.json", "Field", true},   {"Economic/ProgressionSettings.json", "Name", false},
      {"Economic/DailyReward.json", "Name", false},       {"Economic/LuckyRoulette.json", "Name", false},
      {"Economic/Tournament.json", "ContentItemId", false}, {"Balance/Quests.json", "ContentItemId", false},
      {"Modes/CampaignLevelConfigs.json", "ContentItemId", false},
      {"Modes/CommonLevelConfigs.json", "ContentItemId", false},
      {"Modes/CompetitionLevelConfigs.json", "ContentItemId", false},
      {"Modes/GameModeRewards.json", "ContentItemId", false},
  };
  std::vector<std::pair<std::string, std::string>> ids;  // file, id
  std::function<void(const nlohmann::json&, const Source&)> walk = [&](const nlohmann::json& node, const Source& s) {
    if (node.is_object()) {
      const auto found = node.find(s.key);
      // An entry without a Type counts as an empty one and is left out when items are asked for.
      // Values that are not strings are passed over.
      if (found != node.end() && found->is_string() && (!s.itemsOnly || node.value("Type", "") == "ITEM"))
        ids.emplace_back(s.file, found->get<std::string>());
      // The walk continues below a match too, since entries can hold further entries.
      for (const auto& child : node) walk(child, s);
    } else if (node.is_array()) {
      for (const auto& child : node) walk(child, s);
    }
  };
  for (const auto& source : sources) walk(engine::ReadContentJson(root / source.file), source);
  // Every store catalogue names its items under "Field".
  for (const auto& entry : std::filesystem::directory_iterator(root / "Store")) {
    if (entry.path().extension() != ".json") continue;
    // The name is kept in a local because Source stores just the pointer; the walk copies it into
    // ids before the local goes away.
    const std::string name = "Store/" + entry.path().filename().string();
    walk(engine::ReadContentJson(entry.path()), Source{name.c_str(), "Field", false});
  }
  // Guards against a moved key or folder, which would leave the loops below with nothing to check.
  ASSERT_GT(ids.size(), 50u);
  // The loop does not stop at the first failure, so one run lists each bad id with its file.
  for (const auto& [file, id] : ids) EXPECT_NO_THROW(database->GetContentItem(id)) << file << ": " << id;
  // Every chest draws from a pool of its id and has its chest data; every LIST names a pool.
  ChestService chests;
  // Chests are recognised by their interface, so a chest item added to the content is covered
  // without an edit here.
  for (const auto& item : database->AllItems()) {
    const auto* chest = dynamic_cast<const IChestContentItem*>(item.get());
    if (chest == nullptr) continue;
    EXPECT_NO_THROW(links.settings->GetPoolItems(chest->ChestId(), false)) << chest->ChestId();
    EXPECT_NO_THROW(chests.GetData(chest->ChestId())) << chest->ChestId();
  }
  const auto rewards = engine::ReadContentJson(root / "Economic/ContentRewards.json");
  for (const auto& [poolId, pool] : rewards.at("Lists").items()) {
    for (const auto& entry : pool.at("Items")) {
      // LIST entries name their target pool by text. A wrong name would otherwise surface only
      // when a draw reaches that entry.
      if (entry.value("Type", "") == "LIST") {
        EXPECT_NO_THROW(links.settings->GetPoolItems(entry.at("Field").get<std::string>(), false)) << poolId;
      }
    }
  }
}

}  // namespace
}  // namespace quillmoor::meta::testing

namespace quillmoor::meta::testing {
namespace {

// The progression and content services as the game's facade hands them out.
class TrackServices : public foundation::CachedServicesContainer {
 public:
  std::shared_ptr<IProgressionService> ProgressionService() override { return progression; }
  std::shared_ptr<IContentService> Content() override { return content; }
  std::shared_ptr<IProgressionService> progression;
  std::shared_ptr<IContentService> content;
};

TEST_F(ContentServiceTest, TheGaragesProgressionTanksComeFromTheTrack) {
  StartMeta();
  // Asked before the services are reachable: empty, and nothing kept.
  EXPECT_FALSE(tanks_->ProgressionTanksModule().IsProgressionTank("goliath"));
  auto services = std::make_shared<TrackServices>();
  services->progression = progression;
  services->content = content;
  // The tanks module finds its services through this container when asked. The earlier false must
  // not have been remembered, or the next check would fail.
  foundation::CachedServices::OverrideServicesContainer(services);
  auto& module = tanks_->ProgressionTanksModule();
  EXPECT_TRUE(module.IsProgressionTank("goliath"));
  EXPECT_EQ(15, module.GetProgressionTankLevel(true, "goliath").value_or(-1));
  // A tank that is not on the track has no level at all, which is an empty optional and not 0.
  EXPECT_FALSE(module.GetProgressionTankLevel(true, "bruno"));
  // Leaves a plain container behind, so the global one no longer holds this test's services.
  foundation::CachedServices::OverrideServicesContainer(std::make_shared<foundation::CachedServicesContainer>());
}

}  // namespace
}  // namespace quillmoor::meta::testing

namespace quillmoor::meta::testing {
namespace {

TEST_F(ContentServiceTest, ItemsThatAskTheirServices) {
  // MetaTest leaves this slot unset, and an unset slot answers null, so the piggy bank item needs
  // it filled here.
  prefs_.PiggyBankPrefs_ = std::make_shared<settings::PiggyBankPrefs>();
  StartMeta();
  // Infinite charges: available while the mode is off; applying it starts the mode.
  const auto infinite = std::dynamic_pointer_cast<InfiniteChargesActivationItem>(content->GetContentItem("infinite_charges"));
  ASSERT_TRUE(infinite);
  EXPECT_TRUE(infinite->IsAvailable());
  infinite->ApplyPrize("store");
  EXPECT_TRUE(charges->IsInfiniteModeActive());
  // The item closes itself while the mode it started is running, so it cannot be offered twice
  // over.
  EXPECT_FALSE(infinite->IsAvailable());
  // A booster item adds to the booster's count and takes its name from the booster's config.
  content->GenerateReward("booster_heal_booster", 2)->ApplyPrizes("store");
  EXPECT_EQ(2, boostersProgress->GetCount("heal_booster"));
  EXPECT_EQ("Boosters/heal_booster/name", content->GetContentItem("booster_heal_booster")->Name());
  // The piggy bank pays at least its first level's amount, in its currency.
  const auto piggy = std::dynamic_pointer_cast<PiggyBankItem>(content->GetContentItem("piggy_bank"));
  ASSERT_TRUE(piggy);
  // With nothing saved up, the bank still offers 60; once 100 is in it, the larger amount counts.
  EXPECT_EQ(60, piggy->Count());
  prefs_.PiggyBankPrefs_->AddCurrency(100, 1000, false);
  EXPECT_EQ(100, piggy->Count());
  const int gems = prefs_.HardCurrency_->CurrencyCount();
  // The count of 1 stands for the whole bank and not for one gem: the balance rises by 100.
  piggy->ApplyPrize(1, "store");
  EXPECT_EQ(gems + 100, prefs_.HardCurrency_->CurrencyCount());
  // A chest item shows its chest data's icon.
  EXPECT_EQ(chests->GetData("RareChest").ChestUiIconTemplate(), content->GetContentItem("RareChest")->IconAssetLink());
}

}  // namespace
}  // namespace quillmoor::meta::testing

namespace quillmoor::meta::testing {
namespace {

TEST_F(ContentServiceTest, ThePoolsProgressLineCarriesTheCollectorsFigures) {
  StartMeta();
  DataCollectorService collector;
  // StartMeta does not know this collector, so the test links it by hand and then gives the pool
  // its address; it has to live until the pool is told to forget it.
  collector.Links() = links;
  coins_.AddCurrency(12, "test", true, false);
  prefs_.HardCurrency_->AddCurrency(3, "test", true, false);
  content->Pool()->SetDataCollector(&collector);
  quillmoor::testing::LogCapture log;
  content->TestRewardCommonDrop();
  // The line shows 12 coins although the drop itself adds more, so the progress is written before
  // the prizes are applied.
  EXPECT_TRUE(log.Contains("[RewardPool] User progress - rank: 1, matchCount: 0, softCurrency: 12, hardCurrency: 3, "));
  EXPECT_GT(coins_.CurrencyCount(), 12);  // the common drop always holds coins, applied at once
  // Without a collector each figure is left out with a warning.
  content->Pool()->SetDataCollector(nullptr);
  // Cleared in the fixture's links as well, so that neither place offers a collector for the run
  // below.
  links.dataCollector = nullptr;
  content->TestPoolRewards("CommonDrop", 2, 1);
  EXPECT_TRUE(log.Contains("[PROGRESS LOGGING ERROR]: "));
  // The missing figures do not stop the draw: the test run still ends with its totals.
  EXPECT_TRUE(log.Contains("REWARD POOL TEST. Total. Pool: CommonDrop, Rank: 1"));
}

}  // namespace
}  // namespace quillmoor::meta::testing
