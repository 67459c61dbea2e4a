#pragma once
// How a multiple spawn spreads its sub-weapons: index regulators choose the order of the indices,
// position regulators move each spawn point, angle regulators turn (and scale) each aim. Each is
// a template component with one operation; a spawn algorithm refers to the ones it uses.
//
// Template types: "NormalAngleSpreadRegulator" (remote "AngleSpread"),
// "RandomAngleSpreadRegulator" (remote "AngleSpread", "StrengthSpread"),
// "OrderedAngleSpreadRegulator" ("linesCount" at least 2, "fromToAngle"),
// "OrderedBySpeedAngleSpreadRegulator" ("fromToSpreadSpeedMultiplier"),
// "HomingAngleSpreadRegulator", "HorizontalPositionSpreadRegulator" ("orderType",
// "positionOffset", "deltaX" (10)), "AscendingIndexSpreadRegulator",
// "RandomIndexSpreadRegulator". Angles in degrees, counter-clockwise. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/weapons/core/weapon_component_interfaces.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "foundation/components/transform_extensions.h"

namespace quillmoor::weapons {

// `v` turned counter-clockwise by `degrees`.
engine::Vector2 RotateDegrees(engine::Vector2 v, float degrees);

class BaseAngleSpreadRegulator : public engine::Component {
 public:
  virtual engine::Vector2 GetAimVector(int count, int currentIndex, engine::Vector2 baseAimVector,
                                       engine::Vector2 contactPoint, engine::Vector2 newSpawnPosition) = 0;
};

// An even fan: step 2 × spread / count, centred on the base aim.
class NormalAngleSpreadRegulator final : public BaseAngleSpreadRegulator, public IExternalSettingsReceiver {
 public:
  static void Describe(engine::ComponentType<NormalAngleSpreadRegulator>& type);
  void SetExternalSettings(const settings::ExternalWeaponSettings& settings) override;
  void SetAngleSpread(float degrees) noexcept { angle_spread_ = degrees; }
  engine::Vector2 GetAimVector(int count, int currentIndex, engine::Vector2 baseAimVector, engine::Vector2,
                               engine::Vector2) override;

 private:
  float angle_spread_ = 0.0f;
};

class RandomAngleSpreadRegulator final : public BaseAngleSpreadRegulator, public IExternalSettingsReceiver {
 public:
  static void Describe(engine::ComponentType<RandomAngleSpreadRegulator>& type);
  void SetExternalSettings(const settings::ExternalWeaponSettings& settings) override;
  void SetSpread(float degrees, float strength) noexcept {
    angle_spread_ = degrees;
    strength_spread_multiplier_ = strength;
  }
  engine::Vector2 GetAimVector(int count, int currentIndex, engine::Vector2 baseAimVector, engine::Vector2,
                               engine::Vector2) override;

 private:
  float angle_spread_ = 0.0f;
  float strength_spread_multiplier_ = 0.0f;
};

// Zig-zag across lines: with L = linesCount − 1, index i turns by lerp(from, to, t), t = (i mod
// L) / L, mirrored on odd lines. A line count below 2 is refused (it would divide by zero).
class OrderedAngleSpreadRegulator final : public BaseAngleSpreadRegulator {
 public:
  static void Describe(engine::ComponentType<OrderedAngleSpreadRegulator>& type);
  // Throws std::invalid_argument below 2.
  void SetLines(int linesCount, float fromAngle, float toAngle);
  engine::Vector2 GetAimVector(int count, int currentIndex, engine::Vector2 baseAimVector, engine::Vector2,
                               engine::Vector2) override;

 private:
  int lines_count_ = 2;
  // [minimum, maximum] in the file.
  engine::Vector2 from_to_angle_;
};

class OrderedBySpeedAngleSpreadRegulator final : public BaseAngleSpreadRegulator {
 public:
  static void Describe(engine::ComponentType<OrderedBySpeedAngleSpreadRegulator>& type);
  void SetMultipliers(float from, float to) noexcept { from_to_ = {from, to}; }
  engine::Vector2 GetAimVector(int count, int currentIndex, engine::Vector2 baseAimVector, engine::Vector2,
                               engine::Vector2) override;

 private:
  engine::Vector2 from_to_;
};

// From the spawn point toward the contact (not normalised); the base aim when they coincide.
class HomingAngleSpreadRegulator final : public BaseAngleSpreadRegulator {
 public:
  static void Describe(engine::ComponentType<HomingAngleSpreadRegulator>&) {}
  engine::Vector2 GetAimVector(int count, int currentIndex, engine::Vector2 baseAimVector, engine::Vector2 contactPoint,
                               engine::Vector2 newSpawnPosition) override;
};

enum class SpreadOrderType : std::int32_t { None = 0, Straight = 1, Reverse = 2, EdgeToCenter = 3 };

// The slot an index takes: straight i, reverse count − 1 − i, edge to centre 0, n − 1, 1, n − 2, …
int SpreadOrderIndex(SpreadOrderType type, int count, int currentIndex);

class BasePositionSpreadRegulator : public engine::Component {
 public:
  virtual engine::Vector2 GetPosition(int count, int currentIndex, engine::Vector2 basePosition,
                                      const foundation::Bounds& weaponBounds) = 0;

 protected:
  SpreadOrderType order_type_ = SpreadOrderType::Straight;
};

// A row centred on the base point, deltaX apart, kept inside the weapon bounds shrunk by 1.
class HorizontalPositionSpreadRegulator final : public BasePositionSpreadRegulator {
 public:
  static constexpr float BoundsOffset = -1.0f;
  static void Describe(engine::ComponentType<HorizontalPositionSpreadRegulator>& type);
  void SetRow(SpreadOrderType order, engine::Vector2 offset, float deltaX) noexcept {
    order_type_ = order;
    position_offset_ = offset;
    delta_x_ = deltaX;
  }
  engine::Vector2 GetPosition(int count, int currentIndex, engine::Vector2 basePosition,
                              const foundation::Bounds& weaponBounds) override;

 private:
  engine::Vector2 position_offset_;
  float delta_x_ = 10.0f;
};

class BaseIndexSpreadRegulator : public engine::Component {
 public:
  virtual std::vector<int> GetIndices(int start, int count) = 0;
};

class AscendingIndexSpreadRegulator final : public BaseIndexSpreadRegulator {
 public:
  static void Describe(engine::ComponentType<AscendingIndexSpreadRegulator>&) {}
  std::vector<int> GetIndices(int start, int count) override;
};

class RandomIndexSpreadRegulator final : public BaseIndexSpreadRegulator {
 public:
  static void Describe(engine::ComponentType<RandomIndexSpreadRegulator>&) {}
  std::vector<int> GetIndices(int start, int count) override;
};

void RegisterSpreadRegulatorComponents();

}  // namespace quillmoor::weapons
