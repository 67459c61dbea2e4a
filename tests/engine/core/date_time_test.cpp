/*
 * Checks the time span and date types: calendar sums, limits, text forms and the 64-bit binary
 * form. Both types count ticks of 100 ns, and a date also carries a kind: Utc, Local or
 * Unspecified. The fixture replaces the clock and zone with a manual source at noon UTC on 10
 * March 2024, three hours ahead of UTC, so conversions give fixed results. Tests that need neither
 * clock nor zone do without the fixture, and the last one reads the real process zone.
 */
#include "engine/core/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace quillmoor::engine {
namespace {

// This is 2^62, the bit just above the ticks in the binary form. UTC dates have it set and local
// dates have the sign bit set; this value minus one is the mask for the ticks.
constexpr std::int64_t kTicksCeiling = std::int64_t{1} << 62;

// Pins the clock and the local zone for one test.
class DateTimeTest : public ::testing::Test {
 protected:
  // Changes the zone in the middle of a test, to read stored data as if in another place.
  void UseOffset(TimeSpan offset) { source_->SetUtcOffset(offset); }
  std::shared_ptr<ManualDateSource> source_ =
      std::make_shared<ManualDateSource>(DateTime(2024, 3, 10, 12, 0, 0, DateTimeKind::Utc), TimeSpan(3, 0, 0));
  // Must stay below source_: members are built in the order of declaration, and this one needs the
  // finished source.
  ScopedDateSource scope_{source_};
};

TEST(TimeSpanTest, ComponentsAndTotals) {
  // Five arguments run from days to milliseconds. Four stop at seconds, three are hours, minutes
  // and seconds, and a single one is ticks.
  const TimeSpan span(1, 2, 3, 4, 5);
  EXPECT_EQ(span.Days(), 1);
  EXPECT_EQ(span.Hours(), 2);
  EXPECT_EQ(span.Minutes(), 3);
  EXPECT_EQ(span.Seconds(), 4);
  EXPECT_EQ(span.Milliseconds(), 5);
  EXPECT_DOUBLE_EQ(TimeSpan::FromHours(36).TotalDays(), 1.5);
  EXPECT_DOUBLE_EQ(TimeSpan::FromMinutes(90).TotalHours(), 1.5);
  EXPECT_DOUBLE_EQ(TimeSpan::FromSeconds(90).TotalMinutes(), 1.5);
  EXPECT_DOUBLE_EQ(TimeSpan::FromMilliseconds(1500).TotalSeconds(), 1.5);
  // One millisecond is 10,000 ticks, so 15,000 ticks are 1.5 ms.
  EXPECT_DOUBLE_EQ(TimeSpan::FromTicks(15000).TotalMilliseconds(), 1.5);
  // Negative spans carry the sign in every component.
  const TimeSpan negative = -TimeSpan(0, 1, 30, 15);
  EXPECT_EQ(negative.Hours(), -1);
  EXPECT_EQ(negative.Minutes(), -30);
  EXPECT_EQ(negative.Seconds(), -15);
}

TEST(TimeSpanTest, DoubleFactoriesRoundToMilliseconds) {
  // 1.0004 s is 1000.4 ms and rounds to 1000 ms, or 10,000,000 ticks. A half goes away from zero:
  // 1000.5 ms becomes 1001 ms, and the negative value becomes -1001 ms.
  EXPECT_EQ(TimeSpan::FromSeconds(1.0004).Ticks(), 10'000'000);
  EXPECT_EQ(TimeSpan::FromSeconds(1.0005).Ticks(), 10'010'000);
  EXPECT_EQ(TimeSpan::FromSeconds(-1.0005).Ticks(), -10'010'000);
  EXPECT_EQ(TimeSpan::FromDays(1).Ticks(), kTicksPerDay);
  EXPECT_THROW(TimeSpan::FromDays(1e300), std::overflow_error);
  EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::overflow_error);
}

