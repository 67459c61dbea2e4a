#pragma once
// The per-frame work of the async module, run by its frame hooks (main thread).

namespace quillmoor::engine::detail {

void RunDueDelays();
void StepRoutines();

}  // namespace quillmoor::engine::detail
