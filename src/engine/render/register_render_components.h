#pragma once
// Registers the render component types for scene and template files: "Camera",
// "SpriteRenderer", "MeshRenderer", "TextRenderer", "ParticleSystem",
// "ParticleSystemRenderer". Call once at start-up (again is harmless).

namespace quillmoor::engine {

void RegisterRenderComponents();

}  // namespace quillmoor::engine
