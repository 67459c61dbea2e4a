#pragma once
// A count of the changes that can move any rectangle without changing the scenes' structure: a
// canvas's render mode, safe-area flag or reference resolution, the simulated safe area, and any
// field written by reflection. With StructureChanges() and the screen's size it keys the rectangles
// a RectTransform keeps; a rectangle's own anchors, pivot or size forget only its subtree's.
// Main thread only.

#include <cstdint>

namespace quillmoor::engine {

std::uint64_t LayoutChanges() noexcept;

namespace ui_detail {
void NoteLayoutChange() noexcept;
}  // namespace ui_detail

}  // namespace quillmoor::engine