TEST(TimeSpanTest, ArithmeticAndOverflow) {
  EXPECT_EQ(TimeSpan::FromMinutes(1) + TimeSpan::FromSeconds(30), TimeSpan::FromSeconds(90));
  EXPECT_EQ(TimeSpan::FromMinutes(1) - TimeSpan::FromSeconds(90), TimeSpan::FromSeconds(-30));
  EXPECT_LT(TimeSpan::FromSeconds(-1), TimeSpan::Zero());
  EXPECT_EQ(TimeSpan::FromSeconds(-5).Duration(), TimeSpan::FromSeconds(5));
  EXPECT_EQ(TimeSpan::FromSeconds(10) * 1.5, TimeSpan::FromSeconds(15));
  EXPECT_EQ(TimeSpan::FromSeconds(10) / 4.0, TimeSpan::FromMilliseconds(2500));
  EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), std::overflow_error);
  EXPECT_THROW(TimeSpan::MinValue() - TimeSpan(1), std::overflow_error);
  // The lowest 64-bit value has no positive counterpart, so its length cannot be expressed.
  EXPECT_THROW(TimeSpan::MinValue().Duration(), std::overflow_error);
  EXPECT_THROW(TimeSpan::FromSeconds(1) / 0.0, std::overflow_error);
}

TEST(TimeSpanTest, Formatting) {
  EXPECT_EQ(TimeSpan(0, 1, 2, 3).ToString(), "01:02:03");
  // Days and fraction appear only when they are not zero. The fraction has seven digits, one per
  // tick, so 40 ms is written as 0400000.
  EXPECT_EQ(TimeSpan(2, 1, 2, 3, 40).ToString(), "2.01:02:03.0400000");
  EXPECT_EQ((-TimeSpan(0, 0, 5)).ToString(), "-00:00:05");
  EXPECT_EQ(TimeSpan::MaxValue().ToString(), "10675199.02:48:05.4775807");
  const TimeSpan span(1, 2, 3, 4, 50);
  // A backslash makes the next character plain text, doubled here for the C++ literal. The format
  // is thus minutes, "m", a space, seconds, "s".
  EXPECT_EQ(span.ToString("mm\\m\\ ss\\s"), "03m 04s");
  EXPECT_EQ(span.ToString("hh\\h\\ mm\\m"), "02h 03m");
  EXPECT_EQ(span.ToString("dd\\d\\ hh\\h"), "01d 02h");
  EXPECT_EQ(span.ToString("h':'m':'s'.'fff"), "2:3:4.050");
  // F drops trailing zeros: 50 ms is 050 with fff but 05 with FFF.
  EXPECT_EQ(span.ToString("s\\.FFF"), "4.05");
  // Separators in a span format must be escaped or quoted; a bare colon is an error, as is a run
  // of three h.
  EXPECT_THROW(span.ToString("hh:mm"), FormatError);
  EXPECT_THROW(span.ToString("hhh"), FormatError);
}

TEST(DateTimeCalendarTest, FieldsAndLimits) {
  const DateTime date(2024, 2, 29, 13, 45, 30, 250, DateTimeKind::Utc);
  EXPECT_EQ(date.Year(), 2024);
  EXPECT_EQ(date.Month(), 2);
  EXPECT_EQ(date.Day(), 29);
  EXPECT_EQ(date.Hour(), 13);
  EXPECT_EQ(date.Minute(), 45);
  EXPECT_EQ(date.Second(), 30);
  EXPECT_EQ(date.Millisecond(), 250);
  // 31 days of January plus 29 of February.
  EXPECT_EQ(date.DayOfYear(), 60);
  EXPECT_EQ(date.DayOfWeek(), DayOfWeek::Thursday);
  EXPECT_EQ(date.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(date.Date(), DateTime(2024, 2, 29));
  EXPECT_EQ(DateTime().Ticks(), 0);
  EXPECT_EQ(DateTime::MaxValue().Ticks(), DateTime::kMaxTicks);
  EXPECT_EQ(DateTime::MaxValue().Year(), 9999);
  EXPECT_EQ(DateTime::UnixEpoch(), DateTime(1970, 1, 1));
  EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
  EXPECT_THROW(DateTime(DateTime::kMaxTicks + 1), std::out_of_range);
  EXPECT_THROW(DateTime(-1), std::out_of_range);
  // A century year is a leap year only if 400 divides it.
  EXPECT_TRUE(DateTime::IsLeapYear(2000));
  EXPECT_FALSE(DateTime::IsLeapYear(1900));
}

TEST(DateTimeCalendarTest, Arithmetic) {
  const DateTime date(2024, 1, 31, 10, 0, 0, DateTimeKind::Local);
  // The day is cut to the length of the target month: 31 January becomes 29 February in 2024, and
  // two months back it becomes 30 November.
  EXPECT_EQ(date.AddMonths(1), DateTime(2024, 2, 29, 10, 0, 0));
  EXPECT_EQ(date.AddMonths(-2), DateTime(2023, 11, 30, 10, 0, 0));
  // The year is added first, so the month step starts from 31 January 2025 and ends on the 28th.
  EXPECT_EQ(date.AddYears(1).AddMonths(1), DateTime(2025, 2, 28, 10, 0, 0));
  // Equality compares ticks and ignores the kind, as the comparisons above with unspecified dates
  // show. The kind therefore needs a check of its own.
  EXPECT_EQ(date.AddMonths(1).Kind(), DateTimeKind::Local);
  // A day and a half is 36 hours, from 10:00 on 31 January to 22:00 on 1 February.
  EXPECT_EQ(date.AddDays(1.5), DateTime(2024, 2, 1, 22, 0, 0));
  EXPECT_EQ(date.AddHours(-10), DateTime(2024, 1, 31));
  EXPECT_EQ(DateTime(2024, 3, 1) - DateTime(2024, 2, 1), TimeSpan::FromDays(29));
  EXPECT_EQ(DateTime(2024, 3, 1) - TimeSpan::FromDays(1), DateTime(2024, 2, 29));
  EXPECT_THROW(DateTime().AddTicks(-1), std::out_of_range);
  EXPECT_THROW(DateTime::MaxValue().AddSeconds(1), std::out_of_range);
  // The lowest span cannot be negated, so subtracting it must not be done as adding its opposite.
  // The error is the range error of dates, not the overflow error of spans.
  EXPECT_THROW(DateTime().Subtract(TimeSpan::MinValue()), std::out_of_range);
}

TEST_F(DateTimeTest, ClockComesFromTheDateSource) {
  EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 3, 10, 12, 0, 0));
  EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(DateTime::Now(), DateTime(2024, 3, 10, 15, 0, 0));
  EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
  source_->Advance(TimeSpan::FromHours(10));
  // The clock is now at 22:00 UTC, which is 01:00 on the 11th at +3 hours. Today follows the local
  // day.
  EXPECT_EQ(DateTime::Today(), DateTime(2024, 3, 11));
  EXPECT_EQ(DateTime::Today().Kind(), DateTimeKind::Local);
}

