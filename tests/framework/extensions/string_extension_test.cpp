/*
 * Checks text helpers that shorten numbers, strip characters, convert names, parse with a fallback
 * value and search by predicate. Parsing reports failure only by returning the caller's default,
 * so most tests pass one that differs from the expected result. One fixture changes the
 * process-wide locale to show that numbers are read and written the same way under it.
 */
#include "framework/extensions/string_extension.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>
#include <string>

namespace quillmoor::framework {
namespace {

TEST(StringExtensionTest, ShortNumberForm) {
  // Each run of four or more digits is shortened by itself and the text around it is kept. Digits
  // are cut, not rounded, so 1999 gives 1.9k. A decimal of zero is dropped, as in 10050 to 10k,
  // and so is the decimal after three or more digits. M is the largest unit, so 1234567890 becomes
  // 1234M.
  const std::pair<const char*, const char*> cases[] = {
      {"1234", "1.2k"},
      {"1000", "1k"},
      {"12345", "12.3k"},
      {"123456", "123k"},
      {"1999", "1.9k"},
      {"1234567", "1.2M"},
      {"1034567", "1M"},
      {"12345678", "12.3M"},
      {"1234567890", "1234M"},
      {"999", "999"},
      {"Price 1500!", "Price 1.5k!"},
      {"10050", "10k"},
      {"a1b22c333d4444", "a1b22c333d4.4k"},
      {"", ""},
      {"x 12000 / 3500000", "x 12k / 3.5M"},
  };
  for (const auto& [input, expected] : cases) {
    SCOPED_TRACE(input);
    EXPECT_EQ(StringExtension::GetShortNumberForm(input), expected);
  }
}

TEST(StringExtensionTest, RemovalShortcuts) {
  EXPECT_EQ(StringExtension::RemoveChars("a-b-c", '-'), "abc");
  EXPECT_EQ(StringExtension::RemoveCharsNewline("a\nb\n"), "ab");
  // Only the space character goes; the tab stays.
  EXPECT_EQ(StringExtension::RemoveCharsWhiteSpace("a b\tc "), "ab\tc");
  // Tab, carriage return and the byte 1 are removed, but the newline is kept.
  EXPECT_EQ(StringExtension::RemoveCharsControl("a\tb\rc\nd\x01"), "abc\nd");
  // Where char is signed these bytes are negative, so a plain test for values below 32 would
  // wrongly remove them.
  EXPECT_EQ(StringExtension::RemoveCharsControl("h\xC3\xA9llo"), "h\xC3\xA9llo");  // UTF-8 bytes stay
}

TEST(StringExtensionTest, PascalToSnakeCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"PascalCase", "pascal_case"},
      {"ABCName", "a_b_c_name"},
      {"already_snake", "already_snake"},
      {"camelCase", "camel_case"},
      {"", ""},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(StringExtension::PascalToSnakeCase(input), expected);
}

TEST(StringExtensionTest, ReplaceLastOccurrence) {
  EXPECT_EQ(StringExtension::ReplaceLastOccurrence("a.b.c", ".", "::"), "a.b::c");
  EXPECT_EQ(StringExtension::ReplaceLastOccurrence("abc", "x", "y"), "abc");
  // An empty search text would match at the end of any string, so it has to be handled apart and
  // leaves the text unchanged.
  EXPECT_EQ(StringExtension::ReplaceLastOccurrence("abc", "", "y"), "abc");
  EXPECT_EQ(StringExtension::ReplaceLastOccurrence("abab", "ab", ""), "ab");
}

TEST(StringExtensionTest, ParseNumbersOrDefault) {
  EXPECT_FLOAT_EQ(StringExtension::ParseFloat("1.5", -1), 1.5f);
  EXPECT_FLOAT_EQ(StringExtension::ParseFloat(" -2.25e1 ", -1), -22.5f);
  EXPECT_FLOAT_EQ(StringExtension::ParseFloat("+.5", -1), 0.5f);
  EXPECT_TRUE(std::isinf(StringExtension::ParseFloat("Infinity", -1)));
  EXPECT_FLOAT_EQ(StringExtension::ParseFloat("1,5", -1), -1.0f);
  EXPECT_FLOAT_EQ(StringExtension::ParseFloat("abc", -1), -1.0f);
  EXPECT_FLOAT_EQ(StringExtension::ParseFloat("", -1), -1.0f);
  // One sign is accepted, two are not.
  EXPECT_FLOAT_EQ(StringExtension::ParseFloat("+-1", -1), -1.0f);
  // The value is too large for a float and gives the default, although the word Infinity is
  // accepted.
  EXPECT_FLOAT_EQ(StringExtension::ParseFloat("1e99", -1), -1.0f);

  EXPECT_EQ(StringExtension::ParseInt(" +42 ", -1), 42);
  // The expected value is written as a subtraction because 2147483648 doesn't fit into an int
  // literal.
  EXPECT_EQ(StringExtension::ParseInt("-2147483648", -1), -2147483647 - 1);
  EXPECT_EQ(StringExtension::ParseInt("2147483648", -1), -1);
  EXPECT_EQ(StringExtension::ParseInt("4.0", -1), -1);
  EXPECT_EQ(StringExtension::ParseInt("12a", -1), -1);

  EXPECT_EQ(StringExtension::ParseUShort("65535", 7), 65535);
  EXPECT_EQ(StringExtension::ParseUShort("65536", 7), 7);
  // A negative number must give the default and not wrap round to 65535.
  EXPECT_EQ(StringExtension::ParseUShort("-1", 7), 7);
}

// A locale whose decimal separator is a comma, as many device locales have.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // Groups of three digits: a stream with this locale would write 1234567 as 1.234.567.
  std::string do_grouping() const override { return "\3"; }
};

