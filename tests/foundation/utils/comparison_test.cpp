/*
 * Pins down the edge behaviour of the comparison and arithmetic helpers: exact and tolerant float
 * comparison, operations with an optional operand, upward integer division, clamping, and sorting
 * with missing values last. Tables of cases drive the tolerant and division tests, and a trace
 * message names the failing row. The tests share no changing state, so their order does not
 * matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "foundation/utils/comparable_extensions.h"
#include "foundation/utils/inverse_nullable_comparer.h"
#include "foundation/utils/numeric_extensions.h"

namespace quillmoor::foundation {
namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The built-in operators make NaN unequal to itself and unordered against everything. These
// helpers give it a fixed place, equal to itself and below minus infinity, so that floats have a
// consistent order. 1.0000001f is the next float above 1 and must still count as different here.
TEST(ComparableExtensionsTest, ExactOrderingWithNaNLowest) {
  EXPECT_TRUE(ComparableExtensions::IsEqual(kNaN, kNaN));
  EXPECT_TRUE(ComparableExtensions::IsLess(kNaN, -std::numeric_limits<float>::infinity()));
  EXPECT_TRUE(ComparableExtensions::IsGreater(0.0f, kNaN));
  EXPECT_FALSE(ComparableExtensions::IsEqual(1.0f, 1.0000001f));
  EXPECT_TRUE(ComparableExtensions::IsGEqual(3, 3));
  EXPECT_TRUE(ComparableExtensions::IsLEqual(std::string("a"), std::string("b")));
}

// At one million a gap of 1 still counts as equal and a gap of 2 does not. The strict checks are
// the opposites of the tolerant ones: absLess is true exactly where gEqual is false, and
// absGreater where lEqual is false. For 1e6 against 1e6 + 2 that gives lEqual and absLess true,
// the rest false.
TEST(FloatExtensionsTest, TolerantComparisonsAtTheBoundary) {
  struct Case {
    float left, right;
    bool equal, lEqual, gEqual, absLess, absGreater;
  } cases[] = {
      {1e6f, 1e6f + 1.0f, true, true, true, false, false},  {1e6f, 1e6f + 2.0f, false, true, false, true, false},
      {1e6f + 2.0f, 1e6f, false, false, true, false, true}, {0.0f, 0.0f, true, true, true, false, false},
      {1.0f, 1.0000001f, true, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << " vs " << c.right);
    EXPECT_EQ(FloatExtensions::IsApproximatelyEqual(c.left, c.right), c.equal);
    EXPECT_EQ(FloatExtensions::IsApproximatelyLEqual(c.left, c.right), c.lEqual);
    EXPECT_EQ(FloatExtensions::IsApproximatelyGEqual(c.left, c.right), c.gEqual);
    EXPECT_EQ(FloatExtensions::IsAbsolutelyLess(c.left, c.right), c.absLess);
    EXPECT_EQ(FloatExtensions::IsAbsolutelyGreater(c.left, c.right), c.absGreater);
  }
  EXPECT_TRUE(FloatExtensions::IsNearlyEqual(1.0f, 1.05f, 0.1f));
  // These three numbers are exact in binary, so the gap is precisely 0.5 and rounding cannot
  // decide the result.
  EXPECT_FALSE(FloatExtensions::IsNearlyEqual(1.0f, 1.5f, 0.5f));  // strictly below
}

// A missing operand leaves the number as it was; it does not count as 0. Integer products round to
// the nearest whole number, and halves go to the even neighbour, so 3.5 becomes 4.
TEST(NumericExtensionsTest, NullableHelpers) {
  EXPECT_EQ(NumericExtensions::NullableMultiply(3, 0.5f), 2);  // 1.5 rounds to even 2
  EXPECT_EQ(NumericExtensions::NullableMultiply(5, 0.5f), 2);  // 2.5 rounds to even 2
  EXPECT_EQ(NumericExtensions::NullableMultiply(7, 0.5f), 4);
  EXPECT_EQ(NumericExtensions::NullableMultiply(7, std::nullopt), 7);
  // The product is 10,000,000,000, beyond the int range, so the result stops at the largest int.
  EXPECT_EQ(NumericExtensions::NullableMultiply(1'000'000'000, 10.0f), std::numeric_limits<int>::max());
  EXPECT_FLOAT_EQ(NumericExtensions::NullableMultiply(3.0f, 0.5f), 1.5f);
  EXPECT_FLOAT_EQ(NumericExtensions::NullableMultiply(3.0f, std::nullopt), 3.0f);
  EXPECT_EQ(NumericExtensions::NullableAdd(3, 4), 7);
  EXPECT_EQ(NumericExtensions::NullableAdd(3, std::nullopt), 3);
  // Signed overflow is undefined in C++, so the sum has to be limited at both ends and must not
  // wrap.
  EXPECT_EQ(NumericExtensions::NullableAdd(std::numeric_limits<int>::max(), 1), std::numeric_limits<int>::max());
  EXPECT_EQ(NumericExtensions::NullableAdd(std::numeric_limits<int>::min(), -1), std::numeric_limits<int>::min());
}

// Rounds towards positive infinity. C++ division cuts towards zero, which is already right for a
// negative quotient (-3.5 gives -3) but one too low for a positive one (3.5 must give 4). The sign
// of the quotient decides, not that of the dividend, hence the rows with a negative divider.
TEST(IntExtensionsTest, CeilDivideBy) {
  struct Case {
    int dividend, divider, expected;
  } cases[] = {{7, 2, 4}, {6, 2, 3}, {-7, 2, -3}, {0, 5, 0}, {1, 5, 1}, {-1, 5, 0}, {7, -2, -3}, {-7, -2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dividend << " / " << c.divider);
    EXPECT_EQ(IntExtensions::CeilDivideBy(c.dividend, c.divider), c.expected);
  }
  EXPECT_THROW(IntExtensions::CeilDivideBy(1, 0), std::domain_error);
  // The true quotient is 2147483648, one more than an int can hold.
  EXPECT_THROW(IntExtensions::CeilDivideBy(std::numeric_limits<int>::min(), -1), std::overflow_error);
}

TEST(MathUtilsTest, ClampAndVectorPrecision) {
  EXPECT_EQ(MathUtils::Clamp(5.0, 0.0, 1.0), 1.0);
  EXPECT_EQ(MathUtils::Clamp(-5.0, 0.0, 1.0), 0.0);
  EXPECT_EQ(MathUtils::Clamp(0.5, 0.0, 1.0), 0.5);
  // The limit applies to each axis separately: this offset is about 0.71 long, yet it passes
  // because neither axis exceeds 0.5.
  EXPECT_TRUE(Vector2Extensions::ApproximatelyEquals({0, 0}, {0.5f, -0.5f}, 0.5f));  // at most
  EXPECT_FALSE(Vector2Extensions::ApproximatelyEquals({0, 0}, {0.5f, 0.6f}, 0.5f));
}

// std::sort needs a strict ordering, so two missing values must compare as equal, with neither
// before the other. Only the place of missing values is turned round; present values keep their
// normal ascending order.
TEST(InverseNullableComparerTest, SortsMissingValuesLast) {
  using engine::TimeSpan;
  std::vector<std::optional<TimeSpan>> spans{std::nullopt, TimeSpan::FromSeconds(5), TimeSpan::FromSeconds(1)};
  std::sort(spans.begin(), spans.end(), InverseNullableTimeSpanComparer());
  EXPECT_EQ(spans,
            (std::vector<std::optional<TimeSpan>>{TimeSpan::FromSeconds(1), TimeSpan::FromSeconds(5), std::nullopt}));
  EXPECT_EQ(InverseNullableComparer<int>::Compare(std::nullopt, std::nullopt), 0);
  EXPECT_EQ(InverseNullableComparer<int>::Compare(std::nullopt, 1), 1);
  EXPECT_EQ(InverseNullableComparer<int>::Compare(1, std::nullopt), -1);
  EXPECT_EQ(InverseNullableComparer<int>::Compare(2, 1), 1);
}

}  // namespace
}  // namespace quillmoor::foundation
