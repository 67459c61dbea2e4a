#pragma once
// A wall-clock countdown that survives restarts: start and finish dates in local time, saved
// per timer id. Nothing ticks it; users ask whether it has expired. UpdatableTimer checks itself
// every frame and stops itself, raising OnEnded, once expired. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/date_time.h"
#include "foundation/updater/updatable.h"
#include "framework/events/multicast_event.h"
#include "foundation/timers/timer_data.h"

namespace quillmoor::foundation {

class IUpdaterService;

class TimerException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Timer {
 public:
  static constexpr int InfiniteDuration = INT32_MIN;

  // Loads the saved record of "timer_" + id from `prefs` (the default prefs when null); a record
  // found already expired is dropped without OnEnded.
  explicit Timer(std::string_view id, std::shared_ptr<ITimerPrefs> prefs = nullptr);
  virtual ~Timer() = default;

  // Where timers save when none is given: the saved-state service installs its timer prefs.
  static void SetDefaultPrefs(std::shared_ptr<ITimerPrefs> prefs);
  static std::shared_ptr<ITimerPrefs> DefaultPrefs();

  framework::MulticastEvent<> OnEnded;

  const std::string& Id() const noexcept { return id_; }
  const std::optional<TimerData>& Data() const noexcept { return data_; }
  bool IsValid() const noexcept { return data_.has_value(); }
  bool IsInfinite() const noexcept { return data_ && data_->isInfinite; }
  bool IsTimeExpired() const;
  engine::TimeSpan RemainingTime() const;
  engine::TimeSpan FullRemainingTime() const;
  // 1 at the start, 0 at the end; 0 for a zero-length timer, 1 for an infinite one.
  float RemainingTimePercentage() const;

  void Start(engine::DateTime finishTime, bool isInfinite);
  void StartSeconds(int seconds);
  void StartMinutes(int minutes);
  void StartHours(int hours);
  void StartDays(int days);
  void CompleteForced(double futureOffsetSeconds);
  void Stop();
  void StopSilently();

 protected:
  void SaveData();

 private:
  void StartAfter(engine::TimeSpan amount, bool isNegative);

  std::string id_;
  std::shared_ptr<ITimerPrefs> prefs_;
  std::optional<TimerData> data_;
};

class UpdatableTimer : public Timer, public IUpdatable, public std::enable_shared_from_this<UpdatableTimer> {
 public:
  // Registers with `updater` (kept registered for the run).
  static std::shared_ptr<UpdatableTimer> Create(std::string_view id, IUpdaterService& updater,
                                                std::shared_ptr<ITimerPrefs> prefs = nullptr);
  explicit UpdatableTimer(std::string_view id, std::shared_ptr<ITimerPrefs> prefs = nullptr)
      : Timer(id, std::move(prefs)) {}
  bool IsTimerWorking() const noexcept { return IsValid(); }
  void CustomUpdate(float deltaTime) override;
};

}  // namespace quillmoor::foundation
