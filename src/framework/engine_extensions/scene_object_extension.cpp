/*
 * Finds a component by runtime type among an object's ancestors and sets a layer down a whole
 * subtree.
 */
#include "framework/engine_extensions/scene_object_extension.h"

#include "engine/scene/component_registry.h"

namespace quillmoor::framework {

std::shared_ptr<engine::Component> SceneObjectExtension::GetComponentOnlyInParent(const engine::GameObject* object,
                                                                                  std::type_index type) {
  const engine::ComponentTypeInfo* info = engine::ComponentRegistry::Find(type);
  if (info == nullptr || !engine::IsAlive(object)) return nullptr;
  for (const engine::GameObject* level = object->GetParent(); level != nullptr; level = level->GetParent()) {
    // Only this level is skipped and the climb goes on: with an active root above an inactive
    // parent, the root is still searched.
    if (!level->IsActiveInHierarchy()) continue;
    for (const auto& component : level->GetAllComponents())
      if (info->is_instance(*component)) return component;
  }
  return nullptr;
}

std::vector<std::shared_ptr<engine::Object>> SceneObjectExtension::GetAllObjectsInScene(std::type_index) { return {}; }

void SceneObjectExtension::SetLayerRecursively(engine::GameObject* object, int layer) {
  // Also ends the recursion at a child that is already destroyed; its siblings are still handled.
  if (!engine::IsAlive(object)) return;
  object->SetLayer(layer);
  for (int i = 0, n = object->GetChildCount(); i < n; ++i) SetLayerRecursively(&object->GetChild(i), layer);
}

}  // namespace quillmoor::framework
