#pragma once
// Wall-clock dates and time spans: 100-nanosecond ticks, dates counted from 0001-01-01 00:00:00.
//
// Wall-clock readings (UtcNow, Now, Today) and the local zone's offset come from one injectable
// DateSource, so tests can move the date or pin the zone; game time is engine::Time, not this.
// The date source may be read from any thread; everything else here is a plain value type.

#include <atomic>
#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillmoor::engine {

// A date or time-span text that does not match its expected form.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::int64_t kTicksPerMillisecond = 10'000;
inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kTicksPerMinute = 600'000'000;
inline constexpr std::int64_t kTicksPerHour = 36'000'000'000;
inline constexpr std::int64_t kTicksPerDay = 864'000'000'000;

// A signed duration in 64-bit ticks. Arithmetic that leaves the 64-bit range throws std::overflow_error.
class TimeSpan {
 public:
  constexpr TimeSpan() noexcept = default;
  constexpr explicit TimeSpan(std::int64_t ticks) noexcept : ticks_(ticks) {}
  TimeSpan(int hours, int minutes, int seconds);
  TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

  static constexpr TimeSpan Zero() noexcept { return TimeSpan(0); }
  static constexpr TimeSpan MaxValue() noexcept { return TimeSpan(INT64_MAX); }
  static constexpr TimeSpan MinValue() noexcept { return TimeSpan(INT64_MIN); }

  // The double forms round to the nearest whole millisecond (halves away from zero);
  // NaN or a result outside the range throws std::overflow_error.
  static TimeSpan FromDays(double days);
  static TimeSpan FromHours(double hours);
  static TimeSpan FromMinutes(double minutes);
  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromMilliseconds(double milliseconds);
  static constexpr TimeSpan FromTicks(std::int64_t ticks) noexcept { return TimeSpan(ticks); }

  constexpr std::int64_t Ticks() const noexcept { return ticks_; }
  // Components; each has the sign of the span (Hours -23..23, Minutes and Seconds -59..59, Milliseconds -999..999).
  constexpr int Days() const noexcept { return static_cast<int>(ticks_ / kTicksPerDay); }
  constexpr int Hours() const noexcept { return static_cast<int>((ticks_ / kTicksPerHour) % 24); }
  constexpr int Minutes() const noexcept { return static_cast<int>((ticks_ / kTicksPerMinute) % 60); }
  constexpr int Seconds() const noexcept { return static_cast<int>((ticks_ / kTicksPerSecond) % 60); }
  constexpr int Milliseconds() const noexcept { return static_cast<int>((ticks_ / kTicksPerMillisecond) % 1000); }

  constexpr double TotalDays() const noexcept { return static_cast<double>(ticks_) / kTicksPerDay; }
  constexpr double TotalHours() const noexcept { return static_cast<double>(ticks_) / kTicksPerHour; }
  constexpr double TotalMinutes() const noexcept { return static_cast<double>(ticks_) / kTicksPerMinute; }
  constexpr double TotalSeconds() const noexcept { return static_cast<double>(ticks_) / kTicksPerSecond; }
  constexpr double TotalMilliseconds() const noexcept { return static_cast<double>(ticks_) / kTicksPerMillisecond; }

  // Absolute value and negation; MinValue has neither (std::overflow_error).
  TimeSpan Duration() const;
  TimeSpan Negate() const;

  TimeSpan operator+(TimeSpan other) const;
  TimeSpan operator-(TimeSpan other) const;
  TimeSpan operator-() const { return Negate(); }
  TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
  TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
  // Scaling rounds to the nearest tick; dividing by zero or NaN throws std::overflow_error.
  TimeSpan operator*(double factor) const;
  TimeSpan operator/(double divisor) const;
  double operator/(TimeSpan other) const { return static_cast<double>(ticks_) / static_cast<double>(other.ticks_); }

  constexpr bool operator==(const TimeSpan&) const noexcept = default;
  constexpr auto operator<=>(const TimeSpan&) const noexcept = default;

