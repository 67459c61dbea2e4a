#pragma once
// Single-coordinate placement setters and the full hierarchy name of a transform.

#include <string>

#include "engine/scene/transform.h"

namespace quillmoor::framework {

class TransformExtension {
 public:
  static void SetLocalPositionX(engine::Transform& transform, float x);
  static void SetLocalPositionY(engine::Transform& transform, float y);
  static void SetLocalPositionZ(engine::Transform& transform, float z);
  static void SetGlobalPositionX(engine::Transform& transform, float x);
  static void SetGlobalPositionY(engine::Transform& transform, float y);
  static void SetGlobalPositionZ(engine::Transform& transform, float z);

  // "/" + name for each level from the root down: "/Root/Panel/Button"; "" for none.
  static std::string FullTransformName(const engine::Transform* transform);
};

}  // namespace quillmoor::framework
