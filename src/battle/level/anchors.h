#pragma once
// The depth layers of a battle: every battle object takes its Z from the level's anchor of its type.

#include <cstdint>
#include <map>
#include <stdexcept>

#include "engine/core/math.h"
#include "engine/core/type_enum.h"

namespace quillmoor::engine {
class Transform;
}

namespace quillmoor::level {

enum class AnchorType : std::int32_t {
  None = 0,
  UnderUi = 1,
  OverTerrain = 2,
  UnderSplineShape = 3,
  UnderTerrain = 4,
  Background = 5,
  OverBackground = 6,
  Vehicle = 7,
  UnderVehicle = 8,
};
QM_ENUM_NAMES(AnchorType, None, UnderUi, OverTerrain, UnderSplineShape, UnderTerrain, Background, OverBackground,
              Vehicle, UnderVehicle);

class AnchorsNotSetUpException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AnchorsContainer {
 public:
  void Register(AnchorType type, float z) { depths_[type] = z; }
  bool Contains(AnchorType type) const { return depths_.contains(type); }
  // Throws AnchorsNotSetUpException for an anchor that was never registered.
  float GetPositionZ(AnchorType type) const;

  engine::Vector3 SetGlobalPositionZ(AnchorType type, engine::Vector3 position) const;
  engine::Vector3 SetGlobalPositionZ(AnchorType type, engine::Vector2 position) const;
  void SetGlobalPositionZ(engine::Transform& transform, AnchorType type) const;

 private:
  std::map<AnchorType, float> depths_;
};

}  // namespace quillmoor::level
