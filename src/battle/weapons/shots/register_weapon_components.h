#pragma once
// The one registration of every weapon component type for scene and template files: the weapon
// frame, the motions, damage and collision, the affect manager, the ground explosions and indents
// that weapon templates carry, the affect spawner, the contact positioner, the bounds limit and the shot range. Call
// once at start-up, after the engine's own component types and before any weapon template or battle scene is loaded;
// calling again is harmless.

namespace quillmoor::weapons {

void RegisterWeaponComponents();

}  // namespace quillmoor::weapons
