/*
 * Turns waits given in seconds or frames into whole milliseconds and hands them to the engine's
 * delay on unscaled time. The time scale is read once, when the wait is asked for, so a later
 * change of scale leaves a running wait as it is.
 */
#include "foundation/tasks/task_extensions.h"

#include <cmath>
#include <limits>

#include "engine/async/delay.h"
#include "engine/core/time.h"

namespace quillmoor::foundation {
namespace {

float Scale(bool isTimeScaleDependent) {
  const auto timeScale = static_cast<float>(engine::Time::GetTimeScale());
  // The comparison holds only for a scale above zero, so zero, negative and NaN scales give 1 and
  // the callers can divide by the result.
  return isTimeScaleDependent && timeScale >= std::numeric_limits<float>::denorm_min() ? timeScale : 1.0f;
}

// Truncation toward zero, clamped to the 32-bit range (NaN gives 0): a plain cast of an
// out-of-range float is undefined.
std::int32_t ToMilliseconds(float milliseconds) {
  constexpr float kLimit = 2147483648.0f;  // 2^31
  if (std::isnan(milliseconds)) return 0;
  // The largest int32 has no exact float, so the test is against 2^31, the first value out of
  // range.
  if (milliseconds >= kLimit) return std::numeric_limits<std::int32_t>::max();
  if (milliseconds <= -kLimit) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(milliseconds);
}

}  // namespace

std::int32_t TaskExtensions::DelayMilliseconds(float delayInSeconds, bool isTimeScaleDependent) {
  // For example, 1.5 seconds at scale 2 gives 1500 / 2 = 750 ms.
  return ToMilliseconds(delayInSeconds * 1000.0f / Scale(isTimeScaleDependent));
}

std::int32_t TaskExtensions::DelayFramesMilliseconds(int frames, bool isTimeScaleDependent) {
  const float frameSeconds = 1.0f / static_cast<float>(engine::Time::GetTargetFrameRate());
  return ToMilliseconds(frameSeconds * static_cast<float>(frames) * 1000.0f / Scale(isTimeScaleDependent));
}

engine::Task<void> TaskExtensions::Delay(float delayInSeconds, engine::CancellationToken token,
                                         bool isTimeScaleDependent) {
  return engine::DelayMilliseconds(DelayMilliseconds(delayInSeconds, isTimeScaleDependent), engine::GameTime::Unscaled,
                                   std::move(token));
}

engine::Task<void> TaskExtensions::DelayFrames(int frames, engine::CancellationToken token, bool isTimeScaleDependent) {
  return engine::DelayMilliseconds(DelayFramesMilliseconds(frames, isTimeScaleDependent), engine::GameTime::Unscaled,
                                   std::move(token));
}

}  // namespace quillmoor::foundation
