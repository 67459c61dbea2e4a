#pragma once
// Routines: resumable procedures that the engine steps once per frame (after the game's
// Update hooks). A routine is a coroutine returning Routine that yields what it waits for:
//
//   Routine Blink(Lamp* lamp) {
//     co_yield WaitForSeconds{0.5};          // scaled game time
//     co_yield nullptr;                      // the next frame (also WaitForNextFrame{})
//     co_yield WaitUntil{[=] { return lamp->ready; }};
//     co_yield Fade(lamp);                   // a nested routine, started at once, waited for
//   }
//   RoutineHandle handle = StartRoutine(host, Blink(lamp));
//
// Also yieldable: WaitForSecondsRealtime, WaitWhile, a RoutineHandle (waits until that routine
// ends), a std::shared_ptr<CustomYieldInstruction>, and a Task (waits until it completes).
//
// StartRoutine runs the first step at once, up to the first yield. A routine belongs to a host
// object: when the host is destroyed its routines stop at the next step. A routine is stopped
// by StopRoutine / StopAllRoutines or ends when its body returns; stopping destroys the
// coroutine frame, so its locals are destroyed. An exception thrown by a routine is written
// to the engine log and ends that routine. Main thread only.

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>

#include "engine/async/task.h"
#include "engine/core/object.h"

namespace quillmoor::engine {

struct WaitForNextFrame {};
struct WaitForSeconds {
  double seconds;
};
struct WaitForSecondsRealtime {
  double seconds;
};
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};

// A wait decided by the yielder: the routine resumes once KeepWaiting returns false (asked
// once per frame).
class CustomYieldInstruction {
 public:
  virtual ~CustomYieldInstruction() = default;
  virtual bool KeepWaiting() = 0;
};

class Routine;
class RoutineHandle;

namespace detail {
struct RoutineState;

struct RoutineWait {
  enum class Kind { NextFrame, ScaledTime, RealTime, Condition, Child };
  Kind kind = Kind::NextFrame;
  double until = 0;                    // ScaledTime, RealTime
  std::function<bool()> keep_waiting;  // Condition
  std::coroutine_handle<> child;       // Child: a routine to start on the same host
};

class RoutinePromise {
 public:
  Routine get_return_object() noexcept;
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { error = std::current_exception(); }

  std::suspend_always yield_value(std::nullptr_t) noexcept { return Next(); }
  std::suspend_always yield_value(WaitForNextFrame) noexcept { return Next(); }
  std::suspend_always yield_value(WaitForSeconds wait) noexcept;
  std::suspend_always yield_value(WaitForSecondsRealtime wait) noexcept;
  std::suspend_always yield_value(WaitUntil wait);
  std::suspend_always yield_value(WaitWhile wait);
  std::suspend_always yield_value(std::shared_ptr<CustomYieldInstruction> instruction);
  std::suspend_always yield_value(const RoutineHandle& other);
  std::suspend_always yield_value(Routine&& child);
  template <class T>
  std::suspend_always yield_value(const Task<T>& task) {
    return yield_value(WaitUntil{[task] { return task.IsCompleted(); }});
  }

  RoutineWait wait;
  std::exception_ptr error;

 private:
  std::suspend_always Next() noexcept {
    wait = {};
    return {};
  }
};

}  // namespace detail

// A routine not started yet: owns its coroutine until StartRoutine takes it.
class Routine {
 public:
  using promise_type = detail::RoutinePromise;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool IsValid() const noexcept { return static_cast<bool>(handle_); }
  // Hands the coroutine over (to the runner).
  std::coroutine_handle<promise_type> Release() noexcept { return std::exchange(handle_, {}); }

 private:
  friend class detail::RoutinePromise;
  explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  std::coroutine_handle<promise_type> handle_;
};

// A started routine. Empty handles and ended routines read as not running.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}

  // False once the routine ended, was stopped or its host was destroyed.
  bool IsRunning() const noexcept;
  explicit operator bool() const noexcept { return IsRunning(); }
  void Stop() const;

  friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.state_ == b.state_; }

 private:
  friend class detail::RoutinePromise;
  std::shared_ptr<detail::RoutineState> state_;
};

// Starts `routine` on `host` and runs its first step. A null host means no owner; a host
// that is already destroyed refuses the routine (logged error, empty handle).
RoutineHandle StartRoutine(const std::shared_ptr<Object>& host, Routine routine);
// Stops a running routine; nothing for an ended or empty one. A routine may stop itself.
void StopRoutine(const RoutineHandle& routine);
// Stops every routine started on `host`.
void StopAllRoutines(const Object* host);
inline void StopAllRoutines(const std::shared_ptr<Object>& host) { StopAllRoutines(host.get()); }
// Routines that are running (tests, diagnostics).
std::size_t RunningRoutineCount();

}  // namespace quillmoor::engine
