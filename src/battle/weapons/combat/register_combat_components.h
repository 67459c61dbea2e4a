#pragma once
// Registers the damage and collision components with the component registry (and their
// operations taking a contact or a cast's hits), so weapon templates in files can use them. Call
// once at start-up, after the weapon frame's registration and before any weapon template is
// loaded; calling again is harmless.

namespace quillmoor::weapons {

void RegisterCombatComponents();

}  // namespace quillmoor::weapons
