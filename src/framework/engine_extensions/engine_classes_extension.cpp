/*
 * Destroys objects that are still alive and resets transforms, reaching a world scale by dividing
 * out the scale inherited from the parents.
 */
#include "framework/engine_extensions/engine_classes_extension.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillmoor::framework {

namespace {

// The engine's tolerant comparison with zero.
bool IsAboutZero(float value) {
  // The relative term never exceeds the magnitude itself, so the absolute one decides: only zero
  // and magnitudes under eight denormal steps, about 1.1e-44, pass.
  return std::fabs(value) < std::max(0.000001f * std::fabs(value), std::numeric_limits<float>::denorm_min() * 8.0f);
}

float NonZero(float value) { return IsAboutZero(value) ? std::numeric_limits<float>::min() : value; }

}  // namespace

void EngineClassesExtension::SafeDestroy(engine::Object* object) {
  if (engine::IsAlive(object)) engine::Destroy(*object);
}

void EngineClassesExtension::LocalReset(engine::Transform& transform, float z) {
  transform.SetLocalPosition({0.0f, 0.0f, z});
  transform.SetLocalRotation(0.0f);
  transform.SetLocalScale(engine::Vector3::One());
}

void EngineClassesExtension::GlobalReset(engine::Transform& transform, float z) {
  transform.SetPosition({0.0f, 0.0f, z});
  transform.SetRotation(0.0f);
  SetGlobalScale(transform, engine::Vector3::One());
}

void EngineClassesExtension::SetGlobalScale(engine::Transform& transform, engine::Vector3 scale) {
  // With the local scale at one, the lossy scale read next is the parents' alone: under a parent
  // of 2, a wanted 1 becomes 1 / 2 = 0.5.
  transform.SetLocalScale(engine::Vector3::One());
  const engine::Vector3 world = transform.GetLossyScale();
  transform.SetLocalScale({scale.x / NonZero(world.x), scale.y / NonZero(world.y), scale.z / NonZero(world.z)});
}

}  // namespace quillmoor::framework
