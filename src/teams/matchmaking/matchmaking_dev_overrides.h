#pragma once
// What a developer may force on matchmaking and on the battle's sides. Held in memory only and
// set only by the developer tools in code: nothing reads these from a file, so no text in the
// player's data folder can change an opponent or who starts. All unset in normal play.

#include <optional>
#include <string>

#include "contracts/settings/enums.h"

namespace quillmoor::teams {

struct MatchmakingDevOverrides {
  std::optional<int> LeftTeamSize;
  std::optional<int> RightTeamSize;
  std::optional<std::string> RightTankId;
  std::optional<int> LeftTankUpgradesLevel;
  std::optional<int> RightTankUpgradesLevel;
  std::optional<int> LeftAiDifficulty;
  std::optional<int> RightAiDifficulty;
  std::optional<int> LeftTankPromotion;
  std::optional<int> RightTankPromotion;
  // True: a player drives that side; false: the computer.
  std::optional<bool> IsPlayerControlledLeftTank;
  std::optional<bool> IsPlayerControlledRightTank;
  std::optional<int> MatchmakingAlternativeSkinChance;
  // Who starts a battle.
  std::optional<settings::TeamType> FirstActingTeam;
  std::optional<bool> IsOpponentActingTeamChanceEnabled;
  std::optional<float> OpponentActingTeamChance;

  static MatchmakingDevOverrides& Current() {
    static MatchmakingDevOverrides current;
    return current;
  }
  // Everything unset again (tests, and the developer menu's reset).
  static void Reset() { Current() = MatchmakingDevOverrides{}; }
};

}  // namespace quillmoor::teams
