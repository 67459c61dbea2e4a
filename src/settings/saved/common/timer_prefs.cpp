/*
 * Saves, deletes and looks up timer records in CustomPlayerPrefs, each under a key that the
 * PerIdKeyCache gives for the root key and the timer id.
 */
#include "settings/saved/common/timer_prefs.h"

#include "framework/prefs/custom_player_prefs.h"

namespace quillmoor::settings {

using framework::CustomPlayerPrefs;

TimerPrefs::TimerPrefs() : root_key_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::TimerKeyPrefix)) {}

void TimerPrefs::SaveTimer(std::string_view timerId, const TimerData& timerData) {
  CustomPlayerPrefs::SetObjectValue(keys_.Get(root_key_, timerId), timerData);
}

void TimerPrefs::ClearTimer(std::string_view timerId) { CustomPlayerPrefs::DeleteKey(keys_.Get(root_key_, timerId)); }

bool TimerPrefs::TryGetTimerById(std::string_view timerId, std::optional<TimerData>& timerData) {
  const std::string& key = keys_.Get(root_key_, timerId);
  // Cleared before the lookup, so a caller that reuses the optional from an earlier query is not
  // left with the old timer when this returns false.
  timerData.reset();
  if (!CustomPlayerPrefs::HasKey(key)) return false;
  timerData = CustomPlayerPrefs::GetObjectValue<std::optional<TimerData>>(key);
  return true;
}

}  // namespace quillmoor::settings
