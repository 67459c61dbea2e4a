#pragma once
// An in-memory countdown in seconds of game time, driven by the updater, with a callback once
// per second of counting (the competition turn timer). Main thread.

#include <functional>
#include <memory>

#include "engine/core/date_time.h"
#include "foundation/updater/updatable.h"

namespace quillmoor::foundation {

class IUpdaterService;

class RealtimeTimer : public IUpdatable, public std::enable_shared_from_this<RealtimeTimer> {
  struct PassKey {};

 public:
  // Not registered until StartTimer.
  static std::shared_ptr<RealtimeTimer> Create(std::shared_ptr<IUpdaterService> updaterService);
  RealtimeTimer(PassKey, std::shared_ptr<IUpdaterService> updaterService);

  std::function<void()> OnOneSecondUpdate;
  std::function<void()> OnTimerStopped;

  // Registers with the updater again on every call: two starts without a stop count twice per frame.
  void StartTimer(float durationSeconds);
  void StopTimer();

  bool IsTimerStarted() const noexcept { return isTimerStarted; }
  float RemainingTimeSeconds() const noexcept { return remainingTime; }
  // Rounded to the nearest whole second, halves to even.
  int RemainingTimeSecondsInt() const noexcept;
  engine::TimeSpan RemainingTimeSpan() const noexcept;

  // A stop found at the start of a frame still lets that frame count down and tick once.
  void CustomUpdate(float deltaTime) override;

 private:
  bool isTimerStarted = false;
  float remainingTime = 0;
  float oneSecondCounter = 0;
  std::shared_ptr<IUpdaterService> UpdaterService;
};

}  // namespace quillmoor::foundation
