#pragma once
// Registers the decal component types with the component registry (idempotent); call once at
// start-up before loading templates that name them.

namespace quillmoor::terrain {

void RegisterDecalComponents();

}  // namespace quillmoor::terrain
