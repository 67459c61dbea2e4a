/*
 * Checks numeric and vector min/max ranges, and the subtraction and intersection of float ranges
 * held in lists. The range tests cover construction, containment, text, length and JSON. The
 * operation tests build their lists with Ranges, run one operation and turn the result back into
 * plain pairs with Bounds, so that whole lists compare in one assertion. Where it matters which
 * object comes back, and not just its bounds, the shared pointers are compared directly.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "foundation/ranges/min_max_float_boolean_operations.h"
#include "foundation/ranges/min_max_value.h"
#include "framework/prefs/json_object_mapper.h"
#include "support/log_capture.h"

namespace quillmoor::foundation {
namespace {

using Pairs = std::vector<std::pair<float, float>>;

// Goes through the constructor rather than Create, so a pair that Create refuses would still
// become an element and not a null pointer.
MinMaxFloatList Ranges(const Pairs& pairs) {
  MinMaxFloatList list;
  for (const auto& [min, max] : pairs) list.push_back(std::make_shared<MinMaxFloat>(min, max));
  return list;
}

// Dereferences every element, so the list must hold no null; a single Intersect result is asserted
// non-null before it is wrapped and passed in.
Pairs Bounds(const MinMaxFloatList& list) {
  Pairs pairs;
  for (const auto& range : list) pairs.emplace_back(range->MinValue(), range->MaxValue());
  return pairs;
}

TEST(MinMaxRangeTest, EqualBoundsAreValidAndContainTheValueOnlyInclusively) {
  testing::LogCapture log;
  const MinMaxInt range(5, 5);
  EXPECT_TRUE(range.ContainsInclusively(5));
  // The exclusive test needs a value strictly between the bounds, and (5 ; 5) has none.
  EXPECT_FALSE(range.ContainsExclusively(5));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST(MinMaxRangeTest, ReversedPairIsLoggedAndZeroed) {
  testing::LogCapture log;
  const MinMaxInt range(6, 5);
  EXPECT_EQ(range.MinValue(), 0);
  EXPECT_EQ(range.MaxValue(), 0);
  EXPECT_TRUE(log.Contains("Invalid range : (6 ; 5)"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);

  // The copy form does not check.
  MinMaxInt source;
  // Writing the fields directly goes round the constructor's order check, which gives a reversed
  // range with its values intact.
  source.minValue = 9;
  source.maxValue = 2;
  const MinMaxInt copy(source);
  EXPECT_EQ(copy.MinValue(), 9);
  // Still the one error from the constructor call above, so the copy logged nothing.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST(MinMaxRangeTest, TextAndLength) {
  EXPECT_EQ(MinMaxInt(1, 4).ToString(), "(1 ; 4)");
  EXPECT_EQ(MinMaxInt(1, 4).Length(), 3);
  EXPECT_EQ(MinMaxFloat(0.5f, 2.0f).ToString(), "(0.5 ; 2)");
  // Extreme bounds wrap like 32-bit arithmetic instead of overflowing.
  EXPECT_EQ(MinMaxInt(-2147483647 - 1, 2147483647).Length(), -1);
}

TEST(MinMaxRangeTest, IsIntersectCountsTouchingRanges) {
  EXPECT_TRUE(MinMaxInt(0, 5).IsIntersect(MinMaxInt(5, 10)));
  // Containment counts from either side. Testing only whether one range's end points lie in the
  // other would miss one of these two cases.
  EXPECT_TRUE(MinMaxInt(0, 10).IsIntersect(MinMaxInt(2, 3)));
  EXPECT_TRUE(MinMaxInt(2, 3).IsIntersect(MinMaxInt(0, 10)));
  EXPECT_FALSE(MinMaxInt(0, 4).IsIntersect(MinMaxInt(5, 10)));
}

TEST(MinMaxRangeTest, CreateRefusesDegenerateAndReversedPairs) {
  testing::LogCapture log;
  // 1.0000001f is the next float above 1, so the bounds differ and are still refused; an exact
  // equality test would let this pair through.
  EXPECT_EQ(MinMaxFloat::Create(1.0f, 1.0000001f), nullptr);
  EXPECT_EQ(MinMaxFloat::Create(2.0f, 1.0f), nullptr);
  const auto range = MinMaxFloat::Create(1.0f, 2.0f);
  ASSERT_NE(range, nullptr);
  EXPECT_FLOAT_EQ(range->Length(), 1.0f);
  std::shared_ptr<MinMaxFloat> out;
  EXPECT_FALSE(MinMaxFloat::TryCreate(3.0f, 3.0f, out));
  EXPECT_EQ(out, nullptr);
  EXPECT_TRUE(MinMaxFloat::TryCreate(3.0f, 4.0f, out));
  EXPECT_FLOAT_EQ(out->MaxValue(), 4.0f);
  // Refusal is silent here, unlike the constructor, which logs a reversed pair as an error.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST(MinMaxRangeTest, ResetValuesZeroesVectorRanges) {
  MinMaxVector2 range({1.0f, 2.0f}, {-3.0f, 4.0f});  // no ordering for vectors
  EXPECT_EQ(range.MinValue(), engine::Vector2(1.0f, 2.0f));
  range.ResetValues();
  EXPECT_EQ(range.MaxValue(), engine::Vector2::Zero());
  const MinMaxVector3 copy(MinMaxVector3({1, 2, 3}, {4, 5, 6}));
  EXPECT_EQ(copy.MaxValue(), engine::Vector3(4, 5, 6));
}

TEST(MinMaxRangeTest, NumericRangesReadFromAuthoredJson) {
  const auto range = framework::FromJsonText<MinMaxInt>(R"({"minValue":1,"maxValue":10})");
  EXPECT_EQ(range.MinValue(), 1);
  EXPECT_EQ(range.MaxValue(), 10);
  // The whole text is compared, so key order, spacing and number format are all fixed by this
  // line.
  EXPECT_EQ(framework::ToJsonText(MinMaxFloat(0.5f, 1.5f)), R"({"minValue":0.5,"maxValue":1.5})");
}

struct SubtractCase {
  Pairs minuends;
  std::pair<float, float> subtrahend;
  Pairs expected;
};

TEST(MinMaxFloatBooleanOperationsTest, SubtractOneRange) {
  // Each expected bound is copied from an input bound, so exact float comparison works. In the
  // three-range row, (0.5 ; 8) trims (0 ; 1) to (0 ; 0.5), removes (2 ; 6) whole and trims (7 ; 9)
  // to (8 ; 9).
  const std::vector<SubtractCase> cases = {
      {{{0, 10}}, {2, 3}, {{0, 2}, {3, 10}}},  // split
      {{{0, 10}}, {-1, 11}, {}},               // covered
      {{{0, 10}}, {0, 3}, {{3, 10}}},          // split whose left piece is no range
      {{{0, 10}}, {8, 12}, {{0, 8}}},          // end covered
      {{{0, 10}}, {-2, 4}, {{4, 10}}},         // start covered
      {{{0, 10}}, {11, 12}, {{0, 10}}},        // after
      {{{5, 10}}, {1, 2}, {{5, 10}}},          // before
      {{{0, 1}, {2, 6}, {7, 9}}, {0.5f, 8}, {{0, 0.5f}, {8, 9}}},
      {{{0, 10}}, {0, 10.000001f}, {}},  // approximately equal bounds: removed
  };
  for (const auto& c : cases) {
    const auto minuends = Ranges(c.minuends);
    const MinMaxFloat subtrahend(c.subtrahend.first, c.subtrahend.second);
    EXPECT_EQ(Bounds(MinMaxFloatBooleanOperations::Subtract(minuends, subtrahend)), c.expected)
        << "minus (" << c.subtrahend.first << " ; " << c.subtrahend.second << ")";
  }
}

TEST(MinMaxFloatBooleanOperationsTest, SubtractKeepsUntouchedObjectsAndChainsSubtrahends) {
  const auto minuends = Ranges({{0, 10}, {20, 30}});
  // Subtrahends apply one after another: (2 ; 3) leaves (0 ; 2), (3 ; 10) and (20 ; 30), then (5 ;
  // 25) cuts the last two to (3 ; 5) and (25 ; 30).
  const auto result = MinMaxFloatBooleanOperations::Subtract(minuends, Ranges({{2, 3}, {5, 25}}));
  EXPECT_EQ(Bounds(result), (Pairs{{0, 2}, {3, 5}, {25, 30}}));
  const auto untouched = MinMaxFloatBooleanOperations::Subtract(minuends, MinMaxFloat(40, 50));
  // This compares pointers: a range the subtrahend misses is passed on as the same shared object,
  // so changing it through the result would change the input list too.
  EXPECT_EQ(untouched[0], minuends[0]);
  EXPECT_EQ(untouched[1], minuends[1]);
  EXPECT_EQ(Bounds(minuends), (Pairs{{0, 10}, {20, 30}}));  // inputs unchanged
}

TEST(MinMaxFloatBooleanOperationsTest, IntersectTwoRanges) {
  const auto wide = std::make_shared<MinMaxFloat>(0.0f, 10.0f);
  const auto narrow = std::make_shared<MinMaxFloat>(2.0f, 3.0f);
  // When one range lies inside the other, the inner object itself is returned, whichever argument
  // it was.
  EXPECT_EQ(MinMaxFloatBooleanOperations::Intersect(wide, narrow), narrow);
  EXPECT_EQ(MinMaxFloatBooleanOperations::Intersect(narrow, wide), narrow);

  const auto left = std::make_shared<MinMaxFloat>(0.0f, 5.0f);
  const auto right = std::make_shared<MinMaxFloat>(5.0f, 10.0f);
  // A shared end point gives null here, whereas IsIntersect counts the integer ranges (0 ; 5) and
  // (5 ; 10) as intersecting.
  EXPECT_EQ(MinMaxFloatBooleanOperations::Intersect(left, right), nullptr);  // touching only

  // A partial overlap runs from the larger minimum to the smaller maximum: (0 ; 5) with (3 ; 8)
  // gives (3 ; 5).
  const auto overlapStart = MinMaxFloatBooleanOperations::Intersect(left, std::make_shared<MinMaxFloat>(3.0f, 8.0f));
  ASSERT_NE(overlapStart, nullptr);
  EXPECT_EQ(Bounds({overlapStart}), (Pairs{{3, 5}}));
  const auto overlapEnd = MinMaxFloatBooleanOperations::Intersect(right, std::make_shared<MinMaxFloat>(3.0f, 8.0f));
  ASSERT_NE(overlapEnd, nullptr);
  EXPECT_EQ(Bounds({overlapEnd}), (Pairs{{5, 8}}));
  EXPECT_EQ(MinMaxFloatBooleanOperations::Intersect(right, std::make_shared<MinMaxFloat>(0.0f, 1.0f)), nullptr);
}

TEST(MinMaxFloatBooleanOperationsTest, IntersectListsGroupsBySecondList) {
  const auto first = Ranges({{0, 4}, {6, 10}});
  const auto second = Ranges({{3, 7}, {9, 12}, {20, 30}});
  // (3 ; 7) meets both ranges of the first list, (9 ; 12) meets only (6 ; 10), and (20 ; 30) meets
  // none and leaves no null entry behind.
  EXPECT_EQ(Bounds(MinMaxFloatBooleanOperations::Intersect(first, second)), (Pairs{{3, 4}, {6, 7}, {9, 10}}));
  EXPECT_EQ(Bounds(MinMaxFloatBooleanOperations::Intersect(first, second[0])), (Pairs{{3, 4}, {6, 7}}));
}

}  // namespace
}  // namespace quillmoor::foundation