TEST_F(DateTimeTest, LocalConversionsUseTheZoneOffset) {
  const DateTime utc(2024, 6, 1, 22, 0, 0, DateTimeKind::Utc);
  const DateTime local = utc.ToLocalTime();
  EXPECT_EQ(local, DateTime(2024, 6, 2, 1, 0, 0));
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  EXPECT_EQ(local.ToUniversalTime(), utc);
  EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
  // Unspecified dates are taken as local by ToUniversalTime and as UTC by ToLocalTime.
  EXPECT_EQ(DateTime(2024, 6, 1, 3, 0, 0).ToUniversalTime(), DateTime(2024, 6, 1));
  EXPECT_EQ(DateTime(2024, 6, 1).ToLocalTime(), DateTime(2024, 6, 1, 3, 0, 0));
  // Conversions clamp at the ends of the range instead of failing.
  EXPECT_EQ(DateTime(0, DateTimeKind::Local).ToUniversalTime().Ticks(), 0);
}

TEST_F(DateTimeTest, BinaryFormOfUnspecifiedAndUtcDates) {
  const DateTime utc(2024, 5, 6, 7, 8, 9, DateTimeKind::Utc);
  EXPECT_EQ(utc.ToBinary(), utc.Ticks() | kTicksCeiling);
  EXPECT_GT(utc.ToBinary(), 0);
  const DateTime plain(2024, 5, 6);
  EXPECT_EQ(plain.ToBinary(), plain.Ticks());
  // The default date and MaxValue are the two ends of the tick range; both must survive the round
  // trip along with their kind.
  for (const DateTime& date : {utc, plain, DateTime(), DateTime::MaxValue()}) {
    const DateTime back = DateTime::FromBinary(date.ToBinary());
    EXPECT_EQ(back.Ticks(), date.Ticks());
    EXPECT_EQ(back.Kind(), date.Kind());
  }
}

TEST_F(DateTimeTest, BinaryFormOfLocalDatesStoresTheUtcInstant) {
  const DateTime local(2024, 5, 6, 10, 0, 0, DateTimeKind::Local);
  const std::int64_t data = local.ToBinary();
  EXPECT_LT(data, 0);
  const std::int64_t utcTicks = DateTime(2024, 5, 6, 7, 0, 0).Ticks();
  // The stored ticks are UTC: 10:00 local at +3 hours is 07:00.
  EXPECT_EQ(data & (kTicksCeiling - 1), utcTicks);
  const DateTime back = DateTime::FromBinary(data);
  EXPECT_EQ(back, local);
  EXPECT_EQ(back.Kind(), DateTimeKind::Local);
  // Read in another zone, the same instant appears in that zone's local time.
  UseOffset(TimeSpan(-5, 0, 0));
  // 07:00 UTC at -5 hours is 02:00.
  EXPECT_EQ(DateTime::FromBinary(data), DateTime(2024, 5, 6, 2, 0, 0));
}

