#pragma once
// Names of scene objects.

#include <string>

#include "engine/scene/game_object.h"

namespace quillmoor::foundation {

class SceneObjectExtensions {
 public:
  // "/" + name for an object without parent, else the parent's full path + "/" + name
  // ("/Root/Panel/Button"); "" for a destroyed object.
  static std::string GetFullPath(const engine::GameObject& object);
};

}  // namespace quillmoor::foundation
