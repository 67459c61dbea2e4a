/*
 * Checks the reward pool records: their drop size limits, their validation messages, the defaults
 * of their items and the overriding of one container by another. Pools are read from inline JSON,
 * and a pool does not learn its id from the text, so SetId has to be called with the map key
 * before the validators can pass or name the pool. A drop size of -1 stands for unlimited, which
 * runs through validation and the limit accessors alike. The last loading test puts the shipped
 * reward text through the same steps.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/core/random.h"
#include "settings/rewards/pool_items_container.h"
#include "settings/settings_content.h"

namespace quillmoor::settings {
namespace {

std::shared_ptr<PoolItemsContainer> Read(const std::string& text) {
  return DeserializeSettings<PoolItemsContainer>(text);
}

// One pool "p" with the given limits and a single valid item.
ExternalPoolItemsConfig Pool(const std::string& limits) {
  // The limits are pasted in right after the item list, so a non-empty string must begin with a
  // comma, as in ,"DropSizeMin":0.
  auto container = Read(R"({"Lists":{"p":{"Items":[{"ProbabilityId":"a"}])" + limits + "}}}");
  // Copied out of the map because the container ends with this function.
  ExternalPoolItemsConfig pool = container->Lists().at("p");
  pool.SetId("p");
  return pool;
}

void ExpectMessage(const std::function<void()>& action, const std::string& message) {
  try {
    action();
    ADD_FAILURE() << "expected: " << message;
  } catch (const ExternalSettingsException& e) {
    // The whole message is compared, and an exception of another type is not caught here, so it
    // fails the test.
    EXPECT_EQ(std::string(e.what()), message);
  }
}

TEST(PoolItemsContainerTest, DropSizeValidationMessages) {
  struct Case {
    std::string limits;
    std::string message;  // empty: valid
  };
  // The order of the checks shows in the cases. Max 0 with min -5 is reported as zero, not as
  // invalid, so zero is tested first. Below zero, -1 is accepted as a minimum but -2 is not. Min 5
  // with max -1 fails as a plain comparison, 5 > -1.
  const Case cases[] = {
      {R"(,"DropSizeMin":0)", "Zero drop size set for reward pool with id p"},
      {R"(,"DropSizeMax":0,"DropSizeMin":-5)", "Zero drop size set for reward pool with id p"},
      {R"(,"DropSizeMin":-2,"DropSizeMax":3)", "Invalid drop size set for reward pool with id p"},
      {R"(,"DropSizeMin":4,"DropSizeMax":3)", "Min drop size is greater than max. id: p"},
      {R"(,"DropSizeMin":5,"DropSizeMax":-1)", "Min drop size is greater than max. id: p"},
      {R"(,"DropSizeMin":3,"DropSizeMax":3)", ""},
      {R"(,"DropSizeMin":-1,"DropSizeMax":4)", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    const auto pool = Pool(c.limits);
    if (c.message.empty()) {
      EXPECT_NO_THROW(pool.ValidateDropSize()) << c.limits;
    } else {
      ExpectMessage([&] { pool.ValidateDropSize(); }, c.message);
    }
  }
}

TEST(PoolItemsContainerTest, LimitsAndUnlimitedValue) {
  // A minimum of -1 lifts the limit as a whole: the maximum of 4 is in the text, yet DropSizeMax()
  // gives no value.
  const auto unlimited = Pool(R"(,"DropSizeMin":-1,"DropSizeMax":4)");
  EXPECT_FALSE(unlimited.UseDropSizeLimit());
  EXPECT_FALSE(unlimited.DropSizeMin());
  EXPECT_FALSE(unlimited.DropSizeMax());

  // Absent limits are not the same as unlimited: the limit still counts as in use, but there are
  // no numbers, so drawing a count fails and names the minimum first.
  const auto none = Pool("");
  EXPECT_TRUE(none.UseDropSizeLimit());
  EXPECT_FALSE(none.DropSizeMin());
  EXPECT_FALSE(none.DropSizeMax());
  ExpectMessage([&] { none.GetRandomDropCount(); }, "DropSizeMin is not set for pool p");
  ExpectMessage([&] { Pool(R"(,"DropSizeMin":2)").GetRandomDropCount(); }, "DropSizeMax is not set for pool p");

  const auto limited = Pool(R"(,"DropSizeMin":2,"DropSizeMax":5)");
  EXPECT_EQ(limited.DropSizeMin(), 2);
  EXPECT_EQ(limited.DropSizeMax(), 5);
}

TEST(PoolItemsContainerTest, RandomDropCountExcludesMaximumUnlessEqual) {
  // A fixed seed makes the draws repeatable, so the set below does not vary between runs.
  engine::Random::Seed(99);
  const auto pool = Pool(R"(,"DropSizeMin":2,"DropSizeMax":5)");
  std::set<int> seen;
  // With three possible values, 300 draws leave practically no chance that one of them is missed.
  for (int i = 0; i < 300; ++i) seen.insert(pool.GetRandomDropCount());
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
  // With min equal to max the half-open range would be empty, so the shared value itself is
  // returned.
  EXPECT_EQ(Pool(R"(,"DropSizeMin":3,"DropSizeMax":3)").GetRandomDropCount(), 3);
}

TEST(PoolItemsContainerTest, IdAndItemValidation) {
  auto container = Read(R"({"Lists":{"p":{"Items":[{"ProbabilityId":"a"},{"ProbabilityId":""}]}}})");
  // A copy is enough here, and it starts without an id because the key "p" is not stored in the
  // record.
  ExternalPoolItemsConfig pool = container->Lists().at("p");
  EXPECT_FALSE(pool.IsIdValid());
  ExpectMessage([&] { pool.ValidateId(); }, "Invalid id");
  pool.SetId("p");
  EXPECT_NO_THROW(pool.ValidateId());
  // The pool's id has just passed, so this error comes from the second item, whose ProbabilityId
  // is empty. Both faults share one message, which is why the order of these steps matters.
  ExpectMessage([&] { pool.ValidateItems(); }, "Invalid id");

  auto noItems = Read(R"({"Lists":{"p":{}}})");
  ExpectMessage([&] { noItems->Lists().at("p").Items(); },
                "Member 'ItemsJson' was not set for ExternalPoolItemsConfig");
  ExpectMessage([&] { Read("{}")->Lists(); }, "Member 'ListsJson' was not set for PoolItemsContainer");
}

TEST(PoolItemsContainerTest, RewardItemDefaultsAndValues) {
  auto container = Read(R"({"Lists":{"p":{"Items":[
      {"Type":"ITEM","Field":"gold","ProbabilityId":"g","probability_up":5,"ValueMin":2,"ValueMax":7,"Weight":3,"RankMin":1,"RankMax":9},
      {"ProbabilityId":"h"}]}}})");
  // The reference points into the container, which has to outlive it.
  const auto& items = container->Lists().at("p").Items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].Type(), "ITEM");
  EXPECT_EQ(items[0].Field(), "gold");
  EXPECT_EQ(items[0].Id(), "g");
  EXPECT_EQ(items[0].ProbabilityUp(), 5);
  EXPECT_EQ(items[0].ValueMin(), 2);
  EXPECT_EQ(items[0].ValueMax(), 7);
  EXPECT_EQ(items[0].Weight(), 3);
  EXPECT_EQ(items[0].RankMin(), 1);
  EXPECT_EQ(items[0].RankMax(), 9);
  // The second item sets nothing but its id, so these are the defaults: a value of exactly 1,
  // weight 1, and a rank range so wide that it excludes no rank.
  EXPECT_EQ(items[1].DefaultProbabilityValue(), 100);
  EXPECT_EQ(items[1].ValueMin(), 1);
  EXPECT_EQ(items[1].ValueMax(), 1);
  EXPECT_EQ(items[1].Weight(), 1);
  EXPECT_EQ(items[1].RankMin(), INT_MIN);
  EXPECT_EQ(items[1].RankMax(), INT_MAX);
  EXPECT_FALSE(items[1].ProbabilityUp());
}

TEST(PoolItemsContainerTest, OverrideReplacesOnlyKnownPools) {
  auto base = Read(R"({"Lists":{"A":{"Items":[{"ProbabilityId":"a1"}]},"B":{"Items":[{"ProbabilityId":"b1"}]}}})");
  auto other = Read(R"({"Lists":{"A":{"Items":[{"ProbabilityId":"a2"},{"ProbabilityId":"a3"}]},"Z":{"Items":[]}}})");
  // A shared pool is replaced as a whole, not merged: "A" ends with the 2 new items, not 3. "B" is
  // untouched and "Z" is dropped because the base has no such pool.
  base->OverrideBy(*other);
  const auto& lists = std::as_const(*base).Lists();
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists.at("A").Items().size(), 2u);
  EXPECT_EQ(lists.at("A").Items()[0].Id(), "a2");
  EXPECT_EQ(lists.at("B").Items()[0].Id(), "b1");
  EXPECT_EQ(lists.count("Z"), 0u);
}

TEST(PoolItemsContainerTest, BuiltInTextLoadsAndValidates) {
  auto container = Read(::quillmoor::testing::ReadSettingsContent("Economic/ContentRewards.json"));
  ASSERT_TRUE(container);
  EXPECT_EQ(container->Version(), "pool_items : 1");
  // A non-const reference, because SetId changes the stored record and must run before ValidateId.
  for (auto& [id, list] : container->Lists()) {
    list.SetId(id);
    EXPECT_NO_THROW(list.ValidateId()) << id;
    EXPECT_NO_THROW(list.ValidateDropSize()) << id;
    EXPECT_NO_THROW(list.ValidateItems()) << id;
    EXPECT_FALSE(list.Items().empty()) << id;
  }
  const auto& lists = std::as_const(*container).Lists();
  ASSERT_TRUE(lists.count("DefaultContent"));
  const auto& pool = lists.at("DefaultContent");
  // Only once-only items: the default tank's unlock, drawn by chance.
  EXPECT_FALSE(pool.UseDropSizeLimit());
  EXPECT_EQ(pool.Items().front().Field(), "tank_vask");
  EXPECT_EQ(lists.at("RandomTankCard").DropSizeMin(), 1);
  EXPECT_FALSE(lists.at("CommonDrop").UseDropSizeLimit());
}

}  // namespace
}  // namespace quillmoor::settings
