#pragma once
// Saved timer records, one JSON record per timer id under the "timer" root.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/type_id.h"
#include "settings/keys/player_prefs_helper.h"
#include "foundation/timers/timer_data.h"

namespace quillmoor::settings {

class ITimerPrefs {
 public:
  virtual ~ITimerPrefs() = default;
  virtual void SaveTimer(std::string_view timerId, const TimerData& timerData) = 0;
  virtual void ClearTimer(std::string_view timerId) = 0;
  // True when the key exists; `timerData` is the record, or nothing for an empty text.
  virtual bool TryGetTimerById(std::string_view timerId, std::optional<TimerData>& timerData) = 0;
};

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

QM_REGISTER_TYPE(quillmoor::settings::ITimerPrefs, "Quillmoor.Settings", "ITimerPrefs");
