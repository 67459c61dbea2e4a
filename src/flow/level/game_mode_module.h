#pragma once
// The current and the next game mode. The current one is the mode the player chose last, saved
// under "quillmoor_2_current_game_mode_key" (a saved value that is no mode reads as the default,
// logged); the next one is the mode a restart should enter, in memory only.

#include <string>

#include "contracts/settings/enums.h"

namespace quillmoor::flow {

using settings::GameMode;

class GameModeModule {
 public:
  explicit GameModeModule(GameMode defaultGameMode) : default_game_mode_(defaultGameMode) {}

  static std::string CurrentGameModeKey();

  GameMode CurrentGameMode() const;
  void SetCurrentGameMode(GameMode mode);
  GameMode NextGameMode() const noexcept { return next_game_mode_; }
  void SetNextGameMode(GameMode mode) noexcept { next_game_mode_ = mode; }
  bool CanRestart() const { return HasNextGameMode() && next_game_mode_ == CurrentGameMode(); }
  bool HasNextGameMode() const noexcept { return next_game_mode_ != GameMode::None; }
  bool IsCurrentEqualsNext() const { return CurrentGameMode() == next_game_mode_; }
  void ResetNextGameMode() noexcept { next_game_mode_ = GameMode::None; }

 private:
  GameMode default_game_mode_;
  GameMode next_game_mode_ = GameMode::None;
};

}  // namespace quillmoor::flow
