#pragma once
// Finding what a collider belongs to: the collision reporter on the collider's object names the
// owning behaviour (its target); receivers and markers are looked up on that target, first the
// component itself, then the other components of its object.

#include <memory>

#include "engine/physics/collider2d.h"
#include "engine/scene/component.h"
#include "foundation/effects/collision_reporters.h"

namespace quillmoor::weapons::combat_detail {

// The reporter's target of a collider, or null (no reporter, no target, destroyed).
inline engine::Component* ReporterTarget(const engine::Collider2D* collider) {
  if (collider == nullptr || collider->IsDestroyed() || collider->TryGetGameObject() == nullptr) return nullptr;
  const auto reporter = collider->GetGameObject().GetComponent<foundation::CollisionReporter2D>();
  if (!reporter) return nullptr;
  engine::Component* target = reporter->Target();
  return engine::IsAlive(target) ? target : nullptr;
}

template <class I>
std::shared_ptr<I> FindOnTarget(engine::Component& target) {
  if (auto* direct = dynamic_cast<I*>(&target)) {
    return std::shared_ptr<I>(target.shared_from_this(), direct);
  }
  if (auto* object = target.TryGetGameObject()) return object->GetComponent<I>();
  return nullptr;
}

}  // namespace quillmoor::weapons::combat_detail
