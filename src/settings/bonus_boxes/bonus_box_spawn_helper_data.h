#pragma once
// What the battle's bonus box manager hands the spawn configs for one drop.

#include <stdexcept>
#include <string>
#include <unordered_map>

#include "engine/core/math.h"

namespace quillmoor::settings {

class BonusBoxBaseSpawnConfig;

// The failure of bonus boxes.
class BonusBoxException : public std::runtime_error {
 public:
  explicit BonusBoxException(const std::string& message) : std::runtime_error(message) {}
};

// Remembers, per spawn config, the offset drawn for its last drop. Lives for one battle.
class BonusBoxTargetTankOffsetHelper {
 public:
  // A remembered offset above MaxAvailableOffset makes the next draw stop at NextMaxAvailableOffset.
  static constexpr float MaxAvailableOffset = 30.0f;
  static constexpr float NextMaxAvailableOffset = 25.0f;

  // False when nothing is remembered for the config; throws BonusBoxException after Deinitialize.
  bool TryGetOffset(const BonusBoxBaseSpawnConfig* config, float& offset) const;
  // Replaces any earlier offset of the config; throws BonusBoxException after Deinitialize.
  void Add(const BonusBoxBaseSpawnConfig* config, float offset);
  void Deinitialize();

 private:
  std::unordered_map<const BonusBoxBaseSpawnConfig*, float> targetTankOffsetsByConfig_;
  bool deinitialized_ = false;
};

struct BonusBoxSpawnHelperData {
  // Leftmost and rightmost world points of the acting and the opposing tank.
  engine::Vector2 ActingTankMinPosition;
  engine::Vector2 ActingTankMaxPosition;
  engine::Vector2 OpponentTankMinPosition;
  engine::Vector2 OpponentTankMaxPosition;
  // X of the battlefield's borders.
  float LeftBorderPositionX = 0.0f;
  float RightBorderPositionX = 0.0f;
  // The battle's helper; the configs that draw offsets need it.
  BonusBoxTargetTankOffsetHelper* TankOffsetHelper = nullptr;
};

}  // namespace quillmoor::settings