TEST_F(DateTimeTest, BinaryFormOfLocalDatesNearTheStartWraps) {
  // One hour after the start in a +3 zone is two hours before it in UTC: stored with 2^62 added.
  const DateTime local(TimeSpan::FromHours(1).Ticks(), DateTimeKind::Local);
  const std::int64_t data = local.ToBinary();
  // 1 h minus 3 h is -2 h, so the low 62 bits hold 2^62 less two hours of ticks. Reading takes
  // that as -2 h again and adds 3 h, which gives back 1 h.
  EXPECT_EQ(data & (kTicksCeiling - 1), kTicksCeiling - TimeSpan::FromHours(2).Ticks());
  const DateTime back = DateTime::FromBinary(data);
  EXPECT_EQ(back.Ticks(), local.Ticks());
  EXPECT_EQ(back.Kind(), DateTimeKind::Local);
  // Read in a zone behind UTC the result would be negative: one day is added.
  UseOffset(TimeSpan(-1, 0, 0));
  // -2 h with an offset of -1 h is -3 h, and one day more makes 21 h.
  EXPECT_EQ(DateTime::FromBinary(data).Ticks(), TimeSpan::FromHours(21).Ticks());
}

TEST_F(DateTimeTest, BinaryFormRejectsTicksOutOfRange) {
  EXPECT_THROW(DateTime::FromBinary(DateTime::kMaxTicks + 1), std::invalid_argument);
  EXPECT_THROW(DateTime::FromBinary(kTicksCeiling | (DateTime::kMaxTicks + 1)), std::invalid_argument);
  // A local value whose UTC ticks plus the offset leaves the range.
  const auto localMax = static_cast<std::int64_t>(static_cast<std::uint64_t>(DateTime::kMaxTicks) | (1ULL << 63));
  // The ticks alone are in range, but as a UTC instant they get 3 h added, which goes past the
  // last date.
  EXPECT_THROW(DateTime::FromBinary(localMax), std::invalid_argument);
}

TEST_F(DateTimeTest, JsonDateFormWrites) {
  EXPECT_EQ(DateTime(2024, 1, 2, 3, 4, 5, DateTimeKind::Utc).ToJsonText(), "2024-01-02T03:04:05Z");
  // The fraction is left out when it is zero and loses its trailing zeros otherwise: 120 ms is
  // .12, and a single tick needs all seven digits.
  EXPECT_EQ(DateTime(2024, 1, 2, 3, 4, 5, 120).ToJsonText(), "2024-01-02T03:04:05.12");
  EXPECT_EQ(DateTime(2024, 1, 2, 3, 4, 5, DateTimeKind::Local).AddTicks(1).ToJsonText(),
            "2024-01-02T03:04:05.0000001+03:00");
  // Both parts carry the minus sign, since -9 hours with +30 minutes would be -08:30.
  UseOffset(TimeSpan(-9, -30, 0));
  EXPECT_EQ(DateTime(2024, 1, 2, DateTimeKind::Local).ToJsonText(), "2024-01-02T00:00:00-09:30");
  EXPECT_EQ(DateTime().ToJsonText(), "0001-01-01T00:00:00");
}

