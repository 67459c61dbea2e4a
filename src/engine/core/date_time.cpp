/*
 * Implements dates and durations as 64-bit tick counts, a date's count starting at 1 January of
 * year 1 and carrying a kind (UTC, local or unspecified). Calendar fields are not stored: they are
 * worked out from the ticks on request, and dates are built by the reverse calculation. Both text
 * parsers collect fields first and leave range checks and zone conversion to one builder. The
 * current time and the zone offsets come from a single process-wide date source behind a mutex,
 * which can be swapped, also for the length of a scope. Conversions between UTC and local time
 * saturate at the ends of the range, while arithmetic throws.
 */
#include "engine/core/date_time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

namespace quillmoor::engine {
namespace {

// Ticks from 1 January of year 1 to 1 January 1970, which is 719,162 days.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// One more than the whole milliseconds in the full range, because RoundedMilliseconds refuses the
// limit itself. AddTicks does the exact range check afterwards.
constexpr std::int64_t kMaxMilliseconds = DateTime::kMaxTicks / kTicksPerMillisecond + 1;
// Layout of the binary form: the low 62 bits hold ticks and the top two the kind. A set top bit
// means local time, whatever the bit below it. These values are part of stored data.
constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFULL;
constexpr std::uint64_t kLocalMask = 0x8000'0000'0000'0000ULL;
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000LL;
constexpr int kKindShift = 62;

// Days before each month, so days[m] - days[m - 1] is the length of month m. The 13th entry makes
// that work for December.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
// Lengths of whole leap cycles. A 100-year block has 24 leap days, since its last year normally is
// not a leap year; the 400-year block gets one extra: 4 * 36524 + 1 = 146097.
constexpr int kDaysPer400Years = 146097;
constexpr int kDaysPer100Years = 36524;
constexpr int kDaysPer4Years = 1461;

constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

bool ValidTicks(std::int64_t ticks) { return ticks >= DateTime::kMinTicks && ticks <= DateTime::kMaxTicks; }

// Returns its argument so that it can guard a member initialiser: a DateTime built from raw ticks
// never exists with a count out of range.
std::int64_t CheckedTicks(std::int64_t ticks) {
  if (!ValidTicks(ticks)) throw std::out_of_range("Ticks must be between DateTime.MinValue and DateTime.MaxValue.");
  return ticks;
}

std::int64_t DateToTicks(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) {
    throw std::out_of_range("Year, Month, and Day parameters describe an un-representable DateTime.");
  }
  // The year is already checked here, so IsLeapYear cannot throw its own, different message.
  const int* days = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  if (day < 1 || day > days[month] - days[month - 1]) {
    throw std::out_of_range("Year, Month, and Day parameters describe an un-representable DateTime.");
  }
  const std::int64_t y = year - 1;
  // Whole years before this one, with their leap days, then the days within the year. For 1 March
  // 2024: 2023 * 365 + 505 - 20 + 5 = 738885, plus 60 + 1 - 1 gives day 738945, counted from 0.
  const std::int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
  return n * kTicksPerDay;
}

std::int64_t TimeToTicks(int hour, int minute, int second) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    throw std::out_of_range("Hour, Minute, and Second parameters describe an un-representable DateTime.");
  }
  return (static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second) * kTicksPerSecond;
}

struct Civil {
  int year;
  int month;
  int day;
  int dayOfYear;
};

// Splits the day number into 400-, 100-, 4- and 1-year blocks, largest first, because each
// remainder is the input of the next step. Expects ticks in the valid range, which DateTime
// guarantees for its own.
Civil CivilFromTicks(std::int64_t ticks) {
  int n = static_cast<int>(ticks / kTicksPerDay);
  const int y400 = n / kDaysPer400Years;
  n -= y400 * kDaysPer400Years;
  int y100 = n / kDaysPer100Years;
  // The last day of a 400-year cycle divides into a fifth century that does not exist. 31 December
  // 2000 has n = 146096 here, and 146096 / 36524 = 4, so it is put back into the fourth.
  if (y100 == 4) y100 = 3;
  n -= y100 * kDaysPer100Years;
  const int y4 = n / kDaysPer4Years;
  n -= y4 * kDaysPer4Years;
  int y1 = n / 365;
  // The same correction for day 366 of a leap year: in a 4-year block n is then 1460, and 1460 /
  // 365 = 4. With 3 the remainder is 365, giving dayOfYear 366.
  if (y1 == 4) y1 = 3;
  n -= y1 * 365;
  Civil civil{};
  civil.year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
  civil.dayOfYear = n + 1;
  // The fourth year of a block is a leap year, except in the last block of a century (y4 is 24),
  // where only the fourth century has one. So 1900 is not a leap year and 2000 is.
  const bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
  const int* days = leap ? kDaysToMonth366 : kDaysToMonth365;
  // Dividing by 32 gives a first guess that is never too late, as no month is longer than 31 days;
  // the loop then moves up. In a common year n = 59 starts at month 2, and 59 >= days[2] moves it
  // to 1 March.
  int m = (n >> 5) + 1;
  while (n >= days[m]) ++m;
  civil.month = m;
  civil.day = n - days[m - 1] + 1;
  return civil;
}

