/*
 * Pins down the pattern features that callers of Regex can rely on: lazy groups, Unicode classes,
 * look-around, line-end options, and the handling of absent groups and bad input. Patterns are
 * compiled in the constructor, which throws on a syntax error, while text that does not match
 * gives an empty result.
 */
#include "engine/text/regex.h"

#include <gtest/gtest.h>

namespace quillmoor::engine {
namespace {

TEST(RegexTest, LazyGroupTakesEverythingAfterTheSecondDot) {
  // Each lazy part stops at the first dot it can: in "a.b.c.d" they take "a" and "b", leaving
  // "c.d" for the group. "a.b" has no second dot and fails.
  const Regex tail("^.+?\\..+?\\.(.*)$");
  struct Case {
    const char* text;
    bool matches;
    const char* group;
  };
  for (const Case& c : {Case{"com.maker.game", true, "game"}, Case{"a.b.c.d", true, "c.d"}, Case{"a.b", false, ""},
                        Case{"ab", false, ""}, Case{"a.b.", true, ""}}) {
    const auto match = tail.Match(c.text);
    ASSERT_EQ(match.has_value(), c.matches) << c.text;
    if (match) {
      EXPECT_EQ(match->Group(1), c.group) << c.text;
    }
  }
}

TEST(RegexTest, UnicodePunctuationAndSymbolClasses) {
  const Regex rule("^[a-zA-Z0-9\\p{P}\\p{S}]*$");
  for (const char* accepted : {"", "Tank_01!", "a+b=c<>", "\xE2\x82\xAC", "\xC2\xBF?"}) {  // euro sign, inverted ?
    EXPECT_TRUE(rule.IsMatch(accepted)) << accepted;
  }
  // Accented and Cyrillic letters are neither ASCII letters nor punctuation or symbols, so they
  // are refused.
  for (const char* refused : {"with space", "caf\xC3\xA9", "\xD0\x96", "tab\t"}) {  // é, Cyrillic Zhe
    EXPECT_FALSE(rule.IsMatch(refused)) << refused;
  }
}

TEST(RegexTest, LookBehindAndAheadWork) {
  const Regex price("(?<=\\$)\\d+(?=\\.)");
  const auto match = price.Match("cost $125.00");
  ASSERT_TRUE(match);
  EXPECT_EQ(match->Group(0), "125");
  // The look-behind checks the dollar sign at index 5 without consuming it, so the match starts at
  // 6.
  EXPECT_EQ(match->Position(), 6u);
  EXPECT_FALSE(price.IsMatch("cost 125.00"));
}

TEST(RegexTest, DollarBeforeAFinalLineBreakUnlessEndOnly) {
  EXPECT_TRUE(Regex("^abc$").IsMatch("abc\n"));
  EXPECT_FALSE(Regex("^abc$", RegexOptions::DollarEndOnly).IsMatch("abc\n"));
  EXPECT_TRUE(Regex("^b$", RegexOptions::Multiline).IsMatch("a\nb\nc"));
  EXPECT_TRUE(Regex("^ABC$", RegexOptions::IgnoreCase).IsMatch("abc"));
}

TEST(RegexTest, AbsentGroupAndInvalidInput) {
  const auto match = Regex("(a)|(b)").Match("b");
  ASSERT_TRUE(match);
  // The count includes group 0, the whole match.
  EXPECT_EQ(match->GroupCount(), 3u);
  // HasGroup tells a group that took no part from one that matched empty text; Group returns an
  // empty string for both, and for an index out of range.
  EXPECT_FALSE(match->HasGroup(1));
  EXPECT_EQ(match->Group(1), "");
  EXPECT_EQ(match->Group(2), "b");
  EXPECT_EQ(match->Group(7), "");

  EXPECT_THROW(Regex("(unclosed"), RegexError);
  // Broken UTF-8 never matches, even a pattern that matches anything.
  EXPECT_FALSE(Regex("^.*$").IsMatch("\xC3("));
  EXPECT_TRUE(Regex("^$").IsMatch(std::string_view()));
}

}  // namespace
}  // namespace quillmoor::engine
