/*
 * Tests choosing items by weight. A draw u from 0 to 1 is scaled by the total weight, and
 * IndexForDraw picks the first item whose running sum reaches the result. WeightedList keeps its
 * total up to date as items come and go, so rounding can move it away from the real sum, and a
 * draw must still give a valid index.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "foundation/random/random_utility.h"
#include "foundation/random/weighted_list.h"

namespace quillmoor::foundation {
namespace {

using IntItem = Weightable<int>;

// Values are the positions 0, 1, 2 and so on, in the order of the weights.
std::vector<IntItem> Items(std::initializer_list<float> weights) {
  std::vector<IntItem> items;
  int value = 0;
  for (float w : weights) items.emplace_back(value++, w);
  return items;
}

// Setter and constructor both clamp. A negative weight would make the running sum fall, and the
// search counts on its never falling.
TEST(RandomWeightableTest, NewItemWeighsNothingAndNegativeWeightIsStoredAsZero) {
  IntItem item;
  EXPECT_EQ(item.Weight(), 0.0f);
  item.SetWeight(-3.0f);
  EXPECT_EQ(item.Weight(), 0.0f);
  item.SetWeight(2.5f);
  EXPECT_EQ(item.Weight(), 2.5f);
  EXPECT_EQ(IntItem(7, -1.0f).Weight(), 0.0f);
}

// The weight prints without trailing zeros, so 2.0f shows as 2.
TEST(RandomWeightableTest, TextFormShowsValueAndWeight) {
  EXPECT_EQ(IntItem(3, 1.5f).ToString(), "3(1.5)");
  EXPECT_EQ(Weightable<std::string>("gold", 2.0f).ToString(), "gold(2)");
}

struct DrawCase {
  std::vector<float> weights;
  float u;
  int expected;
};

// Weights 1, 2, 1 have the sums 1, 3, 4: u = 0.25 gives 1.0, reached at item 0, while 0.26 gives
// 1.04 and moves on to item 1. Equality counts as reaching, so a draw of 0 takes the first item
// even if it weighs nothing.
TEST(RandomUtilityTest, DrawTakesFirstItemWhoseRunningSumReachesIt) {
  const std::vector<DrawCase> cases = {
      {{1, 2, 1}, 0.25f, 0}, {{1, 2, 1}, 0.26f, 1}, {{1, 2, 1}, 0.75f, 1}, {{1, 2, 1}, 1.0f, 2},
      {{0, 5}, 0.0f, 0},     {{0, 5}, 0.001f, 1},   {{0, 0, 0}, 0.7f, 0},  {{3}, 1.0f, 0},
  };
  for (const auto& c : cases) {
    std::vector<IntItem> items;
    for (float w : c.weights) items.emplace_back(0, w);
    EXPECT_EQ(RandomUtility::IndexForDraw(items, RandomUtility::TotalWeight(items), c.u), c.expected) << "u = " << c.u;
  }
}

TEST(RandomUtilityTest, EmptyListGivesMinusOneAndRandomRaises) {
  const std::vector<IntItem> empty;
  EXPECT_EQ(RandomUtility::RandomIndex(empty), -1);
  EXPECT_THROW(RandomUtility::Random(empty), std::out_of_range);
}

TEST(RandomUtilityTest, DrawPastEveryRunningSumClampsToLastItemWithWeight) {
  // A total larger than the items' sum stands for a drifted running total.
  const auto items = Items({2, 3, 0});
  // The draw of 5.0001 lies past the real sum of 5; the clamp gives item 1, not item 2, which has
  // no weight.
  EXPECT_EQ(RandomUtility::IndexForDraw(items, 5.0001f, 1.0f), 1);
  EXPECT_EQ(RandomUtility::IndexForDraw(items, 100.0f, 0.9f), 1);
  // No item has weight: the first one, as a zero draw would give.
  EXPECT_EQ(RandomUtility::IndexForDraw(Items({0, 0}), 1.0f, 1.0f), 0);
}

TEST(RandomUtilityTest, SeededDrawsStayInRangeAndFollowWeights) {
  engine::Random::Seed(1234);
  const auto items = Items({1, 0, 3});
  int counts[3] = {0, 0, 0};
  for (int i = 0; i < 4000; ++i) {
    const int index = RandomUtility::RandomIndex(items);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 3);
    ++counts[index];
  }
  // Item 1 adds nothing to the running sum, so a draw it could reach has already stopped at item
  // 0.
  EXPECT_EQ(counts[1], 0);
  // Weights 1 and 3 suggest about 1000 and 3000 of the 4000 draws; asking for only twice as many
  // leaves room for chance.
  EXPECT_GT(counts[2], counts[0] * 2);
}

TEST(RandomUtilityTest, WorksOverPointers) {
  std::vector<std::shared_ptr<IntItem>> items = {std::make_shared<IntItem>(10, 0.0f),
                                                 std::make_shared<IntItem>(20, 4.0f)};
  EXPECT_EQ(RandomUtility::TotalWeight(items), 4.0f);
  EXPECT_EQ(RandomUtility::IndexForDraw(items, 4.0f, 0.5f), 1);
  EXPECT_EQ(RandomUtility::Random(items)->Value(), 20);
}

// The default threshold is 0.01 and a weight equal to it is accepted. A refused item leaves the
// total unchanged.
TEST(WeightedListTest, AddRefusesItemsUnderThreshold) {
  WeightedList<IntItem> list;
  list.Add(IntItem(1, 0.005f));
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.Weight(), 0.0f);
  list.Add(IntItem(2, 0.01f));
  EXPECT_EQ(list.Count(), 1);
  EXPECT_FLOAT_EQ(list.Weight(), 0.01f);

  WeightedList<IntItem> strict(1.0f, 8);
  EXPECT_TRUE(strict.IsWeightUnderThreshold(0.99f));
  EXPECT_FALSE(strict.IsWeightUnderThreshold(IntItem(0, 1.0f)));
}

// From 6, removing 2 gives 4, replacing 1 by 5 gives 8, adding 4 gives 12, and removing 5 and 3
// leaves 4. Floats add such small whole numbers without rounding, so exact comparison holds.
TEST(WeightedListTest, TotalFollowsRemovalsReplacementsAndClear) {
  WeightedList<IntItem> list;
  list.Add(IntItem(1, 1.0f));
  list.Add(IntItem(2, 2.0f));
  list.Add(IntItem(3, 3.0f));
  list.RemoveAt(1);
  EXPECT_EQ(list.Weight(), 4.0f);
  EXPECT_EQ(list[1].Value(), 3);

  list.Set(0, IntItem(9, 5.0f));
  EXPECT_EQ(list.Weight(), 8.0f);
  EXPECT_EQ(list[0].Value(), 9);

  list.Add(IntItem(4, 4.0f));
  list.RemoveRange(0, 2);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Weight(), 4.0f);
  EXPECT_THROW(list.RemoveRange(0, 2), std::out_of_range);
  EXPECT_THROW(list.RemoveAt(5), std::out_of_range);

  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.Weight(), 0.0f);
}

TEST(WeightedListTest, DriftedTotalNeverYieldsMinusOne) {
  // Many adds and removals of awkward weights leave the running total off from the sum.
  WeightedList<IntItem> list;
  for (int i = 0; i < 200; ++i) list.Add(IntItem(i, 0.1f + 0.013f * static_cast<float>(i)));
  for (int i = 0; i < 150; ++i) list.RemoveAt(0);
  for (float u : {0.999f, 0.99999f, 1.0f}) {
    // Raising the total by 0.1 percent forces the drift: at u = 1.0 the draw lands above the sum
    // of the 50 items left.
    const int index = RandomUtility::IndexForDraw(list.Items(), list.Weight() * 1.001f, u);
    EXPECT_GE(index, 0);
    EXPECT_LT(index, list.Count());
  }
  engine::Random::Seed(7);
  for (int i = 0; i < 1000; ++i) ASSERT_GE(list.RandomIndex(), 0);
}

}  // namespace
}  // namespace quillmoor::foundation
