#pragma once
// Task waits measured by the game clock (engine::Time), checked once per frame by the
// module's frame hook. Headless runs step the clock, so no wait ever sleeps.
//
// A wait of zero (or less) completes at once; a token that is already cancelled gives a
// cancelled task at once; cancelling the token during the wait ends the task with
// OperationCanceledError. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/async/cancellation.h"
#include "engine/async/task.h"

namespace quillmoor::engine {

// Which clock a wait follows: scaled time stands still at time scale 0, unscaled time is
// the frame time as it passes (real time in a window).
enum class GameTime { Scaled, Unscaled };

Task<void> Delay(double seconds, GameTime clock = GameTime::Scaled, CancellationToken token = {});
inline Task<void> Delay(double seconds, CancellationToken token) {
  return Delay(seconds, GameTime::Scaled, std::move(token));
}
// Whole milliseconds of the given clock, counted from the call.
Task<void> DelayMilliseconds(std::int32_t milliseconds, GameTime clock = GameTime::Unscaled,
                             CancellationToken token = {});
// Completes in the frame `frames` frames after the current one.
Task<void> DelayFrames(int frames, CancellationToken token = {});
inline Task<void> NextFrame(CancellationToken token = {}) { return DelayFrames(1, std::move(token)); }
// Completes in the first frame (after this one) in which `condition` returns true. A
// throwing condition fails the task.
Task<void> WaitUntilAsync(std::function<bool()> condition, CancellationToken token = {});

// Waits registered and not yet completed or cancelled (tests, diagnostics).
std::size_t PendingDelayCount();

}  // namespace quillmoor::engine
