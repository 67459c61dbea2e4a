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

}  // namespace quillmoor::engine::ui_detail
