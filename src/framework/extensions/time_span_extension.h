#pragma once
// Clock-style texts of time spans. "Hours", "minutes" and "seconds" are the span's components
// (0-23, 0-59, 0-59, signed like the span); every field has at least two digits.

#include <string>

#include "engine/core/date_time.h"

namespace quillmoor::framework {

class TimeSpanExtension {
 public:
  // "hh:mm:ss"; "00:00:00" unless the span is positive. Whole days are not shown.
  static std::string ToHHMMSS(engine::TimeSpan span);
  // "hh:mm"; "00:00" unless positive.
  static std::string ToHHMM(engine::TimeSpan span);
  // "mm:ss"; "00:00" unless positive.
  static std::string ToMMSS(engine::TimeSpan span);
  // "MM:ss" with hours x 60 + minutes as the first field; days are not counted.
  static std::string ToTimerString(engine::TimeSpan span);
  // "H:mm:ss" with days x 24 + hours as the first field.
  static std::string ToShortTimeString(engine::TimeSpan span);
};

}  // namespace quillmoor::framework
