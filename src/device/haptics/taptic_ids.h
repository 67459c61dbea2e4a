/*
 * Names the haptic requests as compile-time strings and gathers the same constants in one array
 * for code that needs the whole set. TapticService looks ids up by exact text, and an id absent
 * from its settings table plays nothing.
 */
#pragma once
// The haptic ids game code passes to ITapticService::Play.

#include <array>
#include <string_view>

namespace quillmoor::device {

struct TapticIds {
  static constexpr std::string_view ItemClick = "item_click";
  static constexpr std::string_view TankPlayerStartTurn = "tank_player_start_turn";
  static constexpr std::string_view TankMove = "tank_move";
  static constexpr std::string_view TankAim = "tank_aim";
  static constexpr std::string_view TankExplosion = "tank_explosion";
  static constexpr std::string_view GraveLand = "grave_land";
  static constexpr std::string_view WeaponShot = "weapon_shot";
  static constexpr std::string_view WeaponMediumExplosion = "weapon_medium_explosion";
  static constexpr std::string_view WeaponStrongExplosion = "weapon_strong_explosion";
  static constexpr std::string_view FlyItemArrival = "fly_item_arrival";
  static constexpr std::string_view TankSelection = "tank_selection";
  static constexpr std::string_view ChestOpen = "chest_open";

  // A new id must be added here too and the size raised: too small a size fails to compile, too
  // large a one leaves empty views at the end.
  static constexpr std::array<std::string_view, 12> AllIds = {
      ItemClick,      GraveLand,     WeaponShot, WeaponMediumExplosion, WeaponStrongExplosion,
      FlyItemArrival, TankSelection, ChestOpen,  TankPlayerStartTurn,   TankMove,
      TankAim,        TankExplosion};
};

}  // namespace quillmoor::device
