/*
 * Gives a target transform a random rotation once, at Start, or logs an error and does nothing
 * when there is no target.
 */
#include "foundation/components/random_rotation_behaviour.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/game_object.h"

namespace quillmoor::foundation {

void RandomRotationBehaviour::Describe(engine::ComponentType<RandomRotationBehaviour>& type) {
  type.Field("transform", &RandomRotationBehaviour::transform_);
}

void RandomRotationBehaviour::Start() {
  auto* target = transform_.Get();
  if (target == nullptr) {
    engine::LogError("RandomRotationBehaviour on '" + GetGameObject().GetName() + "': transform is not set");
    return;
  }
  // Replaces the rotation instead of adding to it, so the authored angle has no effect.
  target->SetRotation(engine::Random::Range(0.0f, 360.0f));
}

}  // namespace quillmoor::foundation
