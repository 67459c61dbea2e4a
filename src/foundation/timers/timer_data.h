#pragma once
// The saved record of a wall-clock timer (dates in local time), stored as JSON per timer id, and
// where timers keep it (the saved state implements it).

#include <optional>
#include <string_view>

#include "engine/core/date_time.h"
#include "engine/core/type_id.h"
#include "framework/prefs/json_object_mapper.h"

namespace quillmoor::foundation {

struct TimerData {
  engine::DateTime startTime;
  engine::DateTime finishTime;
  bool isStarted = false;
  bool isInfinite = false;
};
QM_JSON_OBJECT(TimerData, startTime, finishTime, isStarted, isInfinite)

class ITimerPrefs {
 public:
  virtual ~ITimerPrefs() = default;
  virtual void SaveTimer(std::string_view timerId, const TimerData& timerData) = 0;
  virtual void ClearTimer(std::string_view timerId) = 0;
  // True when the key exists; `timerData` is the record, or nothing for an empty text.
  virtual bool TryGetTimerById(std::string_view timerId, std::optional<TimerData>& timerData) = 0;
};

}  // namespace quillmoor::foundation

QM_REGISTER_TYPE(quillmoor::foundation::ITimerPrefs, "Quillmoor.Settings", "ITimerPrefs");
