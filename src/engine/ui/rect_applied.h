#pragma once
// Which rects were placed by their own Apply since their transform last changed. A setter places
// its element's subtree at once; the canvas update that follows in the same frame finds the
// element's transform changed and would place the same subtree again.

namespace quillmoor::engine {
class RectTransform;
}

namespace quillmoor::engine::ui_detail {

void RecordApplied(const RectTransform& rect) noexcept;
// True when `rect`'s Apply ran at its transform's current stamp. Forgetting is allowed (the
// record is a small table): the answer is then false and the caller places again.
bool AppliedAtCurrentStamp(const RectTransform& rect) noexcept;

}  // namespace quillmoor::engine::ui_detail
