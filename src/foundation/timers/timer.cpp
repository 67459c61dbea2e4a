/*
 * Keeps a start and a finish date per timer id and works out the remaining time from the wall
 * clock whenever it is asked. An empty data_ means no timer is running. Start and CompleteForced
 * write the record through to the prefs, and stopping clears both copies, so a later run can pick
 * up where this one left off. UpdatableTimer adds a check on each update that ends an expired
 * timer.
 */
#include "foundation/timers/timer.h"

#include <cmath>

#include "engine/core/log.h"
#include "foundation/updater/updater_service.h"

namespace quillmoor::foundation {

namespace {
std::shared_ptr<ITimerPrefs>& DefaultPrefsSlot() {
  static std::shared_ptr<ITimerPrefs> prefs;
  return prefs;
}

// `date` + `span`, held to the representable dates (an infinite timer's finish date is never
// compared, but it must still be a valid date).
engine::DateTime AddClamped(engine::DateTime date, std::int64_t spanTicks) {
  // The room left on the side the span points to; comparing against it avoids an addition that
  // could overflow.
  const std::int64_t room =
      spanTicks < 0 ? date.Ticks() - engine::DateTime::kMinTicks : engine::DateTime::kMaxTicks - date.Ticks();
  if (spanTicks < 0 ? spanTicks < -room : spanTicks > room) {
    return engine::DateTime(spanTicks < 0 ? engine::DateTime::kMinTicks : engine::DateTime::kMaxTicks, date.Kind());
  }
  return date.AddTicks(spanTicks);
}

// amount * ticksPerUnit, saturated to the 64-bit range.
std::int64_t TicksOf(int amount, std::int64_t ticksPerUnit) {
  // Dividing first finds the largest amount that still fits, so the product below can't overflow.
  const std::int64_t limit = INT64_MAX / ticksPerUnit;
  if (amount > limit) return INT64_MAX;
  if (amount < -limit) return INT64_MIN;
  return amount * ticksPerUnit;
}
}  // namespace

void Timer::SetDefaultPrefs(std::shared_ptr<ITimerPrefs> prefs) { DefaultPrefsSlot() = std::move(prefs); }
std::shared_ptr<ITimerPrefs> Timer::DefaultPrefs() { return DefaultPrefsSlot(); }

Timer::Timer(std::string_view id, std::shared_ptr<ITimerPrefs> prefs)
    : id_(std::string("timer_").append(id)), prefs_(prefs ? std::move(prefs) : DefaultPrefs()) {
  if (!prefs_) throw TimerException("No timer prefs");
  std::optional<TimerData> saved;
  try {
    prefs_->TryGetTimerById(id_, saved);
  } catch (...) {
    saved.reset();  // an unreadable record counts as none
  }
  data_ = saved;
  // Silent because nobody can have subscribed to OnEnded while the constructor is still running.
  if (data_ && IsTimeExpired()) StopSilently();
}

bool Timer::IsTimeExpired() const {
  if (!data_ || data_->isInfinite) return false;
  return RemainingTime() == engine::TimeSpan::Zero() && data_->isStarted;
}

engine::TimeSpan Timer::RemainingTime() const {
  if (!data_) return engine::TimeSpan::Zero();
  if (data_->isInfinite) return engine::TimeSpan::MaxValue();
  const engine::TimeSpan remaining = data_->finishTime - engine::DateTime::Now();
  // Held at zero, which the equality test in IsTimeExpired relies on.
  return remaining > engine::TimeSpan::Zero() ? remaining : engine::TimeSpan::Zero();
}

engine::TimeSpan Timer::FullRemainingTime() const {
  if (!data_) return engine::TimeSpan::Zero();
  return data_->finishTime - data_->startTime;
}

float Timer::RemainingTimePercentage() const {
  if (IsInfinite()) return 1.0f;
  const double full = FullRemainingTime().TotalSeconds();
  // Keeps a zero or negative length out of the division. A 60 second timer with 15 seconds left
  // gives 0.25.
  if (full <= 0.0) return 0.0f;
  return static_cast<float>(RemainingTime().TotalSeconds() / full);
}

void Timer::Start(engine::DateTime finishTime, bool isInfinite) {
  // A running timer is never replaced: the saved record stays as it was until a stop clears it.
  if (data_) {
    engine::LogError("Timer has already started. Try stop then start again.");
    return;
  }
  data_ = TimerData{engine::DateTime::Now(), finishTime, true, isInfinite};
  SaveData();
}

void Timer::StartAfter(engine::TimeSpan amount, bool isNegative) {
  // A negative amount, InfiniteDuration included, marks the timer infinite; its finish date then
  // lies in the past, but IsTimeExpired returns before looking at it.
  Start(AddClamped(engine::DateTime::Now(), amount.Ticks()), isNegative);
}

void Timer::StartSeconds(int seconds) {
  StartAfter(engine::TimeSpan(TicksOf(seconds, engine::kTicksPerSecond)), seconds < 0);
}
void Timer::StartMinutes(int minutes) {
  StartAfter(engine::TimeSpan(TicksOf(minutes, engine::kTicksPerMinute)), minutes < 0);
}
void Timer::StartHours(int hours) { StartAfter(engine::TimeSpan(TicksOf(hours, engine::kTicksPerHour)), hours < 0); }
void Timer::StartDays(int days) { StartAfter(engine::TimeSpan(TicksOf(days, engine::kTicksPerDay)), days < 0); }

void Timer::CompleteForced(double futureOffsetSeconds) {
  if (!data_) return;
  // Only the finish date moves. OnEnded isn't raised here: with an offset of 0, a started finite
  // UpdatableTimer ends at its next update.
  data_->finishTime = engine::DateTime::Now().AddSeconds(futureOffsetSeconds);
  SaveData();
}

void Timer::Stop() {
  // The record is gone before the event, so a handler may start the timer again.
  StopSilently();
  OnEnded.Invoke();
}

void Timer::StopSilently() {
  data_.reset();
  prefs_->ClearTimer(id_);
}

void Timer::SaveData() {
  if (!data_) throw TimerException("The data you are trying to save is null");
  prefs_->SaveTimer(id_, *data_);
}

std::shared_ptr<UpdatableTimer> UpdatableTimer::Create(std::string_view id, IUpdaterService& updater,
                                                       std::shared_ptr<ITimerPrefs> prefs) {
  auto timer = std::make_shared<UpdatableTimer>(id, std::move(prefs));
  updater.Register(timer);
  return timer;
}

void UpdatableTimer::CustomUpdate(float) {
  // Stop empties the data, so IsValid fails on later updates and OnEnded is raised once per run.
  if (IsValid() && IsTimeExpired()) Stop();
}

}  // namespace quillmoor::foundation
