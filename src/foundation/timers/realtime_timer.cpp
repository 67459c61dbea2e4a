/*
 * Counts a duration down by the deltas the updater passes to CustomUpdate, and offers the rest as
 * a float, a rounded int or a time span. Running out is noticed at the start of a later update,
 * which then goes through StopTimer just as a stop from outside does.
 */
#include "foundation/timers/realtime_timer.h"

#include <cmath>
#include <limits>
#include <utility>

#include "foundation/updater/updater_service.h"

namespace quillmoor::foundation {

std::shared_ptr<RealtimeTimer> RealtimeTimer::Create(std::shared_ptr<IUpdaterService> updaterService) {
  return std::make_shared<RealtimeTimer>(PassKey{}, std::move(updaterService));
}

RealtimeTimer::RealtimeTimer(PassKey, std::shared_ptr<IUpdaterService> updaterService)
    : UpdaterService(std::move(updaterService)) {}

void RealtimeTimer::StartTimer(float durationSeconds) {
  remainingTime = durationSeconds;
  oneSecondCounter = 0;
  isTimerStarted = true;
  // shared_from_this needs an owning shared_ptr, which Create provides.
  if (UpdaterService) UpdaterService->Register(shared_from_this());
}

void RealtimeTimer::StopTimer() {
  if (UpdaterService) UpdaterService->Unregister(shared_from_this());
  // The state is reset before the callback, so a callback that starts the timer again doesn't have
  // its new duration wiped.
  isTimerStarted = false;
  remainingTime = 0;
  // Copies: a callback may replace itself.
  if (auto stopped = OnTimerStopped) stopped();
}

int RealtimeTimer::RemainingTimeSecondsInt() const noexcept {
  const float rounded = std::nearbyint(remainingTime);  // default rounding: halves to even
  if (std::isnan(rounded)) return 0;
  // The int maximum rounds up to 2^31 as a float, so >= catches each value the cast couldn't hold.
  if (rounded >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (rounded <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

engine::TimeSpan RealtimeTimer::RemainingTimeSpan() const noexcept {
  return engine::TimeSpan::FromTicks(static_cast<std::int64_t>(RemainingTimeSecondsInt()) * engine::kTicksPerSecond);
}

void RealtimeTimer::CustomUpdate(float deltaTime) {
  if (!isTimerStarted) return;
  if (remainingTime <= 0) StopTimer();
  remainingTime -= deltaTime;
  oneSecondCounter += deltaTime;
  if (oneSecondCounter >= 1.0f) {
    oneSecondCounter = 0;
    if (auto tick = OnOneSecondUpdate) tick();
  }
}

}  // namespace quillmoor::foundation
