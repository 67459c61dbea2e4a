/*
 * Turns a duration into timer text in two ways. The short form picks a time-span pattern by size
 * and lets TimeSpan apply it, while the long form splits whole seconds into hours, minutes and
 * seconds itself.
 */
#include "foundation/utils/remaining_time_format_helper.h"

#include <cmath>
#include <cstdint>

#include "framework/extensions/string_extension.h"

namespace quillmoor::foundation {
namespace {

constexpr double kSecondsPerDay = 86400.0;

// Truncated toward zero; NaN gives 0 and values beyond the 64-bit range are clamped.
std::int64_t WholeSeconds(double totalSeconds) {
  if (std::isnan(totalSeconds)) return 0;
  // This bound is 2^63, one past INT64_MAX, so equality must clamp too: casting it would be
  // undefined.
  if (totalSeconds >= 9.2233720368547758e18) return INT64_MAX;
  if (totalSeconds <= -9.2233720368547758e18) return INT64_MIN;
  return static_cast<std::int64_t>(totalSeconds);
}

}  // namespace

std::string RemainingTimeFormatHelper::GetAppropriateShortFormat(double totalSeconds) {
  // Exactly 60 s still counts as minutes and seconds, and so does any negative duration, however
  // large.
  if (totalSeconds <= 60.0) return R"(mm\m\ ss\s)";
  if (totalSeconds < kSecondsPerDay) return R"(hh\h\ mm\m)";
  return R"(dd\d\ hh\h)";
}

std::string RemainingTimeFormatHelper::ToDynamicallyShortlyFormattedString(engine::TimeSpan span) {
  return span.ToString(GetAppropriateShortFormat(span.TotalSeconds()));
}

std::string RemainingTimeFormatHelper::GetAppropriateFormat(double totalSeconds) {
  const std::int64_t seconds = WholeSeconds(totalSeconds);
  const auto d2 = [](std::int64_t value) { return framework::StringExtension::FormatDigits(value, 2); };
  // Division truncates toward zero, so each nonzero field of a negative time carries its own
  // minus. 90061 s splits into 25, 1 and 1.
  return d2(seconds / 3600) + " : " + d2(seconds % 3600 / 60) + " : " + d2(seconds % 60);
}

std::string RemainingTimeFormatHelper::ToDynamicallyFormattedString(engine::TimeSpan span) {
  return GetAppropriateFormat(span.TotalSeconds());
}

}  // namespace quillmoor::foundation
