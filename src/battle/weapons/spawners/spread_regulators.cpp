/*
 * Works out how the sub-weapons of one spawn differ from each other. Angle regulators turn or
 * scale a base aim vector, the position regulator moves a base point, and index regulators list
 * the indices to be used. A result depends on the arguments and the component's fields, plus
 * engine::Random or a shuffle in the random variants, and no call leaves state behind for the
 * next. The fields are filled from the template through Describe, and the Normal and Random angle
 * regulators can have theirs replaced by external weapon settings.
 */
#include "battle/weapons/spawners/spread_regulators.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <stdexcept>

#include "engine/core/content.h"
#include "engine/core/random.h"
#include "framework/extensions/array_extension.h"
#include "settings/weapons/weapon_settings_container.h"

namespace quillmoor::weapons {

namespace {
// A spread is an angle in degrees.
constexpr engine::ValueRange kDegreesSpread = engine::Between(0, 360);
}  // namespace

// The standard 2D rotation, which keeps the length of `v`: (1, 0) turned by 90 gives (0, 1). The
// degrees become radians first because std::cos and std::sin expect them.
engine::Vector2 RotateDegrees(engine::Vector2 v, float degrees) {
  const float r = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

void NormalAngleSpreadRegulator::Describe(engine::ComponentType<NormalAngleSpreadRegulator>& type) {
  type.Field("angleSpread", &NormalAngleSpreadRegulator::angle_spread_, kDegreesSpread);
}

// Replaces the value held so far, so whichever of the template, SetAngleSpread and this call comes
// last decides the fan.
void NormalAngleSpreadRegulator::SetExternalSettings(const settings::ExternalWeaponSettings& settings) {
  angle_spread_ = settings.AngleSpread();
}

// Index i turns by (i − (count − 1) / 2) steps. With a spread of 30 and a count of 3 the step is
// 20 and the turns are −20, 0 and 20. The outermost aims stay short of the full spread, and a
// single sub-weapon keeps the base aim.
engine::Vector2 NormalAngleSpreadRegulator::GetAimVector(int count, int currentIndex, engine::Vector2 baseAimVector,
                                                         engine::Vector2, engine::Vector2) {
  // Keeps the division below away from a zero count.
  if (count < 1) return baseAimVector;
  const float step = 2.0f * angle_spread_ / static_cast<float>(count);
  return RotateDegrees(baseAimVector, ((1.0f - static_cast<float>(count)) * 0.5f + currentIndex) * step);
}

void RandomAngleSpreadRegulator::Describe(engine::ComponentType<RandomAngleSpreadRegulator>& type) {
  type.Field("angleSpread", &RandomAngleSpreadRegulator::angle_spread_, kDegreesSpread)
      .Field("strengthSpreadMultiplier", &RandomAngleSpreadRegulator::strength_spread_multiplier_,
             engine::kNonNegative);
}

void RandomAngleSpreadRegulator::SetExternalSettings(const settings::ExternalWeaponSettings& settings) {
  angle_spread_ = settings.AngleSpread();
  strength_spread_multiplier_ = settings.StrengthSpread();
}

// Ignores count and index, so the aims are independent draws and may lie close together. The angle
// is drawn before the strength; swapping the two draws would change the outcome of the same random
// sequence.
engine::Vector2 RandomAngleSpreadRegulator::GetAimVector(int, int, engine::Vector2 baseAimVector, engine::Vector2,
                                                         engine::Vector2) {
  const engine::Vector2 turned = RotateDegrees(baseAimVector, engine::Random::Range(-angle_spread_, angle_spread_));
  // A strength of 0.2 draws r from −0.2 to 0.2, so the aim is scaled by a factor between 0.8 and
  // 1.2.
  const float r = engine::Random::Range(-strength_spread_multiplier_, strength_spread_multiplier_);
  return turned * (1.0f - r);
}

void OrderedAngleSpreadRegulator::Describe(engine::ComponentType<OrderedAngleSpreadRegulator>& type) {
  // One line has no second end to zig-zag to (and would divide by zero).
  type.Field("linesCount", &OrderedAngleSpreadRegulator::lines_count_, engine::AtLeast(2))
      .Field("fromToAngle", &OrderedAngleSpreadRegulator::from_to_angle_);
}

// The check comes before both assignments, so a refused call leaves the earlier lines and angles
// in place.
void OrderedAngleSpreadRegulator::SetLines(int linesCount, float fromAngle, float toAngle) {
  if (linesCount < 2) throw std::invalid_argument("linesCount must be at least 2");
  lines_count_ = linesCount;
  from_to_angle_ = {fromAngle, toAngle};
}

// With linesCount 4, from −30 and to 30, indices 0 to 6 turn by −30, −10, 10, 30, 10, −10 and −30.
// The sweep has three steps each way, and an end angle is not repeated when the direction changes.
engine::Vector2 OrderedAngleSpreadRegulator::GetAimVector(int, int currentIndex, engine::Vector2 baseAimVector,
                                                          engine::Vector2, engine::Vector2) {
  // From here on `lines` is the number of steps between the two ends, one less than the count. The
  // floor of 2 keeps it at 1 or more, as it divides twice below.
  const int lines = std::max(lines_count_, 2) - 1;
  const int line = currentIndex / lines;
  float t = static_cast<float>(currentIndex % lines) / static_cast<float>(lines);
  // Odd sweeps run backwards: index 3 in the example has remainder 0, which becomes t = 1, the far
  // end.
  if (line % 2 != 0) t = 1.0f - t;
  // Matters only for a negative index, whose remainder is zero or negative in C++: index −1 with
  // three steps gives t = −1/3, which is raised to 0.
  t = std::clamp(t, 0.0f, 1.0f);
  return RotateDegrees(baseAimVector, from_to_angle_.x + (from_to_angle_.y - from_to_angle_.x) * t);
}

void OrderedBySpeedAngleSpreadRegulator::Describe(engine::ComponentType<OrderedBySpeedAngleSpreadRegulator>& type) {
  type.Field("fromToSpreadSpeedMultiplier", &OrderedBySpeedAngleSpreadRegulator::from_to_);
}

// Changes the length of the aim and leaves the angle alone. The interpolated value is the share
// taken off: from 0 to 0.4 with a count of 4 gives the factors 1, 0.9, 0.8 and 0.7. The `to` value
// itself is not reached, because the last index gives t = 3/4.
engine::Vector2 OrderedBySpeedAngleSpreadRegulator::GetAimVector(int count, int currentIndex,
                                                                 engine::Vector2 baseAimVector, engine::Vector2,
                                                                 engine::Vector2) {
  // The cast makes this a float division; between integers, each index below count would give 0. A
  // count of 0 or less uses the `from` value.
  const float t = count > 0 ? std::clamp(static_cast<float>(currentIndex) / count, 0.0f, 1.0f) : 0.0f;
  return baseAimVector * (1.0f - (from_to_.x + (from_to_.y - from_to_.x) * t));
}

engine::Vector2 HomingAngleSpreadRegulator::GetAimVector(int, int, engine::Vector2 baseAimVector,
                                                         engine::Vector2 contactPoint,
                                                         engine::Vector2 newSpawnPosition) {
  // The length of the result is the distance to the contact, so the length of the base aim is
  // lost. Points closer than about 0.00001 count as coinciding, since they give no usable
  // direction.
  const engine::Vector2 toContact = contactPoint - newSpawnPosition;
  return toContact.SqrMagnitude() < 1e-10f ? baseAimVector : toContact;
}

// For a count of 5, EdgeToCenter maps indices 0 to 4 to slots 0, 4, 1, 3 and 2. While the index
// lies in [0, count) each slot is taken once; nothing here checks that range.
int SpreadOrderIndex(SpreadOrderType type, int count, int currentIndex) {
  switch (type) {
    case SpreadOrderType::Reverse: return count - 1 - currentIndex;
    case SpreadOrderType::EdgeToCenter: {
      const int h = currentIndex / 2;
      return currentIndex % 2 == 0 ? h : count - 1 - h;
    }
    // None and Straight both end here.
    default: return currentIndex;
  }
}

void HorizontalPositionSpreadRegulator::Describe(engine::ComponentType<HorizontalPositionSpreadRegulator>& type) {
  type.Field("orderType", &HorizontalPositionSpreadRegulator::order_type_)
      .Field("positionOffset", &HorizontalPositionSpreadRegulator::position_offset_)
      .Field("deltaX", &HorizontalPositionSpreadRegulator::delta_x_);
}

// The order type decides only which index gets which place; the row itself stays the same. With a
// count of 3 and a deltaX of 10, slots 0, 1 and 2 stand at −10, 0 and 10 from the offset base
// point. Places beyond the bounds are pulled to the edge, so several sub-weapons can share one x
// there.
engine::Vector2 HorizontalPositionSpreadRegulator::GetPosition(int count, int currentIndex,
                                                               engine::Vector2 basePosition,
                                                               const foundation::Bounds& weaponBounds) {
  const int k = SpreadOrderIndex(order_type_, count, currentIndex);
  // The size shrinks by 1 on each axis: half of it at each side.
  const float inset = -0.5f * BoundsOffset;
  const float minX = weaponBounds.min.x + inset, maxX = weaponBounds.max.x - inset;
  const float minY = weaponBounds.min.y + inset, maxY = weaponBounds.max.y - inset;
  const float x = basePosition.x + position_offset_.x + ((1.0f - count) * 0.5f + k) * delta_x_;
  const float y = basePosition.y + position_offset_.y;
  // In a box narrower than 1 the two inset edges cross over. Sorting them first is required, as
  // std::clamp is undefined when its low bound exceeds the high one.
  return {std::clamp(x, std::min(minX, maxX), std::max(minX, maxX)),
          std::clamp(y, std::min(minY, maxY), std::max(minY, maxY))};
}

std::vector<int> AscendingIndexSpreadRegulator::GetIndices(int start, int count) {
  // A negative count gives an empty list; cast directly to std::size_t it would ask for an
  // enormous vector.
  std::vector<int> indices(static_cast<std::size_t>(std::max(count, 0)));
  std::iota(indices.begin(), indices.end(), start);
  return indices;
}

// Shuffles the ascending run, so each index from start to start + count − 1 still occurs exactly
// once.
std::vector<int> RandomIndexSpreadRegulator::GetIndices(int start, int count) {
  std::vector<int> indices(static_cast<std::size_t>(std::max(count, 0)));
  std::iota(indices.begin(), indices.end(), start);
  framework::ArrayExtension::Shuffle(indices);
  return indices;
}

// The strings are the type names that templates use, so renaming one here breaks the templates
// that refer to it.
void RegisterSpreadRegulatorComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::RegisterOnce<NormalAngleSpreadRegulator>("NormalAngleSpreadRegulator");
  ComponentRegistry::RegisterOnce<RandomAngleSpreadRegulator>("RandomAngleSpreadRegulator");
  ComponentRegistry::RegisterOnce<OrderedAngleSpreadRegulator>("OrderedAngleSpreadRegulator");
  ComponentRegistry::RegisterOnce<OrderedBySpeedAngleSpreadRegulator>("OrderedBySpeedAngleSpreadRegulator");
  ComponentRegistry::RegisterOnce<HomingAngleSpreadRegulator>("HomingAngleSpreadRegulator");
  ComponentRegistry::RegisterOnce<HorizontalPositionSpreadRegulator>("HorizontalPositionSpreadRegulator");
  ComponentRegistry::RegisterOnce<AscendingIndexSpreadRegulator>("AscendingIndexSpreadRegulator");
  ComponentRegistry::RegisterOnce<RandomIndexSpreadRegulator>("RandomIndexSpreadRegulator");
}

}  // namespace quillmoor::weapons
