/*
 * Keeps one depth per anchor type and writes it into the Z of positions and transforms, leaving X
 * and Y alone. The static queries forward to the container that last called Initialize, so a depth
 * must be registered there before anything is placed by it.
 */
#include "battle/level/anchors.h"

#include "engine/scene/transform.h"

namespace quillmoor::level {

AnchorsContainer::~AnchorsContainer() {
  // A copy never becomes active by being copied, so destroying it leaves the active container in
  // place.
  if (instance_ == this) instance_ = nullptr;
}

void AnchorsContainer::Register(AnchorType type, float z) {
  if (type == AnchorType::None) throw AnchorsNotSetUpException("Anchors not set up correctly!");
  // Registering a type again replaces its depth.
  depths_[type] = z;
}

// Takes over from any container already active, whose later Deinitialize then leaves this one
// active.
void AnchorsContainer::Initialize() { instance_ = this; }

void AnchorsContainer::Deinitialize() {
  if (instance_ == this) instance_ = nullptr;
  depths_.clear();
}

const AnchorsContainer& AnchorsContainer::Active() {
  if (instance_ == nullptr) throw AnchorsContainerInstanceNotExistException();
  return *instance_;
}

float AnchorsContainer::GetActivePositionZ(AnchorType type) { return Active().GetPositionZ(type); }
engine::Vector3 AnchorsContainer::SetActivePositionZ(engine::Vector3 position, AnchorType type) {
  return Active().SetGlobalPositionZ(type, position);
}
engine::Vector3 AnchorsContainer::SetActivePositionZ(engine::Vector2 position, AnchorType type) {
  return Active().SetGlobalPositionZ(type, position);
}
void AnchorsContainer::SetActivePositionZ(engine::Transform& transform, AnchorType type) {
  Active().SetGlobalPositionZ(transform, type);
}

float AnchorsContainer::GetPositionZ(AnchorType type) const {
  auto it = depths_.find(type);
  if (it == depths_.end()) {
    throw AnchorsNotSetUpException("Anchor '" + engine::EnumToString(type) + "' is not set up.");
  }
  return it->second;
}

engine::Vector3 AnchorsContainer::SetGlobalPositionZ(AnchorType type, engine::Vector3 position) const {
  position.z = GetPositionZ(type);
  return position;
}

engine::Vector3 AnchorsContainer::SetGlobalPositionZ(AnchorType type, engine::Vector2 position) const {
  return {position.x, position.y, GetPositionZ(type)};
}

void AnchorsContainer::SetGlobalPositionZ(engine::Transform& transform, AnchorType type) const {
  auto position = transform.GetPosition();
  // An unregistered type throws here, before the transform has been changed.
  position.z = GetPositionZ(type);
  transform.SetPosition(position);
}

}  // namespace quillmoor::level
