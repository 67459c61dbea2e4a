#pragma once
// Which rects were placed by their own Apply since their transform last changed. A setter places
// its element's subtree at once; the canvas update that follows in the same frame finds the
// element's transform changed and would place the same subtree again.

#include <cstdint>

namespace quillmoor::engine {
class RectTransform;
}

namespace quillmoor::engine::ui_detail {

// `unplacedBelow`: for a placing of the element alone, its transform's SubtreeStamp() before it
// (changes below up to then were not placed); 0 when its whole subtree was laid out.
void RecordApplied(const RectTransform& rect, std::uint64_t unplacedBelow = 0) noexcept;
// True when `rect`'s Apply ran at its transform's current stamp. The record is kept on the rect: a
// small table shared by all rects forgot those that collided in it, and they were laid out in full
// again every frame.
bool AppliedAtCurrentStamp(const RectTransform& rect) noexcept;
// How a canvas update that places again what changed after `since` finds `rect`: not placed by its
// own Apply at its transform's current stamp; placed so, but with changes below it that the placing
// did not place (it placed the element alone, after changes below since `since`, or something below
// changed after it); or placed so with everything below in place.
enum class Applied { No, AloneOrBefore, WithAllBelow };
Applied AppliedSince(const RectTransform& rect, std::uint64_t since) noexcept;

}  // namespace quillmoor::engine::ui_detail
