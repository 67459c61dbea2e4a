/*
 * Turns a game object into its hierarchy path by handing its transform to the framework helper;
 * destroyed objects are answered before their transform is touched.
 */
#include "foundation/components/scene_object_extensions.h"

#include "framework/engine_extensions/transform_extension.h"

namespace quillmoor::foundation {

std::string SceneObjectExtensions::GetFullPath(const engine::GameObject& object) {
  if (object.IsDestroyed()) return {};
  return framework::TransformExtension::FullTransformName(&object.GetTransform());
}

}  // namespace quillmoor::foundation
