/*
 * Checks how version texts are parsed, ordered, copied and refused. A version keeps both its
 * numbers and its original text, and equality and order use both, so "1.02" and "1.2" differ
 * although their numbers are the same.
 */
#include "framework/serialization/extended_version.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace quillmoor::framework {
namespace {

TEST(ExtendedVersionTest, OrdersPartsAsNumbersThenByText) {
  struct Case {
    const char* smaller;
    const char* larger;
  };
  // Numbers decide first, so 9 comes before 10. When one version begins with the other, the
  // shorter is smaller. Equal numbers fall back to the text, where "02" sorts before "2" and "001"
  // before "01".
  for (const Case& c : {Case{"1.9", "1.10"}, Case{"1.2", "1.2.0"}, Case{"1.02", "1.2"}, Case{"0.9.9", "1.0"},
                        Case{"2.001", "2.01"}, Case{"1", "1.0.0"}}) {
    const ExtendedVersion smaller(c.smaller), larger(c.larger);
    EXPECT_LT(smaller, larger) << c.smaller << " < " << c.larger;
    EXPECT_GT(larger, smaller);
    EXPECT_NE(smaller, larger);
    EXPECT_EQ(smaller.CompareTo(larger), -1);
    EXPECT_EQ(larger.CompareTo(smaller), 1);
  }
  EXPECT_EQ(ExtendedVersion("1.10").CompareTo(ExtendedVersion("1.10")), 0);
  EXPECT_EQ(ExtendedVersion("1.10"), ExtendedVersion({1, 10}));
  // Compared with null, a version counts as the larger one.
  EXPECT_EQ(ExtendedVersion("3").CompareTo(nullptr), 1);
}

TEST(ExtendedVersionTest, CloneEqualsItsOriginalLeadingZerosIncluded) {
  const ExtendedVersion original("1.02");
  const ExtendedVersion copy = original.Clone();
  EXPECT_EQ(copy, original);
  EXPECT_EQ(copy.ToString(), "1.02");
  EXPECT_EQ(copy.GetHashCode(), original.GetHashCode());
  EXPECT_NE(copy, ExtendedVersion("1.2"));
}

TEST(ExtendedVersionTest, TextsKeepTheirFormAndBadTextsAreRefused) {
  EXPECT_EQ(ExtendedVersion(" 1 . 2").ToString(), " 1 . 2");
  EXPECT_EQ(ExtendedVersion(" 1 . 2"), ExtendedVersion(" 1 . 2"));
  EXPECT_EQ(ExtendedVersion("1.+2").GetNumbers()[1], 2);
  // Turns the thrown error into its text, so that a call that throws nothing fails the comparison
  // with "no error".
  auto message = [](auto make) {
    try {
      make();
    } catch (const std::exception& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([] { ExtendedVersion("1.a"); }), "Can't parse version a!");
  EXPECT_EQ(message([] { ExtendedVersion("1..2"); }), "Can't parse version !");
  EXPECT_EQ(message([] { ExtendedVersion("  "); }), "Empty version string is not allowed!");
  // The part is all digits but exceeds 2147483647, the largest 32-bit signed value, so it is
  // refused like a text that is no number.
  EXPECT_EQ(message([] { ExtendedVersion("1.99999999999"); }), "Can't parse version 99999999999!");
  EXPECT_THROW(ExtendedVersion("1.-2"), std::out_of_range);
  EXPECT_EQ(message([] { ExtendedVersion(std::vector<std::int32_t>{}); }), "At least one version number must be specified!");
  EXPECT_EQ(message([] { ExtendedVersion({1, -3}); }), "versionNumbers: Negative version numbers like -3 are not allowed!");
}

}  // namespace
}  // namespace quillmoor::framework
