#pragma once
// Saved timer records, one JSON record per timer id under the "timer" root.

#include <optional>
#include <string>
#include <string_view>

#include "foundation/timers/timer_data.h"
#include "settings/keys/player_prefs_helper.h"

namespace quillmoor::settings {

using foundation::ITimerPrefs;
using foundation::TimerData;

class TimerPrefs : public ITimerPrefs {
 public:
  TimerPrefs();
  void SaveTimer(std::string_view timerId, const TimerData& timerData) override;
  void ClearTimer(std::string_view timerId) override;
  bool TryGetTimerById(std::string_view timerId, std::optional<TimerData>& timerData) override;

 private:
  std::string root_key_;
  PerIdKeyCache keys_;
};

}  // namespace quillmoor::settings
