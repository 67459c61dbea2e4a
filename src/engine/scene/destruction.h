#pragma once
// Whether a scene object is on its way out: destroyed, or inside its destruction pass (its own or
// a parent's: OnDisable and OnDestroy are running). Such an object goes with its parent; nothing
// may re-parent it any more (a pool must not take it back).

namespace quillmoor::engine {

class GameObject;

bool IsBeingDestroyed(const GameObject& object);

}  // namespace quillmoor::engine
