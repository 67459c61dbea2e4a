#pragma once
// What a developer may force on matchmaking and on the battle's sides. Held in memory only and
// set only by the developer tools in code: nothing reads these from a file, so no text in the
// player's data folder can change an opponent or who starts. All unset in normal play.

#include <optional>
#include <string>

#include "contracts/settings/enums.h"
#include "framework/events/multicast_event.h"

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
  // The battle emulator (computer against computer): both sides are the emulator's tanks.
  bool IsBattleEmulatorActive = false;
  // The emulator's tank per side; unset: the player's current tank.
  std::optional<std::string> EmulatorLeftTankId;
  std::optional<std::string> EmulatorRightTankId;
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

// The developer menu's requests to the running battle's sides, raised only by the developer
// tools' buttons. The team manager listens between Initialize and Deinitialize.
struct TankScaleData {
  settings::TeamType TeamType = settings::TeamType::None;
  int TankIndex = 0;
  float TankScale = 1.0f;
};

struct VehiclesTab {
  static framework::MulticastEvent<>& OnCurrentTankKillRequested() {
    static framework::MulticastEvent<> event;
    return event;
  }
  static framework::MulticastEvent<>& OnOpponentTankKillRequested() {
    static framework::MulticastEvent<> event;
    return event;
  }
  static framework::MulticastEvent<>& OnOpponentTanksKillRequested() {
    static framework::MulticastEvent<> event;
    return event;
  }
  static framework::MulticastEvent<>& OnCurrentTankSetLowHPRequested() {
    static framework::MulticastEvent<> event;
    return event;
  }
  static framework::MulticastEvent<>& OnOpponentTanksSetLowHPRequested() {
    static framework::MulticastEvent<> event;
    return event;
  }
  static framework::MulticastEvent<const TankScaleData&>& OnTankScaleChangeRequested() {
    static framework::MulticastEvent<const TankScaleData&> event;
    return event;
  }
};

}  // namespace quillmoor::teams
