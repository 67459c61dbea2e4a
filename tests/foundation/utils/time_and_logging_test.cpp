/*
 * Checks how durations turn into short and long text, how the coloured logger decorates a message,
 * and what the performance tester records. The duration tests are tables of seconds and expected
 * text, with rows on both sides of the points where the format changes. The performance tester
 * keeps its lines for the whole process, so its test measures from the count it finds at the
 * start.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/core/date_time.h"
#include "foundation/utils/custom_logger.h"
#include "foundation/utils/performance_tester.h"
#include "foundation/utils/remaining_time_format_helper.h"

namespace quillmoor::foundation {
namespace {

using engine::TimeSpan;

// Up to and including 60 seconds the minute form is used, above that the hour form, and from 86400
// seconds the day form. Smaller units are cut, not rounded: 61 seconds shows as "00h 01m". A
// negative span falls into the minute form and prints without its sign, and days may take more
// than two digits.
TEST(RemainingTimeFormatHelperTest, ShortFormsAtTheirBoundaries) {
  struct Case {
    double seconds;
    const char* pattern;
    const char* text;
  } cases[] = {
      {45, R"(mm\m\ ss\s)", "00m 45s"},    {60, R"(mm\m\ ss\s)", "01m 00s"},
      {61, R"(hh\h\ mm\m)", "00h 01m"},    {5400, R"(hh\h\ mm\m)", "01h 30m"},
      {86399, R"(hh\h\ mm\m)", "23h 59m"}, {86400, R"(dd\d\ hh\h)", "01d 00h"},
      {90000, R"(dd\d\ hh\h)", "01d 01h"}, {0, R"(mm\m\ ss\s)", "00m 00s"},
      {-61, R"(mm\m\ ss\s)", "01m 01s"},   {100 * 86400.0, R"(dd\d\ hh\h)", "100d 00h"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(RemainingTimeFormatHelper::GetAppropriateShortFormat(c.seconds), c.pattern);
    EXPECT_EQ(RemainingTimeFormatHelper::ToDynamicallyShortlyFormattedString(TimeSpan::FromSeconds(c.seconds)), c.text);
  }
  EXPECT_EQ(RemainingTimeFormatHelper::ToDynamicallyShortlyFormattedString(TimeSpan::MaxValue()), "10675199d 02h");
}

// Hours are never folded into days, so 360000 seconds prints as 100 hours. Fractions are cut, and
// a negative span puts the sign on each nonzero part: -61 is minus one minute and minus one
// second.
TEST(RemainingTimeFormatHelperTest, LongForms) {
  struct Case {
    double seconds;
    const char* text;
  } cases[] = {
      {3725, "01 : 02 : 05"}, {360000, "100 : 00 : 00"}, {-61, "00 : -01 : -01"},
      {0, "00 : 00 : 00"},    {59.99, "00 : 00 : 59"},   {-3725, "-01 : -02 : -05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(RemainingTimeFormatHelper::GetAppropriateFormat(c.seconds), c.text);
  }
  EXPECT_EQ(RemainingTimeFormatHelper::ToDynamicallyFormattedString(TimeSpan(1, 2, 5)), "01 : 02 : 05");
  EXPECT_EQ(RemainingTimeFormatHelper::ToDynamicallyFormattedString(TimeSpan::MaxValue()), "256204778 : 48 : 05");
  // Converting a double that does not fit an integer is undefined in C++, so huge input must be
  // limited first. The expected text is 9223372036854775807 seconds, the largest 64-bit value,
  // split into hours, minutes and seconds. NaN reads as zero.
  EXPECT_EQ(RemainingTimeFormatHelper::GetAppropriateFormat(1e300), "2562047788015215 : 30 : 07");
  EXPECT_EQ(RemainingTimeFormatHelper::GetAppropriateFormat(std::nan("")), "00 : 00 : 00");
}

TEST(CustomLoggerTest, ColoredLoggerText) {
  ColoredLogger logger(engine::Color::Red(), "Offers");
  EXPECT_EQ(logger.ColorString(), "#FF0000FF");
  EXPECT_EQ(logger.Decorate("ready"), "<color=#FF0000FF>Offers</color> >>> ready");
  logger.Log("ready");  // silent outside debug builds; must not fail
  logger.LogWarning("ready");
  NullLogger none;
  ICustomLogger& asInterface = none;
  asInterface.Log("nothing");
}

TEST(PerformanceTesterTest, KeepsOneLinePerRunInOrder) {
  // Earlier runs in this process may have left lines, so the new ones are found by offset.
  const std::size_t before = PerformanceTester::Lines().size();
  bool ran = false;
  PerformanceTester::TestAction([&ran] { ran = true; }, "first");
  // A null action is allowed and still gets its line.
  PerformanceTester::TestAction(nullptr, "second");
  EXPECT_TRUE(ran);
  PerformanceTester::PrintLogs();
  // Keep this as a named variable: the match results below point into its strings. Reading it
  // after PrintLogs also shows that printing does not empty the list.
  const auto lines = PerformanceTester::Lines();
  ASSERT_EQ(lines.size(), before + 2);
  const std::regex form(R"(>> Test (\w+) took \d+ms / \d+ ticks)");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(lines[before], match, form));
  EXPECT_EQ(match[1], "first");
  ASSERT_TRUE(std::regex_match(lines[before + 1], match, form));
  EXPECT_EQ(match[1], "second");
}

}  // namespace
}  // namespace quillmoor::foundation
