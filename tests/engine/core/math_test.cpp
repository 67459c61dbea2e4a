/*
 * Pins down the edges of the number helpers: how close two floats must be to count as equal, what
 * colour and integer conversions do with halves, out-of-range input and NaN, and when two values
 * are bitwise the same. Tables hold the expected answer beside the inputs, so a new boundary is
 * one more row.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/same_bits.h"

namespace quillmoor::engine {
namespace {

TEST(MathTest, ApproximatelyAtItsBoundary) {
  const float tiny = std::numeric_limits<float>::denorm_min();
  struct Case {
    float a, b;
    bool equal;
  } cases[] = {
      {1e6f, 1e6f + 1.0f, true},  // difference 1 is below 1e-6 x 1000001
      {1e6f, 1e6f + 2.0f, false}, {-1e6f, -1e6f - 1.0f, true},
      {0.0f, 7.0f * tiny, true},  // near zero the floor is 8 x the smallest float
      {0.0f, 8.0f * tiny, false}, {1.0f, 1.0f, true},
      {0.1f, 0.2f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(Approximately(c.a, c.b), c.equal);
    // Swapping the arguments must not change the answer, so the tolerance cannot depend on one
    // side alone.
    EXPECT_EQ(Approximately(c.b, c.a), c.equal);
  }
}

TEST(MathTest, ColorToColor32ClampsAndRoundsHalvesToEven) {
  // 0.5 x 255 = 127.5 rounds to 128 (even); 2.5/255 x 255 lands near 2.5 and rounds to 2.
  EXPECT_EQ(Color(0.5f, 0.0f, 1.0f, 1.0f).ToColor32(), Color32(128, 0, 255, 255));
  // Below 0 goes to 0, above 1 to 255, and NaN to 0; a bare cast of such values to a byte would be
  // undefined.
  EXPECT_EQ(Color(-1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f).ToColor32(), Color32(0, 255, 0, 0));
  const Color32 back = Color32(10, 20, 30, 40).ToColor().ToColor32();
  EXPECT_EQ(back, Color32(10, 20, 30, 40));
}

TEST(MathTest, IntegerConversionsClampInsteadOfOverflowing) {
  // Halves go to the even neighbour: 2.5 down to 2, 3.5 up to 4.
  EXPECT_EQ(RoundToInt(2.5), 2);
  EXPECT_EQ(RoundToInt(3.5), 4);
  EXPECT_EQ(RoundToInt(-2.5), -2);
  EXPECT_EQ(RoundToInt(1e20), std::numeric_limits<int>::max());
  EXPECT_EQ(RoundToInt(-1e20), std::numeric_limits<int>::min());
  EXPECT_EQ(RoundToInt(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(TruncateToInt(-1.9), -1);
  EXPECT_EQ(TruncateToInt(1e20), std::numeric_limits<int>::max());
}

// Kept answers are reused on these: == would call -0 and +0 the same and a NaN never the same.
TEST(MathTest, SameBitsTellsSignedZerosApartAndANaNFromAnyOther) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Another payload makes this a NaN whose bits differ from the one above.
  const float otherNan = std::nanf("7");
  struct Case {
    float a, b;
    bool same;
  } cases[] = {
      {0.0f, -0.0f, false}, {-0.0f, -0.0f, true}, {nan, nan, true}, {nan, otherNan, false},
      {1.0f, std::nextafter(1.0f, 2.0f), false}, {3.5f, 3.5f, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SameBits(c.a, c.b), c.same) << c.a << " vs " << c.b;
    // The varying float moves about: second of two, then first of three, then last of three. A
    // comparison that skips one of those places fails here.
    EXPECT_EQ(SameBits(Vector2{1.0f, c.a}, Vector2{1.0f, c.b}), c.same) << c.a << " vs " << c.b;
    EXPECT_EQ(SameBits(Vector3{c.a, 2.0f, 3.0f}, Vector3{c.b, 2.0f, 3.0f}), c.same) << c.a << " vs " << c.b;
    EXPECT_EQ(SameBits(Vector3{1.0f, 2.0f, c.a}, Vector3{1.0f, 2.0f, c.b}), c.same) << c.a << " vs " << c.b;
  }
}

}  // namespace
}  // namespace quillmoor::engine
