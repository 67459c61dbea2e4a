/*
 * Checks the clock-style texts made from a TimeSpan by running one table of spans through five
 * formatters, then formats the largest span there is.
 */
#include "framework/extensions/time_span_extension.h"

#include <gtest/gtest.h>

namespace quillmoor::framework {
namespace {

using engine::TimeSpan;

TEST(TimeSpanExtensionTest, ClockTexts) {
  struct Case {
    TimeSpan span;
    // ToHHMMSS, ToHHMM and ToTimerString drop whole days, while ToShortTimeString keeps them as
    // hours. For 26:05:00 the timer text counts 2 * 60 + 5 = 125 minutes.
    const char *hhmmss, *hhmm, *mmss, *timer, *shortTime;
  } cases[] = {
      {TimeSpan(26, 5, 0), "02:05:00", "02:05", "05:00", "125:00", "26:05:00"},
      {TimeSpan(1, 2, 3), "01:02:03", "01:02", "02:03", "62:03", "1:02:03"},
      {TimeSpan(0, 0, 0), "00:00:00", "00:00", "00:00", "00:00", "0:00:00"},
      {TimeSpan(0, 0, -5), "00:00:00", "00:00", "00:00", "00:-05", "0:00:-05"},
      {TimeSpan(0, 0, 0, 0, 500), "00:00:00", "00:00", "00:00", "00:00", "0:00:00"},
      {TimeSpan(3, 0, 0, 1), "00:00:01", "00:00", "00:01", "00:01", "72:00:01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.span.ToString());
    EXPECT_EQ(TimeSpanExtension::ToHHMMSS(c.span), c.hhmmss);
    EXPECT_EQ(TimeSpanExtension::ToHHMM(c.span), c.hhmm);
    EXPECT_EQ(TimeSpanExtension::ToMMSS(c.span), c.mmss);
    EXPECT_EQ(TimeSpanExtension::ToTimerString(c.span), c.timer);
    EXPECT_EQ(TimeSpanExtension::ToShortTimeString(c.span), c.shortTime);
  }
}

// 256204778 hours leave 2 after whole days of 24 are taken out, hence "02" in the second text.
TEST(TimeSpanExtensionTest, LargestSpan) {
  EXPECT_EQ(TimeSpanExtension::ToShortTimeString(TimeSpan::MaxValue()), "256204778:48:05");
  EXPECT_EQ(TimeSpanExtension::ToHHMMSS(TimeSpan::MaxValue()), "02:48:05");
}

}  // namespace
}  // namespace quillmoor::framework
