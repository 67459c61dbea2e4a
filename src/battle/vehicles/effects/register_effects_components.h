#pragma once
// Registers the vehicle effect component types for templates.

namespace quillmoor::vehicles {

void RegisterEffectsComponents();

}  // namespace quillmoor::vehicles
