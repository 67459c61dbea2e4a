#pragma once
// An object's first component of type T, as GameObject::GetComponent<T>() finds it, without the
// shared handle: the layout and canvas walks ask for rects and canvases on every element and
// ancestor, many times a frame.

#include "engine/scene/component_cast.h"
#include "engine/scene/game_object.h"

namespace quillmoor::engine::ui_detail {

template <class T>
T* FirstComponentOf(const GameObject& object) {
  for (const auto& component : object.GetAllComponents())
    if (auto* match = component_cast::Cast<T>(component.get())) return match;
  return nullptr;
}

// The object's own first T or the nearest one above it, as GetComponentInParent<T>(true) finds it.
template <class T>
T* FirstComponentInParentOf(const GameObject& object) {
  for (const GameObject* at = &object; at != nullptr; at = at->GetParent())
    if (T* match = FirstComponentOf<T>(*at)) return match;
  return nullptr;
}

}  // namespace quillmoor::engine::ui_detail