// Rounds value * scale milliseconds to whole milliseconds (halves away from zero), as the
// platform's double-taking time operations do.
std::int64_t RoundedMilliseconds(double value, double scale, std::int64_t limit, bool throwOverflow) {
  // The cast below cuts towards zero, so half a unit is added in the direction of the sign: 2.5
  // becomes 3 and -2.5 becomes -3.
  const double millis = value * scale + (value >= 0 ? 0.5 : -0.5);
  // Must come before the cast, since converting NaN or a double too large for int64 is undefined.
  // The flag picks the exception type: durations report overflow, date arithmetic an out-of-range
  // value.
  if (std::isnan(millis) || millis <= -static_cast<double>(limit) || millis >= static_cast<double>(limit)) {
    if (throwOverflow) throw std::overflow_error("TimeSpan overflowed because the duration is too long.");
    throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
  }
  return static_cast<std::int64_t>(millis);
}

TimeSpan SpanFromDouble(double value, double scale) {
  // With this limit the multiplication back to ticks cannot overflow. Parts below a millisecond
  // are rounded away, so 0.0004 seconds gives a zero span.
  constexpr std::int64_t kLimit = INT64_MAX / kTicksPerMillisecond;
  return TimeSpan(RoundedMilliseconds(value, scale, kLimit, true) * kTicksPerMillisecond);
}

// For clock readings and zone shifts, where a time near either end of the range should stick to
// that end instead of throwing.
std::int64_t ClampTicks(std::int64_t ticks) { return std::clamp(ticks, DateTime::kMinTicks, DateTime::kMaxTicks); }

// Local statics are created on first use, under the language's own locking, so dates also work
// during the initialisation of other globals.
std::mutex& SourceMutex() {
  static std::mutex mutex;
  return mutex;
}

// The reference is to the shared slot itself: hold SourceMutex as long as it is used.
std::shared_ptr<DateSource>& SourceSlot() {
  static std::shared_ptr<DateSource> source = std::make_shared<SystemDateSource>();
  return source;
}

// Width is a minimum: a longer number is written whole. Callers pass magnitudes, because a minus
// sign would count as a digit.
void AppendPadded(std::string& out, std::int64_t value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
  out += digits;
}

// Fraction of a second as `count` digits (1..7), truncated.
std::string FractionDigits(std::int64_t fractionTicks, int count) {
  std::string digits;
  // Padded to all seven digits before cutting, or leading zeros would be lost: 50,000 ticks is
  // "0050000", and three digits of it are "005".
  AppendPadded(digits, fractionTicks, 7);
  return digits.substr(0, count);
}

// At least 1 for a position inside the format, which is what keeps the format loops moving.
int RepeatCount(std::string_view format, std::size_t pos) {
  std::size_t end = pos;
  while (end < format.size() && format[end] == format[pos]) ++end;
  return static_cast<int>(end - pos);
}

// Copies a quoted literal or an escaped character to `out`; returns the characters consumed.
std::size_t ReadLiteral(std::string_view format, std::size_t pos, std::string& out) {
  const char c = format[pos];
  if (c == '\\') {
    if (pos + 1 >= format.size()) throw FormatError("Input string was not in a correct format.");
    out += format[pos + 1];
    return 2;
  }
  // Looks for the same quote character that opened the literal, so the other kind may stand
  // inside. A backslash between quotes is an ordinary character.
  const std::size_t close = format.find(c, pos + 1);
  if (close == std::string_view::npos) throw FormatError("Cannot find a matching quote character.");
  out.append(format.substr(pos + 1, close - pos - 1));
  // Counts both quotes: 'at' appends two characters and consumes four.
  return close - pos + 1;
}

std::string OffsetText(TimeSpan offset) {
  std::string text;
  // Seconds of an offset are dropped. The sign is taken after that, so anything shorter than a
  // minute prints as "+00:00", and minus 90 minutes as "-01:30".
  std::int64_t minutes = offset.Ticks() / kTicksPerMinute;
  text += minutes < 0 ? '-' : '+';
  minutes = minutes < 0 ? -minutes : minutes;
  AppendPadded(text, minutes / 60, 2);
  text += ':';
  AppendPadded(text, minutes % 60, 2);
  return text;
}

std::string JsonSuffix(const DateTime& value) {
  switch (value.Kind()) {
    case DateTimeKind::Utc: return "Z";
    case DateTimeKind::Local: return OffsetText(value.LocalUtcOffset());
    case DateTimeKind::Unspecified: break;
  }
  return {};
}

