#pragma once
// Small enumerations shared by several settings containers. Read by member name (any letter case)
// or number.

#include <cstdint>

#include "engine/core/type_enum.h"

namespace quillmoor::settings {

// Tank weight class.
// The battle sides.
enum class TeamType : std::int32_t { None = 0, Left = 1, Right = 2 };
QM_ENUM_NAMES(TeamType, None, Left, Right);

enum class TankType : std::int32_t { None = 0, Light = 1, Medium = 2, Heavy = 3 };
QM_ENUM_NAMES(TankType, None, Light, Medium, Heavy);

// Kind of custom vehicle; keys the per-kind vehicle settings texts and containers.
enum class VehicleType : std::int32_t { None = 0, Tank = 1, Kamikadze = 2, Fort = 3 };
QM_ENUM_NAMES(VehicleType, None, Tank, Kamikadze, Fort);

// Rarity of tanks, weapons and equipment.
enum class TankRarity : std::int32_t {
  None = 0,
  Common = 1,
  Rare = 2,
  SuperRare = 3,
  Epic = 4,
  Legendary = 5,
  Mythic = 6
};
QM_ENUM_NAMES(TankRarity, None, Common, Rare, SuperRare, Epic, Legendary, Mythic);

// Weight class shown for a weapon.
enum class WeaponType : std::int32_t { None = 0, Light = 1, Medium = 2, Heavy = 3 };
QM_ENUM_NAMES(WeaponType, None, Light, Medium, Heavy);

// Lasting status-effect kinds.
enum class AffectType : std::int32_t {
  None = 0,
  FireZone = 1,
  ColdZone = 2,
  FrostExplosion = 3,
  RadiationZone = 4,
  ElectricityZone = 5
};
QM_ENUM_NAMES(AffectType, None, FireZone, ColdZone, FrostExplosion, RadiationZone, ElectricityZone);

// Currencies of the economy.
enum class CurrencyType : std::int32_t { None = 0, Soft = 1, Hard = 2, Tickets = 3 };
QM_ENUM_NAMES(CurrencyType, None, Soft, Hard, Tickets);

// Level scene kinds (note the gap at 4).
enum class LevelType : std::int32_t {
  None = 0,
  Common = 1,
  Tutorial = 2,
  RandomInsanity = 3,
  Campaign = 5,
  Competition = 6,
  VersusFriend = 7
};
QM_ENUM_NAMES(LevelType, None, Common, Tutorial, RandomInsanity, Campaign, Competition, VersusFriend);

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
