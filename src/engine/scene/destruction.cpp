/*
 * Counts an object as going once it is dead or its destruction pass is running.
 */
#include "engine/scene/destruction.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene_internal.h"

namespace quillmoor::engine {

bool IsBeingDestroyed(const GameObject& object) { return !IsAlive(&object) || SceneAccess::IsDestroying(object); }

}  // namespace quillmoor::engine
