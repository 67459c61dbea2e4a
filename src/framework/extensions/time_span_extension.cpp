#include "framework/extensions/time_span_extension.h"

#include "framework/extensions/string_extension.h"

namespace quillmoor::framework {
namespace {

std::string D2(std::int64_t value) { return StringExtension::FormatDigits(value, 2); }

}  // namespace

std::string TimeSpanExtension::ToHHMMSS(engine::TimeSpan span) {
  if (span.TotalSeconds() <= 0) return "00:00:00";
  return D2(span.Hours()) + ":" + D2(span.Minutes()) + ":" + D2(span.Seconds());
}

std::string TimeSpanExtension::ToHHMM(engine::TimeSpan span) {
  if (span.TotalSeconds() <= 0) return "00:00";
  return D2(span.Hours()) + ":" + D2(span.Minutes());
}

std::string TimeSpanExtension::ToMMSS(engine::TimeSpan span) {
  if (span.TotalSeconds() <= 0) return "00:00";
  return D2(span.Minutes()) + ":" + D2(span.Seconds());
}

std::string TimeSpanExtension::ToTimerString(engine::TimeSpan span) {
  return D2(span.Hours() * 60 + span.Minutes()) + ":" + D2(span.Seconds());
}

std::string TimeSpanExtension::ToShortTimeString(engine::TimeSpan span) {
  return std::to_string(static_cast<std::int64_t>(span.Days()) * 24 + span.Hours()) + ":" + D2(span.Minutes()) + ":" +
         D2(span.Seconds());
}

}  // namespace quillmoor::framework
