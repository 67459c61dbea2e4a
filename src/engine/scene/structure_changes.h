#pragma once
// A count of every change to the shape of the scenes: an object placed, moved to another parent
// or scene, reordered among its siblings or taken out; a component attached, destroyed, enabled
// or disabled; an object's own active flag. Whoever keeps what it found by walking objects and
// their components (a canvas's parent canvas, the canvas groups above an object) knows, while
// the count stays, that the walk would find the same. Main thread only.

#include <cstdint>

namespace quillmoor::engine {

std::uint64_t StructureChanges() noexcept;

namespace scene_detail {
void NoteStructureChange() noexcept;
}  // namespace scene_detail

}  // namespace quillmoor::engine
