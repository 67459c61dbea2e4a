/*
 * Checks the helpers for vectors, sets and linked lists: adding without duplicates, comparing,
 * filling, random picks, shuffling and use as a queue. Random helpers take an optional index
 * factory, which lets a test fix the picks; without one they draw from the engine's random source,
 * which the tests seed first. Many helpers answer empty or null input with a default value, while
 * the queue reads and a bad index from a factory throw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "framework/extensions/array_extension.h"
#include "framework/extensions/list_extensions.h"

namespace quillmoor::framework {
namespace {

using Ints = std::vector<int>;

TEST(ArrayExtensionTest, ExclusiveAdds) {
  Ints list{1, 2};
  EXPECT_FALSE(ArrayExtension::AddExclusive(list, 2));
  EXPECT_TRUE(ArrayExtension::AddExclusive(list, 3));
  // Each value is checked against the list as it grows: 3 is there already, and the second 4 is
  // refused because the first was just added.
  ArrayExtension::AddRangeExclusive(list, Ints{3, 4, 4, 5});
  EXPECT_EQ(list, (Ints{1, 2, 3, 4, 5}));
  EXPECT_FALSE(ArrayExtension::InsertExclusive(list, 0, 5));
  // An index outside the list is moved to the nearest end: -7 puts 0 in front and 99 puts 9 at the
  // back. Index 2 is then counted in the list that already starts with 0.
  EXPECT_TRUE(ArrayExtension::InsertExclusive(list, -7, 0));
  EXPECT_TRUE(ArrayExtension::InsertExclusive(list, 99, 9));
  EXPECT_TRUE(ArrayExtension::InsertExclusive(list, 2, 7));
  EXPECT_EQ(list, (Ints{0, 1, 7, 2, 3, 4, 5, 9}));
}

TEST(ArrayExtensionTest, EngineObjectContainsAndEqual) {
  auto a = std::make_shared<engine::Object>("a");
  auto b = std::make_shared<engine::Object>("b");
  auto c = std::make_shared<engine::Object>("c");
  std::vector<std::shared_ptr<engine::Object>> list1{a, b}, list2{a, c}, list3{a, b};
  EXPECT_TRUE(ArrayExtension::ArrayContains(list1, b));
  EXPECT_FALSE(ArrayExtension::ArrayContains(list1, c));
  // The pointer forms accept null. The element type is spelled out because it can't be deduced
  // from nullptr.
  EXPECT_FALSE(ArrayExtension::ArrayContains<engine::Object>(nullptr, a));
  EXPECT_TRUE(ArrayExtension::ArrayEqual(list1, list3));
  EXPECT_FALSE(ArrayExtension::ArrayEqual(list1, list2));
  EXPECT_FALSE(ArrayExtension::ArrayEqual<engine::Object>(&list1, nullptr));
  // The list still holds the pointer to b, but a destroyed object no longer counts as contained.
  b->MarkDestroyed();
  EXPECT_FALSE(ArrayExtension::ArrayContains(list1, b));
  EXPECT_TRUE(ArrayExtension::ArrayEqual(list1, list2));  // the destroyed position is skipped
}

TEST(ArrayExtensionTest, DiffEnsureLengthRemoveAt) {
  // The difference works both ways: first what only the left side has, then what only the right
  // side has.
  EXPECT_EQ(ArrayExtension::Diff(Ints{1, 2, 3}, Ints{2, 4}), (Ints{1, 3, 4}));
  Ints four{1, 2, 3, 4};
  // With true, an array longer than asked for is returned as it is. With false the length must
  // match exactly, and the new array starts from zeros without taking over old values.
  EXPECT_EQ(ArrayExtension::EnsureLength(four, 3, true), (Ints{1, 2, 3, 4}));
  EXPECT_EQ(ArrayExtension::EnsureLength(four, 3, false), (Ints{0, 0, 0}));
  EXPECT_EQ(ArrayExtension::RemoveAt(Ints{1, 2, 3}, 1), (Ints{1, 3}));
  // Index 3 is one past the end; it and -1 leave the values unchanged and don't throw.
  EXPECT_EQ(ArrayExtension::RemoveAt(Ints{1, 2, 3}, 3), (Ints{1, 2, 3}));
  EXPECT_EQ(ArrayExtension::RemoveAt(Ints{1, 2, 3}, -1), (Ints{1, 2, 3}));
}

TEST(ArrayExtensionTest, FillAndInitForms) {
  Ints array(3);
  EXPECT_EQ(ArrayExtension::FillWith(array, 7), (Ints{7, 7, 7}));
  // The same name takes a value, a function of the index or a function without arguments. The last
  // is called once per element from the front, so the counter gives 1, 2, 3.
  EXPECT_EQ(ArrayExtension::FillWith(array, [](int i) { return i * 10; }), (Ints{0, 10, 20}));
  int calls = 0;
  EXPECT_EQ(ArrayExtension::FillWith(array, [&calls] { return ++calls; }), (Ints{1, 2, 3}));
  Ints collection{9, 9};
  // Unlike FillWith, this sets the length too: two old elements become four new ones.
  EXPECT_EQ(ArrayExtension::InitWith(
                collection, [](int i) { return i + 1; }, 4),
            (Ints{1, 2, 3, 4}));

  std::vector<Ints> grid(2, Ints(3));
  std::vector<std::pair<int, int>> order;
  ArrayExtension::FillWith(grid, [&order](int i, int j) {
    order.emplace_back(i, j);
    return i * 10 + j;
  });
  EXPECT_EQ(grid, (std::vector<Ints>{{0, 1, 2}, {10, 11, 12}}));
  // The second index runs in the outer loop.
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}));
}

TEST(ArrayExtensionTest, FirstLastForEach) {
  EXPECT_EQ(ArrayExtension::FirstObject(Ints{}), 0);
  EXPECT_EQ(ArrayExtension::LastObject(Ints{4, 5}), 5);
  Ints visited;
  // Returning true ends the loop after the current element, so 2 is still visited but 3 and 4 are
  // not.
  ArrayExtension::ForEach(Ints{1, 2, 3, 4}, [&visited](const int& v) {
    visited.push_back(v);
    return v == 2;
  });
  EXPECT_EQ(visited, (Ints{1, 2}));
  ArrayExtension::ForEach(Ints{1}, nullptr);
}

TEST(ArrayExtensionTest, RandomPicks) {
  EXPECT_EQ(ArrayExtension::RandomObject(Ints{}), 0);
  // The bounds for three elements are 0 and 3, with the upper one excluded, so the lambda gives 3
  // - 1 + 0 = 2, the index of the last element. Returning 3 itself is out of range and throws.
  EXPECT_EQ(ArrayExtension::RandomObject(Ints{4, 5, 6}, [](int min, int max) { return max - 1 + min; }), 6);
  EXPECT_THROW(ArrayExtension::RandomObject(Ints{4, 5, 6}, [](int, int max) { return max; }), std::out_of_range);
  engine::Random::Seed(3);
  for (int i = 0; i < 50; ++i) {
    const int value = ArrayExtension::RandomObject(Ints{4, 5, 6});
    ASSERT_TRUE(value >= 4 && value <= 6);
  }
  struct Case {
    int count;
    std::size_t expected;
  } cases[] = {{0, 1}, {-5, 1}, {2, 2}, {3, 3}, {9, 3}};
  // The count is held between 1 and the number of elements, so 0 and -5 give one pick and 9 gives
  // three. Comparing with the size of a set shows that no element is picked twice.
  for (const Case& c : cases) {
    const Ints picked = ArrayExtension::RandomObjects(Ints{1, 2, 3}, c.count);
    ASSERT_EQ(picked.size(), c.expected);
    EXPECT_EQ(std::set<int>(picked.begin(), picked.end()).size(), picked.size());
  }
  // An empty source has nothing to give, so the minimum of one pick doesn't apply.
  EXPECT_TRUE(ArrayExtension::RandomObjects(Ints{}, 3).empty());
}

// The computer's weapons are picked this way: a seeded run must pick the same ones in the same
// order, and every ordered pick must stay possible.
TEST(ArrayExtensionTest, RandomObjectsFollowTheSeededSource) {
  const Ints ten{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (const std::uint32_t seed : {1u, 7u, 12345u}) {
    engine::Random::Seed(seed);
    const Ints first = ArrayExtension::RandomObjects(ten, 4);
    // One more draw after the pick shows how far the random sequence has moved. Code that picks
    // the same values but draws more or fewer numbers would shift all later random results.
    const int after = engine::Random::Range(0, 1000000);
    engine::Random::Seed(seed);
    EXPECT_EQ(ArrayExtension::RandomObjects(ten, 4), first) << "seed " << seed;
    EXPECT_EQ(engine::Random::Range(0, 1000000), after) << "seed " << seed << ": another number of draws";
  }
  // Two of four in order: 12 outcomes, each reached from one seed's run.
  engine::Random::Seed(5);
  std::set<Ints> picks;
  // There are 4 * 3 = 12 ordered pairs, so 600 picks give about 50 for each. The fixed seed makes
  // the outcome the same on every run.
  for (int i = 0; i < 600; ++i) {
    const Ints pick = ArrayExtension::RandomObjects(Ints{1, 2, 3, 4}, 2);
    ASSERT_EQ(pick.size(), 2u);
    ASSERT_NE(pick[0], pick[1]);
    picks.insert(pick);
  }
  EXPECT_EQ(picks.size(), 12u);
}

TEST(ArrayExtensionTest, ShuffleFromTheEnd) {
  // A factory that always picks 0 shows the swap order: (0,3), (0,2), (0,1).
  Ints list{1, 2, 3, 4};
  std::vector<int> bounds;
  ArrayExtension::Shuffle(list, [&bounds](int min, int max) {
    bounds.push_back(max);
    return min;
  });
  // The excluded upper bound shrinks from 4 to 2, and no draw is spent on the last remaining
  // element. The list goes from 1 2 3 4 to 4 2 3 1, then 3 2 4 1, then 2 3 4 1.
  EXPECT_EQ(bounds, (Ints{4, 3, 2}));
  EXPECT_EQ(list, (Ints{2, 3, 4, 1}));

  engine::Random::Seed(11);
  Ints many(50);
  for (int i = 0; i < 50; ++i) many[i] = i;
  Ints shuffled = many;
  ArrayExtension::Shuffle(shuffled);
  EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), many.begin()));
  EXPECT_NE(shuffled, many);
}

TEST(ListExtensionsTest, QueueUse) {
  Ints list;
  EXPECT_TRUE(ListExtensions::IsNullOrEmpty(list));
  EXPECT_TRUE(ListExtensions::IsNullOrEmpty<int>(nullptr));
  EXPECT_EQ(ListExtensions::First<int>(nullptr), 0);
  ListExtensions::Enqueue(list, 1);
  ListExtensions::Enqueue(list, 2);
  EXPECT_EQ(ListExtensions::Last(list), 2);
  EXPECT_EQ(ListExtensions::Peek(list), 1);
  EXPECT_EQ(ListExtensions::Dequeue(list), 1);
  EXPECT_EQ(ListExtensions::Dequeue(list), 2);
  // Reading from an empty queue throws, while First on a null list gives the default value.
  EXPECT_THROW(ListExtensions::Dequeue(list), std::out_of_range);
  EXPECT_THROW(ListExtensions::Peek(list), std::out_of_range);
}

TEST(HashSetExtensionsTest, AddsAndLinearIndex) {
  std::set<int> set;
  EXPECT_TRUE(HashSetExtensions::AddIfNotContains(set, 3));
  EXPECT_FALSE(HashSetExtensions::AddIfNotContains(set, 3));
  HashSetExtensions::AddRangeIfNotContains(set, Ints{1, 3, 2});
  EXPECT_EQ(set.size(), 3u);
  // The set is ordered by value, not by insertion, so index 1 of 1, 2, 3 is 2. An index outside
  // the set gives the default 0, which a caller can't tell from a stored 0.
  EXPECT_EQ(HashSetExtensions::ItemAtIndexLinear(set, 1), 2);
  EXPECT_EQ(HashSetExtensions::ItemAtIndexLinear(set, 3), 0);
  EXPECT_EQ(HashSetExtensions::ItemAtIndexLinear(set, -1), 0);
  EXPECT_TRUE(HashSetExtensions::IsNullOrEmpty<std::set<int>>(nullptr));

  std::list<int> linked{1};
  LinkedListExtensions::AddRangeAsLast(linked, Ints{2, 3});
  EXPECT_EQ(linked, (std::list<int>{1, 2, 3}));
  EXPECT_FALSE(LinkedListExtensions::IsNullOrEmpty(linked));
}

}  // namespace
}  // namespace quillmoor::framework
