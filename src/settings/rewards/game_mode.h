#pragma once
// The game modes and battle results that key the battle rewards.

#include <cstdint>

#include "engine/core/type_enum.h"

namespace quillmoor::settings {

// Numbered unlike LevelType: never convert between the two by number.
enum class GameMode : std::int32_t {
  None = 0,
  Common = 1,
  RandomInsanity = 2,
  Campaign = 4,
  Competition = 5,
  VersusFriend = 6
};
QM_ENUM_NAMES(GameMode, None, Common, RandomInsanity, Campaign, Competition, VersusFriend);

// How a battle ended.
enum class LevelResultType : std::int32_t { None = 0, Success = 1, Fail = 2, Draw = 3, Exit = 4 };
QM_ENUM_NAMES(LevelResultType, None, Success, Fail, Draw, Exit);

}  // namespace quillmoor::settings
