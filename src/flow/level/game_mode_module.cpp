/*
 * Keeps the current game mode in the custom player prefs, reading and writing through one key
 * function so that both sides use the same entry. Only reading checks the value.
 */
#include "flow/level/game_mode_module.h"

#include "engine/core/log.h"
#include "engine/core/type_enum.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/keys/player_prefs_helper.h"

namespace quillmoor::flow {

std::string GameModeModule::CurrentGameModeKey() {
  return settings::PlayerPrefsHelper::GetFinalKey("current_game_mode_key");
}

GameMode GameModeModule::CurrentGameMode() const {
  const GameMode saved = framework::CustomPlayerPrefs::GetEnumValue<GameMode>(CurrentGameModeKey(), default_game_mode_);
  // A new mode must be listed here too, or it reads back as the default, as a saved None does.
  switch (saved) {
    case GameMode::Common:
    case GameMode::RandomInsanity:
    case GameMode::Campaign:
    case GameMode::Competition:
    case GameMode::VersusFriend:
      return saved;
    default:
      // A mode no road leads to would fail every transition to it: the player gets the default.
      engine::LogWarning("GameModeModule: the saved game mode " + std::to_string(static_cast<int>(saved)) +
                         " is not a mode; " + engine::EnumToString(default_game_mode_) + " is used");
      // The saved value is left as it is, so the warning repeats on each read.
      return default_game_mode_;
  }
}

void GameModeModule::SetCurrentGameMode(GameMode mode) {
  framework::CustomPlayerPrefs::SetEnumValue(CurrentGameModeKey(), mode, false);
}

}  // namespace quillmoor::flow
