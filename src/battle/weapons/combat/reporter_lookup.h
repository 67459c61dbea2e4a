#pragma once
// Finding what a collider belongs to: the collision reporter on the collider's object names the
// owning behaviour (its target); receivers and markers are looked up on that target, first the
// component itself, then the other components of its object.

#include <memory>

#include "engine/physics/collider2d.h"
#include "engine/scene/component.h"
#include "engine/scene/component_cast.h"
#include "engine/scene/game_object.h"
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

// What a lookup found, and the component that is it (both null for none).
template <class I>
struct FoundOnTarget {
  std::shared_ptr<I> found;
  engine::Component* component = nullptr;
};

// The casts are the component lookups' kept answers for each concrete type: a splash asks every
// target it reaches for several interfaces, and a cross-cast through a vehicle's many bases walks
// them all.
template <class I>
FoundOnTarget<I> FindWithComponentOnTarget(engine::Component& target) {
  if (auto* direct = engine::component_cast::Cast<I>(&target)) {
    return {std::shared_ptr<I>(target.shared_from_this(), direct), &target};
  }
  if (auto* object = target.TryGetGameObject()) {
    for (const auto& component : object->GetAllComponents())
      if (auto* match = engine::component_cast::Cast<I>(component.get()))
        return {std::shared_ptr<I>(component, match), component.get()};
  }
  return {};
}

template <class I>
std::shared_ptr<I> FindOnTarget(engine::Component& target) {
  return FindWithComponentOnTarget<I>(target).found;
}

}  // namespace quillmoor::weapons::combat_detail
