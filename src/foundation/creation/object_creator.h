#pragma once
// Creates and destroys scene objects made from templates: taken from a pool when one is
// given, instantiated otherwise. Main thread only.

#include <memory>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "framework/pools/pool.h"

namespace quillmoor::foundation {

class ObjectCreator {
 public:
  // With a pool: a copy taken from it and moved under `anchor` (the scene root without one);
  // without: a copy instantiated under `anchor`. With `shouldResetTransform` the object gets
  // local position zero, no rotation and scale one. Null for a null template or when the
  // pool gives nothing.
  static std::shared_ptr<engine::GameObject> CreateObject(const std::shared_ptr<engine::GameObject>& objectTemplate,
                                                          engine::Transform* anchor = nullptr,
                                                          const std::shared_ptr<framework::Pool>& pool = nullptr,
                                                          bool shouldResetTransform = true);

  // The same, handing out the object's T (null when the object or the component is missing).
  template <class T>
  static std::shared_ptr<T> CreateObject(const std::shared_ptr<engine::GameObject>& objectTemplate,
                                         engine::Transform* anchor = nullptr,
                                         const std::shared_ptr<framework::Pool>& pool = nullptr,
                                         bool shouldReset = true) {
    auto object = CreateObject(objectTemplate, anchor, pool, shouldReset);
    return object ? object->GetComponent<T>() : nullptr;
  }

  // Gives the object back to the pool; destroys it when there is no pool or the object did
  // not come from it.
  static void DestroyObject(const std::shared_ptr<engine::GameObject>& object,
                            const std::shared_ptr<framework::Pool>& pool = nullptr);

  // Internal.
  static void ResetObjectTransform(engine::GameObject& object) { ResetTransform(object.GetTransform()); }
  static void ResetTransform(engine::Transform& transform);
};

}  // namespace quillmoor::foundation