// A forward-only cursor over text it does not own, so the text must outlive it. A failed read may
// leave the cursor part of the way through a field; there is no way back, and the parsers give up
// on the whole text then.
class TextReader {
 public:
  explicit TextReader(std::string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  bool Accept(char c) {
    // Peek gives '\0' at the end, so without the AtEnd test Accept('\0') would succeed there and
    // step past the text.
    if (Peek() != c || AtEnd()) return false;
    ++pos_;
    return true;
  }
  // Exactly `count` digits.
  bool Digits(int count, int& value) {
    value = 0;
    for (int i = 0; i < count; ++i) {
      if (AtEnd() || text_[pos_] < '0' || text_[pos_] > '9') return false;
      value = value * 10 + (text_[pos_++] - '0');
    }
    return true;
  }
  // Between `min` and `max` digits.
  bool DigitsBetween(int min, int max, int& value, int& read) {
    value = 0;
    read = 0;
    // Takes as many digits as it may: a one-letter month field reading "112" takes 11 and leaves
    // the 2.
    while (read < max && !AtEnd() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      value = value * 10 + (text_[pos_++] - '0');
      ++read;
    }
    return read >= min;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// Reads "+hh:mm", "+hhmm" or "+hh" (sign already peeked); returns the offset.
bool ReadOffset(TextReader& reader, TimeSpan& offset) {
  const bool negative = reader.Peek() == '-';
  if (!reader.Accept('+') && !reader.Accept('-')) return false;
  int hours = 0;
  int minutes = 0;
  if (!reader.Digits(2, hours)) return false;
  // After a colon the minutes are required. Without one they may be missing only if the text ends
  // here, so the "+hh" form must be the last thing in the text.
  if (reader.Accept(':')) {
    if (!reader.Digits(2, minutes)) return false;
  } else if (!reader.AtEnd()) {
    if (!reader.Digits(2, minutes)) return false;
  }
  if (hours > 14 || minutes > 59) return false;
  const std::int64_t ticks = hours * kTicksPerHour + minutes * kTicksPerMinute;
  offset = TimeSpan(negative ? -ticks : ticks);
  return true;
}

// Fields the text does not give keep these defaults: "08:30" read as "HH:mm" is 08:30 on 1 January
// of year 1, with an unspecified kind.
struct ParsedFields {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  std::int64_t fraction = 0;
  enum class Zone { None, Utc, Offset } zone = Zone::None;
  TimeSpan offset;
};

// Tests the ranges itself and returns nullopt, because DateToTicks and TimeToTicks throw and the
// Try methods report bad values without an exception. Negative fields need no test, as the reader
// only yields digits.
std::optional<DateTime> BuildDate(const ParsedFields& f) {
  if (f.year < 1 || f.year > 9999 || f.month < 1 || f.month > 12) return std::nullopt;
  // Needs the year and month check above, since DaysInMonth throws for values outside the
  // calendar.
  if (f.day < 1 || f.day > DateTime::DaysInMonth(f.year, f.month)) return std::nullopt;
  if (f.hour > 23 || f.minute > 59 || f.second > 59) return std::nullopt;
  const std::int64_t ticks = DateToTicks(f.year, f.month, f.day) + TimeToTicks(f.hour, f.minute, f.second) + f.fraction;
  switch (f.zone) {
    case ParsedFields::Zone::None: return DateTime(ticks, DateTimeKind::Unspecified);
    case ParsedFields::Zone::Utc: return DateTime(ticks, DateTimeKind::Utc);
    case ParsedFields::Zone::Offset: {
      // An offset says how far local time is ahead of UTC, so it is subtracted: 01:00+02:00 on 1
      // January is 23:00 UTC on 31 December. The result is then shown in the date source's zone,
      // not in the offset that was read. Near the ends of the range the UTC time may not exist,
      // which fails the parse.
      const std::int64_t utc = ticks - f.offset.Ticks();
      if (!ValidTicks(utc)) return std::nullopt;
      return DateTime(utc, DateTimeKind::Utc).ToLocalTime();
    }
  }
  return std::nullopt;
}

// Up to seven fraction digits as ticks; further digits are read and dropped.
bool ReadFraction(TextReader& reader, int minDigits, int maxDigits, std::int64_t& ticks) {
  ticks = 0;
  int read = 0;
  while (read < maxDigits && reader.Peek() >= '0' && reader.Peek() <= '9' && !reader.AtEnd()) {
    int digit = 0;
    reader.Digits(1, digit);
    // Later digits are cut, not rounded, which also keeps a long fraction from overflowing the
    // count.
    if (read < 7) ticks = ticks * 10 + digit;
    ++read;
  }
  if (read < minDigits) return false;
  // Scales a short fraction up to ticks: "25" gives 25, then five more zeros, 2,500,000 ticks or a
  // quarter of a second.
  for (int i = read; i < 7; ++i) ticks *= 10;
  return true;
}

}  // namespace

// ---- TimeSpan ----

TimeSpan::TimeSpan(int hours, int minutes, int seconds) {
  // Parts are widened before multiplying and need not be in clock range: 90 minutes gives 1:30:00,
  // and negative parts are subtracted.
  const std::int64_t total =
      static_cast<std::int64_t>(hours) * 3600 + static_cast<std::int64_t>(minutes) * 60 + seconds;
  // Compares with the divided limits, so the multiplication after it cannot overflow.
  if (total > INT64_MAX / kTicksPerSecond || total < INT64_MIN / kTicksPerSecond) {
    throw std::out_of_range("TimeSpan overflowed because the duration is too long.");
  }
  ticks_ = total * kTicksPerSecond;
}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
  const std::int64_t total = (static_cast<std::int64_t>(days) * 86400 + static_cast<std::int64_t>(hours) * 3600 +
                              static_cast<std::int64_t>(minutes) * 60 + seconds) *
                                 1000 +
                             milliseconds;
  if (total > INT64_MAX / kTicksPerMillisecond || total < INT64_MIN / kTicksPerMillisecond) {
    throw std::out_of_range("TimeSpan overflowed because the duration is too long.");
  }
  ticks_ = total * kTicksPerMillisecond;
}

TimeSpan TimeSpan::FromDays(double days) { return SpanFromDouble(days, 86'400'000.0); }
TimeSpan TimeSpan::FromHours(double hours) { return SpanFromDouble(hours, 3'600'000.0); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return SpanFromDouble(minutes, 60'000.0); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return SpanFromDouble(seconds, 1000.0); }
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) { return SpanFromDouble(milliseconds, 1.0); }

TimeSpan TimeSpan::Duration() const {
  // The smallest 64-bit value has no positive counterpart, so negating it would overflow; Negate
  // refuses it for the same reason.
  if (ticks_ == INT64_MIN) throw std::overflow_error("The duration cannot be returned for TimeSpan.MinValue.");
  return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

TimeSpan TimeSpan::Negate() const {
  if (ticks_ == INT64_MIN)
    throw std::overflow_error("Negating the minimum value of a twos complement number is invalid.");
  return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
  std::int64_t result = 0;
  // The builtin reports overflow, where a plain signed addition would be undefined.
  if (__builtin_add_overflow(ticks_, other.ticks_, &result)) {
    throw std::overflow_error("TimeSpan overflowed because the duration is too long.");
  }
  return TimeSpan(result);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
  std::int64_t result = 0;
  if (__builtin_sub_overflow(ticks_, other.ticks_, &result)) {
    throw std::overflow_error("TimeSpan overflowed because the duration is too long.");
  }
  return TimeSpan(result);
}

TimeSpan TimeSpan::operator*(double factor) const {
  // Goes through double, so counts beyond 2^53 ticks may lose their last digits. Halves of a tick
  // round away from zero.
  const double ticks = std::round(static_cast<double>(ticks_) * factor);
  // 2^63 as a double; anything at or above it does not fit.
  if (std::isnan(ticks) || ticks >= 9223372036854775808.0 || ticks < -9223372036854775808.0) {
    throw std::overflow_error("TimeSpan overflowed because the duration is too long.");
  }
  return TimeSpan(static_cast<std::int64_t>(ticks));
}

TimeSpan TimeSpan::operator/(double divisor) const {
  if (divisor == 0 || std::isnan(divisor)) throw std::overflow_error("TimeSpan does not accept a divisor of zero.");
  // Multiplies by the reciprocal, so rounding and the overflow check are those of operator*.
  return *this * (1.0 / divisor);
}

// Writes [-][days.]hh:mm:ss[.fffffff]. Days appear only when not zero, and a fraction has all
// seven digits: minus 26 hours and half a second is "-1.02:00:00.5000000".
std::string TimeSpan::ToString() const {
  std::string text;
  std::int64_t ticks = ticks_;
  // Negated as unsigned, so that even the smallest span has a correct magnitude.
  std::uint64_t magnitude = ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
  if (ticks < 0) text += '-';
  const std::uint64_t days = magnitude / kTicksPerDay;
  const std::uint64_t rest = magnitude % kTicksPerDay;
  if (days != 0) text += std::to_string(days) + ".";
  AppendPadded(text, static_cast<std::int64_t>(rest / kTicksPerHour), 2);
  text += ':';
  AppendPadded(text, static_cast<std::int64_t>(rest / kTicksPerMinute % 60), 2);
  text += ':';
  AppendPadded(text, static_cast<std::int64_t>(rest / kTicksPerSecond % 60), 2);
  const std::uint64_t fraction = rest % kTicksPerSecond;
  if (fraction != 0) {
    text += '.';
    AppendPadded(text, static_cast<std::int64_t>(fraction), 7);
  }
  return text;
}

// Formats the magnitude only: a negative span prints without a sign, which the caller must add.
// Hours are those left after whole days, and separators must be quoted or escaped, since unknown
// characters throw. A span of 26 hours with d\.hh gives "1.02".
std::string TimeSpan::ToString(std::string_view format) const {
  const std::uint64_t magnitude =
      ticks_ < 0 ? 0 - static_cast<std::uint64_t>(ticks_) : static_cast<std::uint64_t>(ticks_);
  const auto days = static_cast<std::int64_t>(magnitude / kTicksPerDay);
  const auto rest = static_cast<std::int64_t>(magnitude % kTicksPerDay);
  std::string out;
  std::size_t pos = 0;
  while (pos < format.size()) {
    const char c = format[pos];
    const int count = RepeatCount(format, pos);
    switch (c) {
      case 'd':
        if (count > 8) throw FormatError("Input string was not in a correct format.");
        AppendPadded(out, days, count);
        pos += count;
        break;
      case 'h':
      case 'm':
      case 's': {
        if (count > 2) throw FormatError("Input string was not in a correct format.");
        const std::int64_t value = c == 'h'   ? rest / kTicksPerHour
                                   : c == 'm' ? rest / kTicksPerMinute % 60
                                              : rest / kTicksPerSecond % 60;
        AppendPadded(out, value, count);
        pos += count;
        break;
      }
      case 'f':
      case 'F': {
        if (count > 7) throw FormatError("Input string was not in a correct format.");
        std::string digits = FractionDigits(rest % kTicksPerSecond, count);
        // Capital F drops trailing zeros and may leave nothing; a separator written before it
        // stays, unlike in DateTime::ToString.
        if (c == 'F') {
          while (!digits.empty() && digits.back() == '0') digits.pop_back();
        }
        out += digits;
        pos += count;
        break;
      }
      case '\\':
      case '\'':
      case '"': pos += ReadLiteral(format, pos, out); break;
      default: throw FormatError("Input string was not in a correct format.");
    }
  }
  return out;
}

// ---- DateTime ----

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(CheckedTicks(ticks)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, kind) {
  if (millisecond < 0 || millisecond > 999) throw std::out_of_range("Millisecond must be between 0 and 999.");
  // At most 999 milliseconds are added to a whole second, so the date stays in the same second and
  // in range.
  ticks_ += millisecond * kTicksPerMillisecond;
}

DateTime DateTime::UtcNow() { return DateTime(ClampTicks(GetDateSource()->GetUtcNowTicks()), DateTimeKind::Utc); }

// Built on UtcNow, so a replaced date source controls the local clock too.
DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::Today() { return Now().Date(); }

bool DateTime::IsLeapYear(int year) {
  if (year < 1 || year > 9999) throw std::out_of_range("Year must be between 1 and 9999.");
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
  if (month < 1 || month > 12) throw std::out_of_range("Month must be between one and twelve.");
  const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  return days[month] - days[month - 1];
}

// Each of these accessors repeats the full conversion; code that needs several fields, such as
// ToString, calls CivilFromTicks once.
int DateTime::Year() const { return CivilFromTicks(ticks_).year; }
int DateTime::Month() const { return CivilFromTicks(ticks_).month; }
int DateTime::Day() const { return CivilFromTicks(ticks_).day; }
int DateTime::DayOfYear() const { return CivilFromTicks(ticks_).dayOfYear; }

DateTime DateTime::AddTicks(std::int64_t ticks) const {
  std::int64_t result = 0;
  // The overflow test must come first, as a wrapped sum could land inside the valid range.
  if (__builtin_add_overflow(ticks_, ticks, &result) || !ValidTicks(result)) {
    throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
  }
  return DateTime(result, kind_);
}

DateTime DateTime::AddMilliseconds(double milliseconds) const {
  return AddTicks(RoundedMilliseconds(milliseconds, 1.0, kMaxMilliseconds, false) * kTicksPerMillisecond);
}
DateTime DateTime::AddSeconds(double seconds) const {
  return AddTicks(RoundedMilliseconds(seconds, 1000.0, kMaxMilliseconds, false) * kTicksPerMillisecond);
}
DateTime DateTime::AddMinutes(double minutes) const {
  return AddTicks(RoundedMilliseconds(minutes, 60'000.0, kMaxMilliseconds, false) * kTicksPerMillisecond);
}
DateTime DateTime::AddHours(double hours) const {
  return AddTicks(RoundedMilliseconds(hours, 3'600'000.0, kMaxMilliseconds, false) * kTicksPerMillisecond);
}
DateTime DateTime::AddDays(double days) const {
  // A day here is a fixed 24 hours of ticks: a change of the zone's offset in between is not taken
  // into account.
  return AddTicks(RoundedMilliseconds(days, 86'400'000.0, kMaxMilliseconds, false) * kTicksPerMillisecond);
}

DateTime DateTime::AddMonths(int months) const {
  // Wider than the whole calendar, so no valid result is lost, and it keeps the month sum below
  // far from int overflow.
  if (months < -120000 || months > 120000) throw std::out_of_range("Months value must be between +/-120000.");
  const Civil civil = CivilFromTicks(ticks_);
  int y = civil.year;
  int m = civil.month;
  // Counts months from 0 starting at January of the date's own year, so division by 12 gives the
  // years to move.
  const int i = m - 1 + months;
  if (i >= 0) {
    m = i % 12 + 1;
    y += i / 12;
  } else {
    // Division cuts towards zero, so negative counts need their own formulas. One month before
    // January gives i = -1: month 12 + 0 = 12, and (-1 - 11) / 12 = -1 year. With i = -12: month
    // 12 - 11 = 1, and -23 / 12 = -1 year.
    m = 12 + (i + 1) % 12;
    y += (i - 11) / 12;
  }
  if (y < 1 || y > 9999) {
    throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
  }
  // A day the target month lacks becomes its last one: 31 January 2024 plus one month is 29
  // February. Going back a month then gives 29 January, so the steps do not undo each other.
  const int d = std::min(civil.day, DaysInMonth(y, m));
  return DateTime(DateToTicks(y, m, d) + ticks_ % kTicksPerDay, kind_);
}

DateTime DateTime::AddYears(int years) const {
  if (years < -10000 || years > 10000) throw std::out_of_range("Years value must be between +/-10000.");
  // The bound above fits the one in AddMonths exactly. 29 February 2024 plus one year becomes 28
  // February 2025.
  return AddMonths(years * 12);
}

DateTime DateTime::Subtract(TimeSpan span) const {
  std::int64_t result = 0;
  // Subtracts directly instead of adding the negated span, so the smallest TimeSpan needs no
  // special case.
  if (__builtin_sub_overflow(ticks_, span.Ticks(), &result) || !ValidTicks(result)) {
    throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
  }
  return DateTime(result, kind_);
}

TimeSpan DateTime::LocalUtcOffset() const {
  const auto source = GetDateSource();
  // An unspecified time is treated as local here.
  return kind_ == DateTimeKind::Utc ? source->GetUtcOffsetAtUtc(ticks_) : source->GetUtcOffsetAtLocal(ticks_);
}

DateTime DateTime::ToUniversalTime() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  // Unspecified ticks are read as local time here but as UTC in ToLocalTime, so calling one and
  // then the other on such a value may shift it.
  const TimeSpan offset = GetDateSource()->GetUtcOffsetAtLocal(ticks_);
  return DateTime(ClampTicks(ticks_ - offset.Ticks()), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
  if (kind_ == DateTimeKind::Local) return *this;
  const TimeSpan offset = GetDateSource()->GetUtcOffsetAtUtc(ticks_);
  return DateTime(ClampTicks(ticks_ + offset.Ticks()), DateTimeKind::Local);
}

std::int64_t DateTime::ToBinary() const {
  if (kind_ == DateTimeKind::Local) {
    // Local times are stored as their UTC instant, so a value read back in another zone means the
    // same moment.
    std::int64_t utc = ticks_ - GetDateSource()->GetUtcOffsetAtLocal(ticks_).Ticks();
    // Midnight on the first day at +02:00 is two hours before tick 0. Adding 2^62 moves such
    // values to the top of the 62-bit field, where no real date lies, and FromBinary moves them
    // back.
    if (utc < 0) utc += kTicksCeiling;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(utc) | kLocalMask);
  }
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks_) |
                                   (static_cast<std::uint64_t>(kind_) << kKindShift));
}

DateTime DateTime::FromBinary(std::int64_t data) {
  const auto bits = static_cast<std::uint64_t>(data);
  if ((bits & kLocalMask) != 0) {
    auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    // Negative UTC ticks were stored in the top of the range.
    if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
    const auto source = GetDateSource();
    std::int64_t offset = 0;
    // Outside the calendar there is no UTC time to ask about, so the offset at the nearest end is
    // used.
    if (ticks < kMinTicks) {
      offset = source->GetUtcOffsetAtLocal(kMinTicks).Ticks();
    } else if (ticks > kMaxTicks) {
      offset = source->GetUtcOffsetAtLocal(kMaxTicks).Ticks();
    } else {
      offset = source->GetUtcOffsetAtUtc(ticks).Ticks();
    }
    ticks += offset;
    // A stored time from a zone ahead of this one can still fall before the first day. A day is
    // added, which keeps the time of day: minus two hours at offset 0 becomes 22:00.
    if (ticks < 0) ticks += kTicksPerDay;
    if (!ValidTicks(ticks)) throw std::invalid_argument("Decoded string is not a valid DateTime binary form.");
    return DateTime(ticks, DateTimeKind::Local);
  }
  const auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
  if (!ValidTicks(ticks)) throw std::invalid_argument("Decoded string is not a valid DateTime binary form.");
  // The top bit is clear on this path, so the shift leaves 0 or 1. The numbers of the DateTimeKind
  // enumerators are therefore part of the stored form.
  return DateTime(ticks, static_cast<DateTimeKind>(bits >> kKindShift));
}

std::string DateTime::ToJsonText() const {
  std::string text = ToString("yyyy-MM-ddTHH:mm:ss");
  const std::int64_t fraction = ticks_ % kTicksPerSecond;
  if (fraction != 0) {
    // The fraction is not zero, so the trimming loop meets another digit before the string runs
    // out: 1,500,000 ticks is written as ".15".
    std::string digits = FractionDigits(fraction, 7);
    while (digits.back() == '0') digits.pop_back();
    text += '.';
    text += digits;
  }
  return text + JsonSuffix(*this);
}

// Accepts one fixed layout: date, 'T' and time with seconds are required, fraction and zone are
// optional. Without a zone the kind is unspecified, which matches what ToJsonText leaves out.
std::optional<DateTime> DateTime::TryParseJsonText(std::string_view text) {
  TextReader reader(text);
  ParsedFields f;
  if (!reader.Digits(4, f.year) || !reader.Accept('-') || !reader.Digits(2, f.month) || !reader.Accept('-') ||
      !reader.Digits(2, f.day) || !reader.Accept('T') || !reader.Digits(2, f.hour) || !reader.Accept(':') ||
      !reader.Digits(2, f.minute) || !reader.Accept(':') || !reader.Digits(2, f.second)) {
    return std::nullopt;
  }
  // A point needs at least one digit after it. Up to 64 are accepted, though only seven count.
  if (reader.Accept('.') && !ReadFraction(reader, 1, 64, f.fraction)) return std::nullopt;
  if (reader.Accept('Z')) {
    f.zone = ParsedFields::Zone::Utc;
  } else if (reader.Peek() == '+' || reader.Peek() == '-') {
    if (!ReadOffset(reader, f.offset)) return std::nullopt;
    f.zone = ParsedFields::Zone::Offset;
  }
  if (!reader.AtEnd()) return std::nullopt;
  return BuildDate(f);
}

DateTime DateTime::ParseJsonText(std::string_view text) {
  if (auto value = TryParseJsonText(text)) return *value;
  throw FormatError("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
}

// Runs of one letter form a token, and characters without a meaning here are copied, so ':' and
// 'T' need no quotes, unlike in TimeSpan::ToString. Month and day names are English whatever the
// system locale.
std::string DateTime::ToString(std::string_view format) const {
  const Civil civil = CivilFromTicks(ticks_);
  std::string out;
  std::size_t pos = 0;
  while (pos < format.size()) {
    const char c = format[pos];
    const int count = RepeatCount(format, pos);
    switch (c) {
      // One or two letters give the year within its century, so 2005 is "5" or "05"; longer runs
      // give the full year padded to that width.
      case 'y': AppendPadded(out, count <= 2 ? civil.year % 100 : civil.year, count); break;
      case 'M':
        if (count <= 2) {
          AppendPadded(out, civil.month, count);
        } else {
          const std::string name = kMonthNames[civil.month - 1];
          out += count == 3 ? name.substr(0, 3) : name;
        }
        break;
      case 'd':
        if (count <= 2) {
          AppendPadded(out, civil.day, count);
        } else {
          const std::string name = kDayNames[static_cast<int>(DayOfWeek())];
          out += count == 3 ? name.substr(0, 3) : name;
        }
        break;
      case 'H': AppendPadded(out, Hour(), std::min(count, 2)); break;
      // On the 12-hour clock both midnight and noon are 12.
      case 'h': AppendPadded(out, Hour() % 12 == 0 ? 12 : Hour() % 12, std::min(count, 2)); break;
      case 'm': AppendPadded(out, Minute(), std::min(count, 2)); break;
      case 's': AppendPadded(out, Second(), std::min(count, 2)); break;
      case 't': out += count == 1 ? (Hour() < 12 ? "A" : "P") : (Hour() < 12 ? "AM" : "PM"); break;
      case 'f':
      case 'F': {
        if (count > 7) throw FormatError("Input string was not in a correct format.");
        std::string digits = FractionDigits(ticks_ % kTicksPerSecond, count);
        if (c == 'F') {
          while (!digits.empty() && digits.back() == '0') digits.pop_back();
          // An empty fraction takes the point before it away as well: "ss.FFF" on a whole second
          // prints only the seconds.
          if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
        }
        out += digits;
        break;
      }
      case 'K': out += JsonSuffix(*this); break;
      case '\\':
      case '\'':
      // ReadLiteral has already counted what it consumed, so the loop continues past the common
      // step at the bottom.
      case '"': pos += ReadLiteral(format, pos, out); continue;
      default: out.append(count, c); break;
    }
    pos += count;
  }
  return out;
}

// Walks format and text side by side. Text that does not fit gives nullopt, but a broken format,
// such as an unclosed quote, still throws FormatError from ReadLiteral.
std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view format) {
  TextReader reader(text);
  ParsedFields f;
  std::size_t pos = 0;
  while (pos < format.size()) {
    const char c = format[pos];
    const int count = RepeatCount(format, pos);
    int read = 0;
    bool ok = true;
    // "MM" is exactly two digits, "M" one or two.
    auto readTwoDigitField = [&](int& field) {
      // Longer runs fail, so month and day names cannot be read back.
      return count == 2 ? reader.Digits(2, field) : count == 1 && reader.DigitsBetween(1, 2, field, read);
    };
    switch (c) {
      // Short years are refused, as their century would be a guess; "yyy" asks for four digits
      // like "yyyy".
      case 'y': ok = count >= 3 ? reader.Digits(count < 4 ? 4 : count, f.year) : false; break;
      case 'M': ok = readTwoDigitField(f.month); break;
      case 'd': ok = readTwoDigitField(f.day); break;
      case 'H': ok = readTwoDigitField(f.hour); break;
      case 'm': ok = readTwoDigitField(f.minute); break;
      case 's': ok = readTwoDigitField(f.second); break;
      case 'f': ok = count <= 7 && ReadFraction(reader, count, count, f.fraction); break;
      // Capital F also accepts no digits at all, where 'f' wants exactly as many as it has
      // letters.
      case 'F': ok = count <= 7 && ReadFraction(reader, 0, count, f.fraction); break;
      case 'Z':
        ok = count == 1 && reader.Accept('Z');
        // ToString copies a 'Z' as a plain character; here it also marks the time as UTC.
        f.zone = ParsedFields::Zone::Utc;
        break;
      case 'K':
        // The zone may be missing, which leaves the kind unspecified: the counterpart of what
        // JsonSuffix writes.
        if (reader.Accept('Z')) {
          f.zone = ParsedFields::Zone::Utc;
        } else if (reader.Peek() == '+' || reader.Peek() == '-') {
          ok = ReadOffset(reader, f.offset);
          f.zone = ParsedFields::Zone::Offset;
        }
        break;
      case '\\':
      case '\'':
      case '"': {
        std::string literal;
        pos += ReadLiteral(format, pos, literal);
        for (char l : literal) {
          if (!reader.Accept(l)) return std::nullopt;
        }
        continue;
      }
      default:
        for (int i = 0; i < count; ++i) {
          if (!reader.Accept(c)) return std::nullopt;
        }
        break;
    }
    if (!ok) return std::nullopt;
    pos += count;
  }
  if (!reader.AtEnd()) return std::nullopt;
  return BuildDate(f);
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view format) {
  if (auto value = TryParseExact(text, format)) return *value;
  throw FormatError("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
}

// ---- Date sources ----

TimeSpan DateSource::GetUtcOffsetAtLocal(std::int64_t localTicks) {
  // The offset o for which local - o, read back, has offset o; near a zone change the first
  // consistent guess wins.
  const TimeSpan first = GetUtcOffsetAtUtc(ClampTicks(localTicks));
  // The first guess reads local ticks as if they were UTC and can fall on the wrong side of a zone
  // change; this one repeats the lookup at the corrected instant. Say +01:00 becomes +02:00 at
  // 01:00 UTC: for local 01:30 the first guess is +02:00, the second looks at 23:30 UTC and finds
  // +01:00, which the next check confirms.
  const TimeSpan second = GetUtcOffsetAtUtc(ClampTicks(localTicks - first.Ticks()));
  if (second == first) return first;
  if (GetUtcOffsetAtUtc(ClampTicks(localTicks - second.Ticks())) == second) return second;
  // Neither guess fits for a local time that the clock skipped. In the same example 02:30 does not
  // exist, and the smaller offset, +01:00, is used.
  return std::min(first, second);
}

std::int64_t SystemDateSource::GetUtcNowTicks() {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
  const auto since = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
  // The system clock counts from 1970, so the count is moved to start at year 1.
  return since.count() + kUnixEpochTicks;
}

TimeSpan SystemDateSource::GetUtcOffsetAtUtc(std::int64_t utcTicks) {
  const std::int64_t delta = utcTicks - kUnixEpochTicks;
  std::int64_t seconds = delta / kTicksPerSecond;
  // Division cuts towards zero, but times before 1970 need the second below: one tick before the
  // epoch belongs to second -1, not 0.
  if (delta % kTicksPerSecond < 0) --seconds;
  const auto time = static_cast<std::time_t>(seconds);
  std::tm local{};
  // localtime_r fills the caller's own struct, so threads do not share a result. A time it cannot
  // convert is treated as having no offset from UTC.
  if (localtime_r(&time, &local) == nullptr) return TimeSpan::Zero();
  return TimeSpan(static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond);
}

// Expects a UTC time: the ticks are taken as they are, whatever the kind.
ManualDateSource::ManualDateSource(DateTime utcNow, TimeSpan utcOffset)
    : utc_ticks_(utcNow.Ticks()), offset_ticks_(utcOffset.Ticks()) {}

void ManualDateSource::SetUtcNow(DateTime utcNow) {
  // A local time is converted with the offset set at this moment, so call SetUtcOffset first.
  // Unspecified times are taken as UTC.
  const std::int64_t offset = utcNow.Kind() == DateTimeKind::Local ? offset_ticks_.load() : 0;
  utc_ticks_ = ClampTicks(utcNow.Ticks() - offset);
}
void ManualDateSource::Advance(TimeSpan span) { utc_ticks_ = DateTime(utc_ticks_.load()).Add(span).Ticks(); }
void ManualDateSource::SetUtcOffset(TimeSpan offset) { offset_ticks_ = offset.Ticks(); }
std::int64_t ManualDateSource::GetUtcNowTicks() { return utc_ticks_; }
TimeSpan ManualDateSource::GetUtcOffsetAtUtc(std::int64_t) { return TimeSpan(offset_ticks_); }
// The offset is the same at all times, so the base class's search is not needed.
TimeSpan ManualDateSource::GetUtcOffsetAtLocal(std::int64_t) { return TimeSpan(offset_ticks_); }

void SetDateSource(std::shared_ptr<DateSource> source) {
  // Null brings back the system clock, so the slot is never empty and callers of GetDateSource
  // need no null check.
  if (!source) source = std::make_shared<SystemDateSource>();
  std::lock_guard lock(SourceMutex());
  SourceSlot() = std::move(source);
}

// Returns a shared pointer copied under the lock: a caller in the middle of a conversion keeps its
// source alive even if another thread replaces it.
std::shared_ptr<DateSource> GetDateSource() {
  std::lock_guard lock(SourceMutex());
  return SourceSlot();
}

// The old source is saved before the new one is set. The swap is process-wide, so other threads
// see it too, and nested scopes must end in reverse order to restore the right one.
ScopedDateSource::ScopedDateSource(std::shared_ptr<DateSource> source) : previous_(GetDateSource()) {
  SetDateSource(std::move(source));
}

ScopedDateSource::~ScopedDateSource() { SetDateSource(std::move(previous_)); }

}  // namespace quillmoor::engine
