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

class AnchorsContainerInstanceNotExistException : public std::runtime_error {
 public:
  AnchorsContainerInstanceNotExistException() : std::runtime_error("Anchors container instance not exist!") {}
};

// One container is the battle's active one between Initialize and Deinitialize; objects placed
// without a container at hand ask it through the static queries. Main thread only.
class AnchorsContainer {
 public:
  AnchorsContainer() = default;
  AnchorsContainer(const AnchorsContainer&) = default;
  AnchorsContainer& operator=(const AnchorsContainer&) = default;
  ~AnchorsContainer();

  // Throws AnchorsNotSetUpException "Anchors not set up correctly!" for the None type.
  void Register(AnchorType type, float z);
  bool Contains(AnchorType type) const { return depths_.contains(type); }
  // Throws AnchorsNotSetUpException for an anchor that was never registered.
  float GetPositionZ(AnchorType type) const;

  engine::Vector3 SetGlobalPositionZ(AnchorType type, engine::Vector3 position) const;
  engine::Vector3 SetGlobalPositionZ(AnchorType type, engine::Vector2 position) const;
  void SetGlobalPositionZ(engine::Transform& transform, AnchorType type) const;

  // Makes this the active container; Deinitialize clears it (only when it is the active one) and
  // forgets every depth.
  void Initialize();
  void Deinitialize();

  // The active container, or null between battles.
  static const AnchorsContainer* Instance() noexcept { return instance_; }
  // The active container's; throws AnchorsContainerInstanceNotExistException without one.
  static float GetActivePositionZ(AnchorType type);
  static engine::Vector3 SetActivePositionZ(engine::Vector3 position, AnchorType type);
  static engine::Vector3 SetActivePositionZ(engine::Vector2 position, AnchorType type);
  static void SetActivePositionZ(engine::Transform& transform, AnchorType type);

 private:
  static const AnchorsContainer& Active();
  static inline const AnchorsContainer* instance_ = nullptr;

  std::map<AnchorType, float> depths_;
};

}  // namespace quillmoor::level
