/*
 * Holds a component's access to its object, its enabled switch, and its cloning through the
 * registry. Changes to the running scene go through SceneAccess, guarded by the flags kept here.
 * Clone copies the registered fields first; RemapReferences later redirects those copied
 * references that have an entry in the clone context.
 */
#include "engine/scene/component.h"

#include <stdexcept>
#include <typeinfo>

#include "engine/scene/component_registry.h"
#include "engine/scene/scene_internal.h"

namespace quillmoor::engine {

Component::Component() = default;
// Object pointers, life-cycle flags, resting steps and tick slot keep their defaults, so a copy is
// on no object and not yet awoken even when its source is running.
Component::Component(const Component& other)
    : Object(other.GetName()), enabled_(other.enabled_), frame_steps_(other.frame_steps_) {}
Component::~Component() = default;

GameObject& Component::GetGameObject() const {
  if (game_object_ == nullptr) throw std::logic_error("the component is not on a GameObject (destroyed)");
  return *game_object_;
}

std::shared_ptr<GameObject> Component::GetGameObjectPtr() const {
  return game_object_ != nullptr ? game_object_->GetPtr() : nullptr;
}

void Component::Wake(std::uint8_t steps) { SceneAccess::WakeSteps(*this, steps); }
void Component::Rested() noexcept { SceneAccess::NoteResting(*this); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  scene_detail::NoteStructureChange();
  if (game_object_ == nullptr || destroying_) return;
  if (enabled) {
    // Before Awake just the flag changes; live_enabled_ keeps OnEnable and OnDisable paired.
    if (awoken_ && !live_enabled_ && SceneAccess::IsLive(*game_object_)) SceneAccess::EnableComponent(*this);
  } else if (live_enabled_) {
    SceneAccess::DisableComponent(*this);
  }
}

std::shared_ptr<Component> Component::Clone() const {
  const ComponentTypeInfo* info = ComponentRegistry::FindFor(*this);
  if (info == nullptr)
    throw std::logic_error(std::string("component type ") + typeid(*this).name() +
                           " cannot be cloned: register it or override Clone");
  auto copy = info->create();
  for (const auto& field : info->fields) field.copy(*this, *copy);
  copy->enabled_ = enabled_;
  copy->SetName(GetName());
  return copy;
}

void Component::RemapReferences(const CloneContext& context) {
  if (const ComponentTypeInfo* info = ComponentRegistry::FindFor(*this))
    for (const auto& field : info->fields)
      if (field.remaps) field.remap(*this, context);
}

}  // namespace quillmoor::engine
