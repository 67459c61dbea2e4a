/*
 * Measures a world-space rectangle in another transform's local space, and copies or resets local
 * transform values. The two writing helpers hand back the transform they changed, so calls can be
 * chained.
 */
#include "foundation/components/transform_extensions.h"

#include <algorithm>

#include "framework/engine_extensions/engine_classes_extension.h"

namespace quillmoor::foundation {

Bounds TransformExtensions::TransformBoundsTo(const IRectWorldCorners* rectChild, const engine::Transform& root) {
  if (rectChild == nullptr) return {};
  const auto corners = rectChild->GetWorldCorners();
  Bounds bounds;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const engine::Vector3 point = root.InverseTransformPoint(corners[i]);
    // The first corner seeds both ends, because growing from a zero box would pull the origin in.
    // Local x values 2, 2, 5, 5 give min 2 and max 5, not min 0.
    if (i == 0) {
      bounds.min = bounds.max = point;
      continue;
    }
    bounds.min = {std::min(bounds.min.x, point.x), std::min(bounds.min.y, point.y), std::min(bounds.min.z, point.z)};
    bounds.max = {std::max(bounds.max.x, point.x), std::max(bounds.max.y, point.y), std::max(bounds.max.z, point.z)};
  }
  return bounds;
}

engine::Transform& TransformExtensions::CopyLocalValuesFrom(engine::Transform& to, const engine::Transform& from) {
  to.SetLocalPositionAndRotation(from.GetLocalPosition(), from.GetLocalRotation());
  to.SetLocalScale(from.GetLocalScale());
  return to;
}

engine::Transform& TransformExtensions::ResetValues(engine::Transform& transform) {
  framework::EngineClassesExtension::LocalReset(transform);
  return transform;
}

}  // namespace quillmoor::foundation