  // The constant form "[-][d.]hh:mm:ss[.fffffff]".
  std::string ToString() const;
  // Custom form: d..dddddddd (whole days), h/hh, m/mm, s/ss (components, 1 or 2 digits), f..fffffff
  // (fraction digits), F..FFFFFFF (fraction, trailing zeros dropped), '\x' or 'quoted' literals.
  // Any other unescaped character throws FormatError (as ':' does: write "hh\\:mm"); the sign is
  // never written.
  std::string ToString(std::string_view format) const;

 private:
  std::int64_t ticks_ = 0;
};

inline TimeSpan operator*(double factor, TimeSpan span) { return span * factor; }

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A date: ticks since 0001-01-01 00:00:00 (0 .. 3155378975999999999) with a kind.
// Equality and ordering compare the ticks only, whatever the kinds (a UTC and a local date
// with equal ticks are equal). Results outside the range throw std::out_of_range.
class DateTime {
 public:
  static constexpr std::int64_t kMinTicks = 0;
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

  // The minimum date, unspecified kind.
  constexpr DateTime() noexcept = default;
  explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second,
           DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
           DateTimeKind kind = DateTimeKind::Unspecified);

  static constexpr DateTime MinValue() noexcept { return DateTime(); }
  static DateTime MaxValue() { return DateTime(kMaxTicks); }
  // 1970-01-01 00:00:00 UTC.
  static DateTime UnixEpoch() { return DateTime(621'355'968'000'000'000, DateTimeKind::Utc); }

  // From the date source: the UTC time, the local time, and the local date at midnight.
  static DateTime UtcNow();
  static DateTime Now();
  static DateTime Today();

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);
  static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind); }

  constexpr std::int64_t Ticks() const noexcept { return ticks_; }
  constexpr DateTimeKind Kind() const noexcept { return kind_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>((ticks_ / kTicksPerHour) % 24); }
  int Minute() const { return static_cast<int>((ticks_ / kTicksPerMinute) % 60); }
  int Second() const { return static_cast<int>((ticks_ / kTicksPerSecond) % 60); }
  int Millisecond() const { return static_cast<int>((ticks_ / kTicksPerMillisecond) % 1000); }
  engine::DayOfWeek DayOfWeek() const { return static_cast<engine::DayOfWeek>((ticks_ / kTicksPerDay + 1) % 7); }
  int DayOfYear() const;
  // Midnight of the same day, same kind.
  DateTime Date() const { return DateTime(ticks_ - ticks_ % kTicksPerDay, kind_); }
  TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % kTicksPerDay); }

  DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
  DateTime AddTicks(std::int64_t ticks) const;
  // The double forms round to the nearest whole millisecond.
  DateTime AddMilliseconds(double milliseconds) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddMinutes(double minutes) const;
  DateTime AddHours(double hours) const;
  DateTime AddDays(double days) const;
  // Calendar steps; the day is clamped to the length of the target month.
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const;
  TimeSpan Subtract(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
  DateTime Subtract(TimeSpan span) const;

  DateTime operator+(TimeSpan span) const { return Add(span); }
  DateTime operator-(TimeSpan span) const { return Subtract(span); }
  TimeSpan operator-(DateTime other) const { return Subtract(other); }
  DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
  DateTime& operator-=(TimeSpan span) { return *this = Subtract(span); }
  constexpr bool operator==(const DateTime& other) const noexcept { return ticks_ == other.ticks_; }
  constexpr std::strong_ordering operator<=>(const DateTime& other) const noexcept { return ticks_ <=> other.ticks_; }

  // A UTC date stays; a local or unspecified date is taken as local time and shifted by the
  // local offset of that moment. The result is clamped to the range, as the platform does.
  DateTime ToUniversalTime() const;
  // A local date stays; a UTC or unspecified date is taken as UTC and shifted by the local offset
  // at that instant.
  DateTime ToLocalTime() const;
  // The local zone's offset from UTC for this date: at the instant for a UTC date, for the clock
  // time in the local zone otherwise.
  TimeSpan LocalUtcOffset() const;

  // The 64-bit binary form. Unspecified and UTC dates: ticks in bits 0-61, kind in bits 62-63.
  // Local dates: bit 63 set, bits 0-61 the UTC ticks of the same instant (plus 2^62 when negative).
  std::int64_t ToBinary() const;
  // The inverse; a local value is turned into local time in the current zone. Out-of-range ticks
  // throw std::invalid_argument.
  static DateTime FromBinary(std::int64_t data);

  // The JSON date form "yyyy-MM-ddTHH:mm:ss[.fffffff]" + "Z" (UTC) / "±hh:mm" (local) / nothing
  // (unspecified); the fraction has its trailing zeros dropped and is left out when zero.
  std::string ToJsonText() const;
  // Reads the JSON date form back: "Z" gives a UTC date, an offset the same instant as a local
  // date, no suffix an unspecified date. Throws FormatError.
  static DateTime ParseJsonText(std::string_view text);
  static std::optional<DateTime> TryParseJsonText(std::string_view text);

  // The JSON date form.
  std::string ToString() const { return ToJsonText(); }
  // Custom form, invariant culture: y.. (yy two digits, yyyy four), M, MM, MMM, MMMM, d, dd, ddd,
  // dddd, H, HH, h, hh, m, mm, s, ss, t, tt, f..fffffff, F..FFFFFFF (a '.' before an all-zero F
  // field is dropped too), K (the JSON suffix); '\x' and 'quoted' texts and every other
  // character are copied as they are.
  std::string ToString(std::string_view format) const;
  // Exact parse with the same specifiers (fixed-width fields only: yyyy, MM, dd, HH, mm, ss, f…).
  // A literal "Z" in the format marks the text as UTC and gives a UTC date; otherwise the date is
  // unspecified. Throws FormatError.
  static DateTime ParseExact(std::string_view text, std::string_view format);
  static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view format);

 private:
  std::int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

