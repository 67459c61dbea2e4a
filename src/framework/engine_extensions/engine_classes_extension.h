#pragma once
// Scene lookups, template instantiation by path and transform resets.

#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/scene/transform.h"
#include "engine/scene/vector.h"

namespace quillmoor::framework {

class EngineClassesExtension {
 public:
  // Null for an unloaded scene; else the first T on an object of that scene active in the
  // hierarchy, failing that the first T of the scene active or not.
  template <class T>
  static std::shared_ptr<T> GetRootComponent(const engine::Scene& scene) {
    if (!scene.IsLoaded()) return nullptr;
    for (bool includeInactive : {false, true}) {
      for (const auto& root : scene.GetRootGameObjects()) {
        if (!engine::IsAlive(root)) continue;
        if (auto found = root->template GetComponentInChildren<T>(includeInactive)) return found;
      }
    }
    return nullptr;
  }

  // A copy of the template at `path` (content/templates/<path>.json) under `parent`: the
  // object itself, or its component T. Throws engine::SceneFileError for a missing or faulty
  // template; null when the template has no T.
  template <class T>
  static std::shared_ptr<T> Instantiate(std::string_view path, engine::Transform* parent = nullptr) {
    auto loaded = engine::LoadTemplate(path);
    if constexpr (std::is_same_v<T, engine::GameObject>) {
      return engine::Instantiate(*loaded, parent);
    } else {
      static_assert(std::is_base_of_v<engine::Component, T>, "T is GameObject or a component");
      auto component = loaded->template GetComponent<T>();
      return component ? engine::Instantiate(*component, parent) : nullptr;
    }
  }

  // The engine's deferred destroy; nothing for an object already gone.
  static void SafeDestroy(engine::Object* object);

  // Local position (0, 0, z), no rotation, scale one.
  static void LocalReset(engine::Transform& transform, float z = 0.0f);
  // World position (0, 0, z), no rotation, world scale one.
  static void GlobalReset(engine::Transform& transform, float z = 0.0f);
  // A local scale that gives `scale` in the world; a parent axis of (about) zero scale is
  // taken as the smallest normal float so the result stays finite.
  static void SetGlobalScale(engine::Transform& transform, engine::Vector3 scale);
};

}  // namespace quillmoor::framework