class GlobalLocaleTest : public ::testing::Test {
 protected:
  // Both the C++ and the C locale are process-wide and must be put back, or later tests would run
  // with the comma.
  void TearDown() override {
    std::locale::global(previous_);
    std::setlocale(LC_ALL, "C");
  }
  std::locale previous_ = std::locale();
};

TEST_F(GlobalLocaleTest, NumbersReadAndWrittenInTheCLocaleWhateverTheGlobalLocale) {
  // The locale takes over ownership of the facet, so there is no matching delete.
  std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  // The C locale is set separately, since a C++ locale without a name needn't change it. Where the
  // German one isn't installed, the test goes on with the C++ part alone.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) std::setlocale(LC_ALL, "C");
  EXPECT_FLOAT_EQ(StringExtension::ParseFloat("1.5", -1), 1.5f);
  EXPECT_FLOAT_EQ(StringExtension::ParseFloat("1,5", -1), -1.0f);
  EXPECT_EQ(StringExtension::ParseInt("1234", -1), 1234);
  EXPECT_EQ(StringExtension::ParseInt("1.234", -1), -1);
  EXPECT_EQ(StringExtension::FormatDigits(1234567, 2), "1234567");
  EXPECT_EQ(StringExtension::GetShortNumberForm("1500"), "1.5k");
}

TEST(StringExtensionTest, PredicateIndexAndDigits) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  EXPECT_EQ(StringExtension::IndexOf("ab1c2", isDigit), 2);
  EXPECT_EQ(StringExtension::LastIndexOf("ab1c2", isDigit), 4);
  EXPECT_EQ(StringExtension::IndexOf("abc", isDigit), -1);
  EXPECT_EQ(StringExtension::LastIndexOf("", isDigit), -1);
  EXPECT_EQ(StringExtension::FormatDigits(5, 2), "05");
  // The width counts digits only, and the minus sign comes on top.
  EXPECT_EQ(StringExtension::FormatDigits(-3, 2), "-03");
  EXPECT_EQ(StringExtension::FormatDigits(123, 2), "123");
  // This value has no positive counterpart in 64 bits, so simply negating it before formatting
  // would overflow.
  EXPECT_EQ(StringExtension::FormatDigits(INT64_MIN, 2), "-9223372036854775808");
}

TEST(StringExtensionTest, NullOrEmpty) {
  const char* none = nullptr;
  EXPECT_TRUE(StringExtension::IsNullOrEmpty(none));
  EXPECT_TRUE(StringExtension::IsNullOrEmpty(""));
  EXPECT_TRUE(StringExtension::IsNullOrEmpty(std::optional<std::string>()));
  EXPECT_FALSE(StringExtension::IsNullOrEmpty(std::string("x")));
}

}  // namespace
}  // namespace quillmoor::framework
