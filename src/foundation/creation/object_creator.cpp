/*
 * Makes and removes copies of templates, choosing between a pool and plain instantiation. An
 * object created with a pool has to be given back with that same pool to be reused, since without
 * one it is destroyed.
 */
#include "foundation/creation/object_creator.h"

#include "engine/scene/destruction.h"

namespace quillmoor::foundation {

std::shared_ptr<engine::GameObject> ObjectCreator::CreateObject(
    const std::shared_ptr<engine::GameObject>& objectTemplate, engine::Transform* anchor,
    const std::shared_ptr<framework::Pool>& pool, bool shouldResetTransform) {
  if (!engine::IsAlive(objectTemplate)) return nullptr;
  std::shared_ptr<engine::GameObject> object;
  if (pool) {
    object = pool->TakeSceneObject(objectTemplate);
    if (object) object->GetTransform().SetParent(anchor, true);
  } else {
    object = engine::Instantiate(*objectTemplate, anchor);
  }
  // The reset comes after parenting, so position zero and scale one are relative to the final
  // anchor.
  if (object && shouldResetTransform) ResetObjectTransform(*object);
  return object;
}

void ObjectCreator::DestroyObject(const std::shared_ptr<engine::GameObject>& object,
                                  const std::shared_ptr<framework::Pool>& pool) {
  if (!engine::IsAlive(object)) return;
  // Going down with its parent (a scene's end): it cannot be moved into the pool any more.
  if (engine::IsBeingDestroyed(*object)) return;
  // A false result means the pool did not take the object, so it falls through to destruction
  // instead of staying in the scene.
  if (pool && pool->Restore(object)) return;
  engine::Destroy(*object);
}

void ObjectCreator::ResetTransform(engine::Transform& transform) {
  transform.SetLocalScale(engine::Vector3::One());
  transform.SetLocalPosition(engine::Vector3::Zero());
  transform.SetLocalRotation(0.0f);
}

}  // namespace quillmoor::foundation
