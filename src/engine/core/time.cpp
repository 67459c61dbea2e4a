/*
 * Keeps game time as running sums in one unlocked file-local record, which AdvanceFrame moves on
 * at the start of a frame and the getters return as it stands.
 */
#include "engine/core/time.h"

#include <algorithm>

namespace quillmoor::engine {
namespace {
struct Clock {
  double time = 0;
  double delta = 0;
  double unscaled_time = 0;
  double unscaled_delta = 0;
  double fixed_delta = 0.02;
  double scale = 1;
  std::int64_t frames = 0;
  int target_frame_rate = 60;
};
Clock clock_state;
}  // namespace

double Time::GetTime() noexcept { return clock_state.time; }
double Time::GetDeltaTime() noexcept { return clock_state.delta; }
double Time::GetUnscaledTime() noexcept { return clock_state.unscaled_time; }
double Time::GetUnscaledDeltaTime() noexcept { return clock_state.unscaled_delta; }
double Time::GetRealtimeSinceStartup() noexcept { return clock_state.unscaled_time; }
double Time::GetFixedDeltaTime() noexcept { return clock_state.fixed_delta; }
// Anything under 0.0001, zero and negatives included, becomes 0.0001.
void Time::SetFixedDeltaTime(double seconds) noexcept { clock_state.fixed_delta = std::max(seconds, 1e-4); }
double Time::GetTimeScale() noexcept { return clock_state.scale; }
// A negative scale counts as 0, which stops scaled time; the stored delta changes only at the next
// AdvanceFrame.
void Time::SetTimeScale(double scale) noexcept { clock_state.scale = std::max(scale, 0.0); }
std::int64_t Time::GetFrameCount() noexcept { return clock_state.frames; }
int Time::GetTargetFrameRate() noexcept { return clock_state.target_frame_rate; }
void Time::SetTargetFrameRate(int framesPerSecond) noexcept {
  clock_state.target_frame_rate = framesPerSecond > 0 ? framesPerSecond : 60;
}

void Time::AdvanceFrame(double unscaledDelta) noexcept {
  unscaledDelta = std::max(unscaledDelta, 0.0);
  clock_state.unscaled_delta = unscaledDelta;
  clock_state.unscaled_time += unscaledDelta;
  // At scale 0.5 a frame of 0.02 s adds 0.01 to time and 0.02 to unscaled time.
  clock_state.delta = unscaledDelta * clock_state.scale;
  clock_state.time += clock_state.delta;
  ++clock_state.frames;
}

// Restores the settings too: scale 1, fixed step 0.02, target 60.
void Time::Reset() noexcept { clock_state = Clock{}; }

}  // namespace quillmoor::engine
