#pragma once
// The saved record of a wall-clock timer (dates in local time), stored as JSON per timer id.

#include "engine/core/date_time.h"
#include "framework/prefs/json_object_mapper.h"

namespace quillmoor::settings {

struct TimerData {
  engine::DateTime startTime;
  engine::DateTime finishTime;
  bool isStarted = false;
  bool isInfinite = false;
};
QM_JSON_OBJECT(TimerData, startTime, finishTime, isStarted, isInfinite)

}  // namespace quillmoor::settings
