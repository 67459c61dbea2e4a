#include "battle/level/anchors.h"

#include "engine/scene/transform.h"

namespace quillmoor::level {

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
  position.z = GetPositionZ(type);
  transform.SetPosition(position);
}

}  // namespace quillmoor::level
