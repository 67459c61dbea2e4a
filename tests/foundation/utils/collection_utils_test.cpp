/*
 * Runs small literal inputs through the collection, shuffle, sequence, constant-listing, singleton
 * and nullable-float helpers. Small helper types make side effects visible: one logs its own
 * shutdown, another counts how often it was cloned, and two hand over lists of constants. Most
 * tests stand alone, but the shuffles draw from a random source shared across the process, and the
 * singleton test leaves its value behind in the one instance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "foundation/utils/collection_extensions.h"
#include "foundation/utils/constants_container.h"
#include "foundation/utils/list_extensions.h"
#include "foundation/utils/list_utils.h"
#include "foundation/utils/nullable_float.h"
#include "foundation/utils/sequence_extensions.h"
#include "foundation/utils/singleton.h"

namespace quillmoor::foundation {
namespace {

using Ints = std::vector<int>;

// An index is valid from 0 to size - 1, so a set of two accepts 1 and refuses 2. std::set has no
// subscript operator, so the check can rest on the size alone. The nullptr calls spell out the
// collection type because a bare nullptr gives the compiler nothing to deduce it from.
TEST(CollectionExtensionsTest, IndexChecks) {
  EXPECT_FALSE(CollectionExtensions::ContainsIndex(Ints{}, 0));
  EXPECT_TRUE(CollectionExtensions::ContainsIndex(Ints{1}, 0));
  EXPECT_FALSE(CollectionExtensions::ContainsIndex(Ints{1}, -1));
  EXPECT_FALSE(CollectionExtensions::IsCorrectIndex<Ints>(nullptr, 0));
  EXPECT_TRUE(CollectionExtensions::IsCorrectIndex(std::set<int>{1, 2}, 1));
  EXPECT_FALSE(CollectionExtensions::IsCorrectIndex(std::set<int>{1, 2}, 2));
  EXPECT_TRUE(CollectionExtensions::IsEmpty(Ints{}));
  EXPECT_TRUE(CollectionExtensions::IsNullOrEmpty<Ints>(nullptr));
  const Ints one{1};
  EXPECT_FALSE(CollectionExtensions::IsNullOrEmpty(&one));
}

// A null object prints as empty text but keeps its separator, hence "tank;" for one named object
// followed by a null. An empty collection gives empty text.
TEST(CollectionExtensionsTest, PrintCollection) {
  EXPECT_EQ(CollectionExtensions::PrintCollection(Ints{1, 2, 3}, ", "), "1, 2, 3");
  // std::vector<bool> hands out proxy objects instead of bool references, so this line also covers
  // printing through such a proxy.
  EXPECT_EQ(CollectionExtensions::PrintCollection(std::vector<bool>{true, false}, "|"), "True|False");
  EXPECT_EQ(CollectionExtensions::PrintCollection(std::vector<float>{0.5f}, ""), "0.5");
  auto named = std::make_shared<engine::Object>("tank");
  EXPECT_EQ(CollectionExtensions::PrintCollection(std::vector<std::shared_ptr<engine::Object>>{named, nullptr}, ";"),
            "tank;");
  EXPECT_EQ(CollectionExtensions::PrintCollection(Ints{}, ","), "");
}

// Takes itself out of the list being swept, the hardest case for a loop over that list. The owner
// and log pointers are borrowed: both must be set before Deinitialize runs and must outlive the
// call.
struct Member : device::IDeinitializable {
  std::vector<std::shared_ptr<Member>>* owner = nullptr;
  std::vector<int>* log = nullptr;
  int id = 0;
  void Deinitialize() override {
    // Log first: the erase below drops the list's reference to this object, which may be the last
    // one unless the sweep holds its own. Null entries survive the erase because their get() never
    // equals this.
    log->push_back(id);
    // Leaving the source while the sweep runs must not skip or repeat anyone.
    std::erase_if(*owner, [this](const auto& m) { return m.get() == this; });
  }
};

TEST(CollectionExtensionsTest, DeinitializeAllWorksOnASnapshot) {
  std::vector<std::shared_ptr<Member>> members;
  std::vector<int> log;
  for (int id = 1; id <= 3; ++id) {
    auto member = std::make_shared<Member>();
    member->owner = &members;
    member->log = &log;
    member->id = id;
    members.push_back(member);
  }
  // The list is now 1, null, 2, 3, so the sweep has to step over a gap and still reach 2 and 3.
  members.insert(members.begin() + 1, nullptr);
  CollectionExtensions::DeinitializeAll(members);
  EXPECT_EQ(log, (Ints{1, 2, 3}));
  EXPECT_EQ(members.size(), 1u);  // only the null entry is left
  // A null collection is accepted and does nothing. The element type here is a raw interface
  // pointer, unlike the shared pointers above.
  CollectionExtensions::DeinitializeAll<std::vector<device::IDeinitializable*>>(nullptr);
}

// The requested count is brought into the range 1 to the list size: 0 gives one element and 9
// gives all five, without repeats. An empty list has nothing to give and returns empty even when 2
// are asked for.
TEST(ListUtilsTest, RandomObjectsClampsTheCount) {
  const Ints five{1, 2, 3, 4, 5};
  EXPECT_EQ(ListUtils::RandomObjects(five, 0).size(), 1u);
  const Ints all = ListUtils::RandomObjects(five, 9);
  EXPECT_TRUE(std::is_permutation(all.begin(), all.end(), five.begin(), five.end()));
  EXPECT_TRUE(ListUtils::RandomObjects(Ints{}, 2).empty());
  // With no element to pick, the result is int's default, 0.
  EXPECT_EQ(ListUtils::RandomObject(Ints{}), 0);
  // The caller may supply the generator. Its upper bound is exclusive: for five elements max is 5,
  // so max - 1 picks index 4, which holds 5.
  EXPECT_EQ(ListUtils::RandomObject(five, [](int, int max) { return max - 1; }), 5);
}

// Three elements have 3! = 6 orders. Over 600 fair shuffles the chance of missing one is
// practically zero, so a failure points to a biased algorithm. A variant that never leaves an
// element in its place, for example, would reach just 2 of the 6.
TEST(ListUtilsTest, ShuffleIsAPermutationAndReachesEveryOrder) {
  std::set<Ints> orders;
  for (int i = 0; i < 600; ++i) {
    Ints list{1, 2, 3};
    ListUtils::Shuffle(list);
    ASSERT_TRUE(std::is_permutation(list.begin(), list.end(), Ints{1, 2, 3}.begin()));
    orders.insert(list);
  }
  EXPECT_EQ(orders.size(), 6u);
  Ints empty;
  // Lists of zero and one element leave nothing to swap and must come through unchanged.
  ListUtils::Shuffle(empty);
  Ints one{7};
  ListUtils::Shuffle(one);
  EXPECT_EQ(one, Ints{7});
}

// A seeded run repeats its shuffles: they draw from the engine's one random source.
TEST(ListUtilsTest, ShuffleFollowsTheSeededEngineSource) {
  // Reseeds and starts from the same ordered list on each call, so the seed alone can change the
  // outcome.
  const auto shuffledAfterSeed = [](std::uint32_t seed) {
    engine::Random::Seed(seed);
    Ints list{1, 2, 3, 4, 5, 6, 7, 8};
    ListUtils::Shuffle(list);
    return list;
  };
  EXPECT_EQ(shuffledAfterSeed(11), shuffledAfterSeed(11));
  std::set<Ints> orders;
  for (std::uint32_t seed = 1; seed <= 5; ++seed) orders.insert(shuffledAfterSeed(seed));
  // Asks for more than one order, not five, because different seeds may happen to give the same
  // shuffle.
  EXPECT_GT(orders.size(), 1u);
}

// The clone count goes up by one through Clone and stays the same in a plain copy, which lets a
// test tell the two apart.
struct Cloneable {
  int value = 0;
  int clones = 0;
  Cloneable Clone() const { return Cloneable{value, clones + 1}; }
};

TEST(ListExtensionsTest, AddValuesCopyShuffled) {
  Ints list{1};
  EXPECT_EQ(ListExtensions::AddValues(list, 2, 9), (Ints{1, 9, 9}));
  // AddValues changes the list in place, so the two nines from the call above are still there. A
  // negative count adds nothing.
  EXPECT_EQ(ListExtensions::AddValues(list, -1, 9), (Ints{1, 9, 9}));
  const std::vector<Cloneable> source{{1, 0}, {2, 0}};
  const auto copy = ListExtensions::GetCopy(source);
  ASSERT_EQ(copy.size(), 2u);
  EXPECT_EQ(copy[1].value, 2);
  // A count of 1 proves that the element went through Clone exactly once.
  EXPECT_EQ(copy[1].clones, 1);
  EXPECT_THROW(ListExtensions::GetCopy<int>(nullptr), std::invalid_argument);
  const Ints source2{1, 2, 3, 4, 5, 6};
  const Ints shuffled = ListExtensions::GetShuffled(source2);
  EXPECT_EQ(source2, (Ints{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), source2.begin()));
}

TEST(SequenceExtensionsTest, ForEachExceptSingle) {
  std::map<std::string, int> map{{"a", 1}, {"b", 2}};
  int sum = 0;
  EnumerableExtensions::ForEach(map, [&sum](const auto& pair) { sum += pair.second; });
  EXPECT_EQ(sum, 3);
  // Except works as a set difference: it removes the given value and also collapses repeats,
  // keeping the order of first appearance. So {3, 1, 3, 1} without 2 becomes {3, 1}.
  EXPECT_EQ(LinqExtensions::Except(Ints{1, 2, 2, 3}, 3), (Ints{1, 2}));
  EXPECT_EQ(LinqExtensions::Except(Ints{3, 1, 3, 1}, 2), (Ints{3, 1}));
  int count = 0;
  for (int value : ObjectExtensions::ToEnumerable(42)) {
    EXPECT_EQ(value, 42);
    ++count;
  }
  EXPECT_EQ(count, 1);
}

// Constants() returns pointers to the members in listing order, and the container picks those
// whose type matches the value type. Number is an int, so it is left out of the string list.
struct BaseIds : ConstantsContainer<BaseIds, std::string_view> {
  static constexpr std::string_view First = "first";
  static constexpr int Number = 4;
  static constexpr auto Constants() { return std::tuple{&First, &Number}; }
};
// There is no inheritance from BaseIds, so its constants appear here because tuple_cat puts them
// in front. A new constant must be added to Constants() to be listed.
struct MoreIds : ConstantsContainer<MoreIds, std::string_view> {
  static constexpr std::string_view Second = "second";
  static constexpr std::string_view Third = "third";
  static constexpr auto Constants() { return std::tuple_cat(BaseIds::Constants(), std::tuple{&Second, &Third}); }
};

TEST(ConstantsContainerTest, ListsConstantsOfTheValueTypeInOrder) {
  EXPECT_EQ(BaseIds::AllConstantValues(), (std::vector<std::string_view>{"first"}));
  EXPECT_EQ(MoreIds::AllConstantValues(), (std::vector<std::string_view>{"first", "second", "third"}));
  // The same tuple can be filtered by another type: asking for int finds Number, which came in
  // through BaseIds.
  EXPECT_EQ((TypeUtilities::GetConstantValuesOfType<int, MoreIds>()), (Ints{4}));
}

struct Counter : Singleton<Counter> {
  int value = 0;
};

TEST(SingletonTest, OneInstance) {
  Counter::Instance().value = 5;
  EXPECT_EQ(Counter::Instance().value, 5);
  // Both spellings must give one address, or two copies of the state would exist.
  EXPECT_EQ(&Counter::Instance(), &Singleton<Counter>::Instance());
}

TEST(NullableFloatTest, JsonForm) {
  const auto read = nlohmann::json::parse(R"({"hasValue": true, "value": 1.5})").get<NullableFloat>();
  EXPECT_EQ(read.ToOptional(), std::optional<float>(1.5f));
  // Missing keys read as "no value" instead of failing.
  EXPECT_FALSE(nlohmann::json::parse("{}").get<NullableFloat>().HasValue());
  // nlohmann::json sorts object keys by name, so hasValue comes before value whatever the order of
  // writing.
  EXPECT_EQ(nlohmann::json(NullableFloat{true, 2.0f}).dump(), R"({"hasValue":true,"value":2.0})");
}

}  // namespace
}  // namespace quillmoor::foundation
