#include "settings/saved/modes/matchmaking_prefs.h"

#include <limits>

#include "framework/prefs/custom_player_prefs.h"

namespace quillmoor::settings {

using framework::CustomPlayerPrefs;

void UnlockTankModeData::IncrementBattle() {
  if (PlayedBattle < std::numeric_limits<int>::max()) ++PlayedBattle;
}

UnlockTankModePrefs::UnlockTankModePrefs()
    : plainKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::MatchmakingUnlockTankModeKeyPrefix)) {}

void UnlockTankModePrefs::ApplyMode(const std::string& tankId) { Save(tankId, UnlockTankModeData(0, true)); }

void UnlockTankModePrefs::IncrementBattle(const std::string& tankId) {
  UnlockTankModeData data = GetData(tankId);
  data.IncrementBattle();
  Save(tankId, data);
}

void UnlockTankModePrefs::CompleteMode(const std::string& tankId) {
  UnlockTankModeData data = GetData(tankId);
  data.Complete();
  Save(tankId, data);
}

UnlockTankModeData UnlockTankModePrefs::GetData(const std::string& tankId) {
  return CustomPlayerPrefs::GetObjectValue(keys_.Get(plainKey_, tankId), UnlockTankModeData(0, false));
}

void UnlockTankModePrefs::Save(const std::string& tankId, const UnlockTankModeData& data) {
  CustomPlayerPrefs::SetObjectValue(keys_.Get(plainKey_, tankId), data);
}

MatchmakingPrefs::MatchmakingPrefs()
    : lastSelectedTankKey_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::MatchmakingLastSelectedTankConfig)) {}

std::optional<std::string> MatchmakingPrefs::LastSelectedTankId() const {
  if (!CustomPlayerPrefs::HasKey(lastSelectedTankKey_)) return std::nullopt;
  return CustomPlayerPrefs::GetString(lastSelectedTankKey_);
}

void MatchmakingPrefs::SetLastSelectedTankId(const std::string& tankId) {
  CustomPlayerPrefs::SetString(lastSelectedTankKey_, tankId);
}

}  // namespace quillmoor::settings