TEST_F(DateTimeTest, JsonDateFormReadsBackWithItsKind) {
  const DateTime utc = DateTime::ParseJsonText("2024-01-02T03:04:05.1234567Z");
  EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
  // Seven fraction digits are exactly a count of ticks.
  EXPECT_EQ(utc, DateTime(2024, 1, 2, 3, 4, 5).AddTicks(1234567));
  const DateTime plain = DateTime::ParseJsonText("2024-01-02T03:04:05");
  EXPECT_EQ(plain.Kind(), DateTimeKind::Unspecified);
  // An offset gives the same instant as a local date of the current zone (+03:00).
  const DateTime local = DateTime::ParseJsonText("2024-01-02T03:04:05+01:00");
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  // 03:04:05 at +01:00 is 02:04:05 UTC, which is 05:04:05 in the test's zone.
  EXPECT_EQ(local, DateTime(2024, 1, 2, 5, 4, 5));
  for (const DateTime& date : {DateTime(2024, 7, 1, 1, 2, 3, 4, DateTimeKind::Local), DateTime::MaxValue()}) {
    const DateTime back = DateTime::ParseJsonText(date.ToJsonText());
    EXPECT_EQ(back, date);
    EXPECT_EQ(back.Kind(), date.Kind());
  }
  for (const char* bad :
       {"", "2024-01-02", "2024-13-02T00:00:00", "2023-02-29T00:00:00", "2024-01-02T24:00:00", "2024-01-02T03:04:05.",
        "2024-01-02T03:04:05Zx", "2024-01-02 03:04:05", "2024-01-02T03:04:05+1"}) {
    // The Try form reports bad text through an empty result, where ParseJsonText throws
    // FormatError. Text left over after a valid date, as in "Zx", is refused too.
    EXPECT_FALSE(DateTime::TryParseJsonText(bad)) << bad;
  }
  EXPECT_THROW(DateTime::ParseJsonText("nope"), FormatError);
}

TEST_F(DateTimeTest, ParseExactOfTheServerTimeForm) {
  // The three f demand exactly three digits, and the closing Z makes the result UTC.
  const DateTime time = DateTime::ParseExact("2024-05-06T07:08:09.123Z", "yyyy-MM-ddTHH:mm:ss.fffZ");
  EXPECT_EQ(time, DateTime(2024, 5, 6, 7, 8, 9, 123));
  EXPECT_EQ(time.Kind(), DateTimeKind::Utc);
  for (const char* bad : {"2024-05-06T07:08:09.12Z", "2024-05-06T07:08:09.123", "2024-05-06T07:08:09.1234Z",
                          "2024-05-06T07:08:09Z", "2024-02-30T07:08:09.123Z", " 2024-05-06T07:08:09.123Z"}) {
    // In turn these have too few digits, no Z, too many digits, no fraction, a day that does not
    // exist and a leading space. Nothing is trimmed or filled in.
    EXPECT_FALSE(DateTime::TryParseExact(bad, "yyyy-MM-ddTHH:mm:ss.fffZ")) << bad;
  }
  EXPECT_THROW(DateTime::ParseExact("x", "yyyy"), FormatError);
  EXPECT_EQ(DateTime::ParseExact("06/05/2024", "dd/MM/yyyy"), DateTime(2024, 5, 6));
}

TEST_F(DateTimeTest, CustomFormatting) {
  const DateTime date(2024, 5, 6, 17, 8, 9, 50, DateTimeKind::Utc);
  EXPECT_EQ(date.ToString("yyyy-MM-ddTHH:mm:ss.fffZ"), "2024-05-06T17:08:09.050Z");
  // Single letters print without a leading zero, and h counts twelve hours, so 17:08 becomes 5:08
  // PM.
  EXPECT_EQ(date.ToString("dddd d MMMM yy, h:mm tt"), "Monday 6 May 24, 5:08 PM");
  EXPECT_EQ(date.ToString("HH:mm:ss.FFF K"), "17:08:09.05 Z");
  // With a zero fraction FFF prints nothing and takes the dot before it away as well.
  EXPECT_EQ(date.Date().ToString("HH:mm:ss.FFF"), "00:00:00");
  EXPECT_EQ(date.ToString("'at' HH\\h"), "at 17h");
}

TEST(SystemDateSourceTest, ReadsTheProcessZone) {
  const char* previous = std::getenv("TZ");
  // Copied at once, because the setenv call below may invalidate the pointer that getenv returned.
  const std::string saved = previous ? previous : "";
  ::setenv("TZ", "XST-5", 1);  // a fixed zone five hours east of UTC, no tz database needed
  ::tzset();
  SystemDateSource source;
  EXPECT_EQ(source.GetUtcOffsetAtUtc(DateTime(2024, 1, 1).Ticks()), TimeSpan(5, 0, 0));
  EXPECT_EQ(source.GetUtcOffsetAtLocal(DateTime(2024, 1, 1).Ticks()), TimeSpan(5, 0, 0));
  // No manual source is pinned here, so the time is the real one and just a rough bound can be
  // checked.
  const DateTime now = DateTime::UtcNow();
  EXPECT_GT(now.Year(), 2000);
  // The zone belongs to the whole process, so it is put back for the tests that follow. If the
  // variable did not exist before, it is removed again rather than set to an empty text.
  if (previous) {
    ::setenv("TZ", saved.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

}  // namespace
}  // namespace quillmoor::engine
