/*
 * Exercises one shared generator reached through static calls, so a seed set in one test carries
 * on into whatever draws next. Integer ranges leave out the second bound, float ranges may reach
 * both, and bounds given backwards are accepted by either.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace quillmoor::engine {
namespace {

TEST(RandomTest, SameSeedGivesSameSequence) {
  Random::Seed(1234);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 1000));
  Random::Seed(1234);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(first[i], Random::Range(0, 1000));
}

TEST(RandomTest, IntegerRangeExcludesUpperBound) {
  Random::Seed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int value = Random::Range(-2, 3);
    ASSERT_GE(value, -2);
    ASSERT_LT(value, 3);
    seen.insert(value);
  }
  // -2, -1, 0, 1 and 2 must each turn up at least once in the 2000 draws.
  EXPECT_EQ(seen.size(), 5u);
}

TEST(RandomTest, IntegerRangeEdgeBounds) {
  // An empty range gives back its bound, and 4 to 5 leaves 4 as the one choice.
  EXPECT_EQ(Random::Range(4, 4), 4);
  EXPECT_EQ(Random::Range(4, 5), 4);
  for (int i = 0; i < 200; ++i) {
    const int reversed = Random::Range(5, 2);  // (2, 5]
    ASSERT_GT(reversed, 2);
    ASSERT_LE(reversed, 5);
    // The span is 2^32 - 1, too large for an int, so a signed 32-bit subtraction of the bounds
    // would overflow.
    const int wide = Random::Range(INT32_MIN, INT32_MAX);
    ASSERT_LT(wide, INT32_MAX);
  }
}

TEST(RandomTest, FloatRangeStaysWithinBothEnds) {
  Random::Seed(99);
  for (int i = 0; i < 5000; ++i) {
    const float value = Random::Range(-1.5f, 2.5f);
    ASSERT_GE(value, -1.5f);
    ASSERT_LE(value, 2.5f);
    const float reversed = Random::Range(3.0f, 1.0f);
    ASSERT_GE(reversed, 1.0f);
    ASSERT_LE(reversed, 3.0f);
    const float unit = Random::Value();
    ASSERT_GE(unit, 0.0f);
    ASSERT_LE(unit, 1.0f);
  }
  EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

}  // namespace
}  // namespace quillmoor::engine
