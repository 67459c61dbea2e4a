#pragma once

namespace quillmoor::foundation {

// Registers the component types of particle effects, colour, skeletal, collision and
// localized-text components (and the engine's "SkeletonAnimation") for scene and template
// files. Safe to call more than once.
void RegisterEffectComponents();

}  // namespace quillmoor::foundation
