#pragma once
// Remaining-time texts of the store, offer, piggy-bank and tournament timers.

#include <string>

#include "engine/core/date_time.h"

namespace quillmoor::foundation {

class RemainingTimeFormatHelper {
 public:
  // The time-span pattern for a duration: "mm\m\ ss\s" up to 60 s, "hh\h\ mm\m" below one day,
  // "dd\d\ hh\h" from one day on.
  static std::string GetAppropriateShortFormat(double totalSeconds);
  // 45 s -> "00m 45s", 61 s -> "00h 01m", 90000 s -> "01d 01h"; the sign is not shown.
  static std::string ToDynamicallyShortlyFormattedString(engine::TimeSpan span);

  // "hh : mm : ss" of the whole seconds; hours are not wrapped at a day and each field has at
  // least two digits (3725 s -> "01 : 02 : 05"; -61 s -> "00 : -01 : -01").
  static std::string GetAppropriateFormat(double totalSeconds);
  static std::string ToDynamicallyFormattedString(engine::TimeSpan span);
};

}  // namespace quillmoor::foundation