// Where wall-clock readings and the local time zone come from.
class DateSource {
 public:
  virtual ~DateSource() = default;
  // The current time as UTC ticks.
  virtual std::int64_t GetUtcNowTicks() = 0;
  // The local zone's offset from UTC at a UTC instant (ticks).
  virtual TimeSpan GetUtcOffsetAtUtc(std::int64_t utcTicks) = 0;
  // The offset for a local clock time; the default resolves it through GetUtcOffsetAtUtc.
  virtual TimeSpan GetUtcOffsetAtLocal(std::int64_t localTicks);
};

// The system clock and the process's time zone (TZ).
class SystemDateSource : public DateSource {
 public:
  std::int64_t GetUtcNowTicks() override;
  TimeSpan GetUtcOffsetAtUtc(std::int64_t utcTicks) override;
};

// A clock that only moves when told, with a fixed local offset (tests, headless replays).
class ManualDateSource : public DateSource {
 public:
  explicit ManualDateSource(DateTime utcNow = DateTime(2024, 1, 1, DateTimeKind::Utc),
                            TimeSpan utcOffset = TimeSpan::Zero());
  // A local date is converted with this source's offset; other kinds are taken as UTC.
  void SetUtcNow(DateTime utcNow);
  void Advance(TimeSpan span);
  void SetUtcOffset(TimeSpan offset);
  std::int64_t GetUtcNowTicks() override;
  TimeSpan GetUtcOffsetAtUtc(std::int64_t utcTicks) override;
  TimeSpan GetUtcOffsetAtLocal(std::int64_t localTicks) override;

 private:
  std::atomic<std::int64_t> utc_ticks_;
  std::atomic<std::int64_t> offset_ticks_;
};

// Installs the date source; null restores the system one.
void SetDateSource(std::shared_ptr<DateSource> source);
std::shared_ptr<DateSource> GetDateSource();

// Installs a date source for its lifetime and restores the previous one afterwards (tests).
class ScopedDateSource {
 public:
  explicit ScopedDateSource(std::shared_ptr<DateSource> source);
  ~ScopedDateSource();
  ScopedDateSource(const ScopedDateSource&) = delete;
  ScopedDateSource& operator=(const ScopedDateSource&) = delete;

 private:
  std::shared_ptr<DateSource> previous_;
};

}  // namespace quillmoor::engine
