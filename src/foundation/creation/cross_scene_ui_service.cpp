/*
 * Enters the service in the start-up queue, names its component type and field, and manages the
 * root it holds by handle. Clearing goes through ObjectCreator without a pool, so the children are
 * destroyed rather than kept for reuse.
 */
#include "foundation/creation/cross_scene_ui_service.h"

#include <vector>

#include "engine/scene/game_object.h"
#include "foundation/creation/object_creator.h"
#include "framework/startup/init_queue_service_types.h"

namespace quillmoor::foundation {

QM_REGISTER_INIT_QUEUE_SERVICE(CrossSceneUIService);

void CrossSceneUIService::Describe(engine::ComponentType<CrossSceneUIService>& type) {
  type.Field("objectsRoot", &CrossSceneUIService::objects_root_);
}

void CrossSceneUIService::Register() {
  engine::ComponentRegistry::Register<CrossSceneUIService>("CrossSceneUIService");
}

void CrossSceneUIService::SetRoot(engine::Transform* root) {
  objects_root_ =
      root ? engine::Handle<engine::Transform>(std::static_pointer_cast<engine::Transform>(root->shared_from_this()))
           : engine::Handle<engine::Transform>();
}

void CrossSceneUIService::ClearAll() {
  engine::Transform* root = Root();
  if (root == nullptr) return;
  std::vector<std::shared_ptr<engine::GameObject>> children;
  children.reserve(static_cast<std::size_t>(root->GetChildCount()));
  // The children are collected first because destroying them while walking the root could shift
  // the indexes; the shared pointers keep them valid until the second loop is done.
  for (int i = 0; i < root->GetChildCount(); ++i) children.push_back(root->GetChild(i).GetGameObject().GetPtr());
  for (const auto& child : children) ObjectCreator::DestroyObject(child);
}

}  // namespace quillmoor::foundation
