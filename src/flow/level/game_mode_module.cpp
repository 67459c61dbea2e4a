#include "flow/level/game_mode_module.h"

#include "framework/prefs/custom_player_prefs.h"
#include "settings/keys/player_prefs_helper.h"

namespace quillmoor::flow {

std::string GameModeModule::CurrentGameModeKey() {
  return settings::PlayerPrefsHelper::GetFinalKey("current_game_mode_key");
}

GameMode GameModeModule::CurrentGameMode() const {
  return framework::CustomPlayerPrefs::GetEnumValue<GameMode>(CurrentGameModeKey(), default_game_mode_);
}

void GameModeModule::SetCurrentGameMode(GameMode mode) {
  framework::CustomPlayerPrefs::SetEnumValue(CurrentGameModeKey(), mode, false);
}

}  // namespace quillmoor::flow
