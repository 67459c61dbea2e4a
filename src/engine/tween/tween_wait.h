#pragma once
// Awaiting a tween from a task.

#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "engine/tween/tween.h"

namespace quillmoor::engine {

// Completes when `tween` completes or is killed (at once for an empty or killed handle);
// cancelled through `token`.
Task<void> WaitForCompletion(const Tween& tween, CancellationToken token = {});

}  // namespace quillmoor::engine
