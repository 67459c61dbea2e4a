/*
 * Changes one coordinate of a transform's position and builds a transform's path of names. The six
 * setters differ only in the space and the axis they pass to one shared helper, which does the
 * reading and writing.
 */
#include "framework/engine_extensions/transform_extension.h"

#include <vector>

#include "engine/scene/game_object.h"

namespace quillmoor::framework {

namespace {

// Replaces one axis of the local (or world) position, keeping the other two.
void SetPositionAxis(engine::Transform& transform, bool local, float engine::Vector3::*axis, float value) {
  // Works on a copy, so nothing moves until the write below. Reading and writing must use the same
  // space: world coordinates stored as local ones would shift a transform whose parent is not at
  // the origin.
  auto position = local ? transform.GetLocalPosition() : transform.GetPosition();
  position.*axis = value;
  if (local) {
    transform.SetLocalPosition(position);
  } else {
    transform.SetPosition(position);
  }
}

}  // namespace

void TransformExtension::SetLocalPositionX(engine::Transform& transform, float x) {
  SetPositionAxis(transform, true, &engine::Vector3::x, x);
}
void TransformExtension::SetLocalPositionY(engine::Transform& transform, float y) {
  SetPositionAxis(transform, true, &engine::Vector3::y, y);
}
void TransformExtension::SetLocalPositionZ(engine::Transform& transform, float z) {
  SetPositionAxis(transform, true, &engine::Vector3::z, z);
}
void TransformExtension::SetGlobalPositionX(engine::Transform& transform, float x) {
  SetPositionAxis(transform, false, &engine::Vector3::x, x);
}
void TransformExtension::SetGlobalPositionY(engine::Transform& transform, float y) {
  SetPositionAxis(transform, false, &engine::Vector3::y, y);
}
void TransformExtension::SetGlobalPositionZ(engine::Transform& transform, float z) {
  SetPositionAxis(transform, false, &engine::Vector3::z, z);
}

std::string TransformExtension::FullTransformName(const engine::Transform* transform) {
  if (!engine::IsAlive(transform) || transform->TryGetGameObject() == nullptr) return {};
  std::vector<const engine::Transform*> levels;
  // Climbs from the transform to its root, so Button under Panel under Root gives Button, Panel,
  // Root; the reverse loop below then puts the root first.
  for (const engine::Transform* level = transform; level != nullptr; level = level->GetParent())
    levels.push_back(level);
  std::string name;
  for (auto it = levels.rbegin(); it != levels.rend(); ++it) name += "/" + (*it)->GetGameObject().GetName();
  return name;
}

}  // namespace quillmoor::framework
