#pragma once
// Counts of changes to the scenes, for whoever keeps what it found by walking them and must know
// when to walk again. Main thread only.

#include <cstdint>

namespace quillmoor::engine {

// Every GameObject::SetLayer since start: whoever keeps objects sorted by layer (the physics
// world's layer-limited queries) knows when to sort them again.
std::uint64_t LayerChanges() noexcept;

// Every change to the shape of the scenes: an object placed, moved to another parent or scene,
// reordered among its siblings or taken out; a component attached, destroyed, enabled or disabled;
// an object's own active flag. Whoever keeps what it found by walking objects and their components
// (a canvas's parent canvas, the canvas groups above an object) knows, while the count stays, that
// the walk would find the same.
std::uint64_t StructureChanges() noexcept;

namespace scene_detail {
void NoteStructureChange() noexcept;
}  // namespace scene_detail

}  // namespace quillmoor::engine
