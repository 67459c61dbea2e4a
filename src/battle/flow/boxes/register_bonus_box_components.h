#pragma once
// Registers the box object's component types (each once).

namespace quillmoor::level {

void RegisterBonusBoxComponents();

}  // namespace quillmoor::level
