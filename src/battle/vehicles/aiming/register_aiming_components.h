#pragma once
// Registers the aim handler, preview and container component types for templates.

namespace quillmoor::vehicles {

void RegisterAimingComponents();

}  // namespace quillmoor::vehicles
