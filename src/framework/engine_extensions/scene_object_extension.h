#pragma once
// Searches and settings over scene object trees. A destroyed object counts as none.
// Main thread only.

#include <memory>
#include <typeindex>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace quillmoor::framework {

class SceneObjectExtension {
 public:
  // The object's own T, else the first T found depth first among its children in order
  // (active or not).
  template <class T>
  static std::shared_ptr<T> FindComponentInChildren(const engine::GameObject* object) {
    if (!engine::IsAlive(object)) return nullptr;
    if (auto own = object->GetComponent<T>()) return own;
    for (int i = 0, n = object->GetChildCount(); i < n; ++i)
      if (auto found = FindComponentInChildren<T>(&object->GetChild(i))) return found;
    return nullptr;
  }

  // The first T on the object or, going up, on its ancestors (active or not).
  template <class T>
  static std::shared_ptr<T> FindComponentInParent(const engine::GameObject* object) {
    if (!engine::IsAlive(object)) return nullptr;
    for (const engine::GameObject* level = object; level != nullptr; level = level->GetParent())
      if (auto found = level->GetComponent<T>()) return found;
    return nullptr;
  }

  // Appends every T of the object and its descendants, depth first, the object first.
  template <class T>
  static void FindComponentsInChildren(const engine::GameObject* object, std::vector<std::shared_ptr<T>>& list) {
    if (!engine::IsAlive(object)) return;
    for (auto& component : object->GetComponents<T>()) list.push_back(std::move(component));
    for (int i = 0, n = object->GetChildCount(); i < n; ++i) FindComponentsInChildren<T>(&object->GetChild(i), list);
  }

  // The engine's search of the object and its active children.
  template <class T>
  static bool TryGetComponentInChildren(const engine::GameObject* object, std::shared_ptr<T>& component) {
    component = engine::IsAlive(object) ? object->GetComponentInChildren<T>(false) : nullptr;
    return component != nullptr;
  }

  // From the parent up (never the object itself): the T of the first ancestor that is active
  // in the hierarchy and has one.
  template <class T>
  static std::shared_ptr<T> GetComponentOnlyInParent(const engine::GameObject* object) {
    if (!engine::IsAlive(object)) return nullptr;
    for (const engine::GameObject* level = object->GetParent(); level != nullptr; level = level->GetParent()) {
      if (!level->IsActiveInHierarchy()) continue;
      if (auto found = level->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  // The same for a component type known to the component registry (null for any other).
  static std::shared_ptr<engine::Component> GetComponentOnlyInParent(const engine::GameObject* object,
                                                                     std::type_index type);

  // `cached` when it is set; else the object's T, added when missing, stored in `cached`.
  template <class T>
  static std::shared_ptr<T> GetRequiredComponent(engine::GameObject& object, std::shared_ptr<T>& cached) {
    if (engine::IsAlive(cached)) return cached;
    cached = object.GetOrAddComponent<T>();
    return cached;
  }

  // A scene-wide search belongs to the editor: always empty in the running game.
  template <class T>
  static std::vector<std::shared_ptr<T>> GetAllObjectsInScene() {
    return {};
  }
  static std::vector<std::shared_ptr<engine::Object>> GetAllObjectsInScene(std::type_index type);

  // The layer of the object and every descendant.
  static void SetLayerRecursively(engine::GameObject* object, int layer);
};

}  // namespace quillmoor::framework
