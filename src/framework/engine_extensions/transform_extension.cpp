#include "framework/engine_extensions/transform_extension.h"

#include <vector>

#include "engine/scene/game_object.h"

namespace quillmoor::framework {

void TransformExtension::SetLocalPositionX(engine::Transform& transform, float x) {
  auto position = transform.GetLocalPosition();
  position.x = x;
  transform.SetLocalPosition(position);
}

void TransformExtension::SetLocalPositionY(engine::Transform& transform, float y) {
  auto position = transform.GetLocalPosition();
  position.y = y;
  transform.SetLocalPosition(position);
}

void TransformExtension::SetLocalPositionZ(engine::Transform& transform, float z) {
  auto position = transform.GetLocalPosition();
  position.z = z;
  transform.SetLocalPosition(position);
}

void TransformExtension::SetGlobalPositionX(engine::Transform& transform, float x) {
  auto position = transform.GetPosition();
  position.x = x;
  transform.SetPosition(position);
}

void TransformExtension::SetGlobalPositionY(engine::Transform& transform, float y) {
  auto position = transform.GetPosition();
  position.y = y;
  transform.SetPosition(position);
}

void TransformExtension::SetGlobalPositionZ(engine::Transform& transform, float z) {
  auto position = transform.GetPosition();
  position.z = z;
  transform.SetPosition(position);
}

std::string TransformExtension::FullTransformName(const engine::Transform* transform) {
  if (!engine::IsAlive(transform) || transform->TryGetGameObject() == nullptr) return {};
  std::vector<const engine::Transform*> levels;
  for (const engine::Transform* level = transform; level != nullptr; level = level->GetParent())
    levels.push_back(level);
  std::string name;
  for (auto it = levels.rbegin(); it != levels.rend(); ++it) name += "/" + (*it)->GetGameObject().GetName();
  return name;
}

}  // namespace quillmoor::framework
