/*
 * Keeps started coroutines in one shared list and resumes those that are ready, at most once per
 * pass. A co_yield leaves a RoutineWait in the promise; Advance moves it into the RoutineState
 * after the step, and StepRoutines asks Ready about it in later frames. Launch and Advance call
 * each other when a routine yields a nested one. Ending, failing and being stopped all go through
 * Stop, but the list entry stays until a StepRoutines pass ends.
 */
#include "engine/async/routine.h"

#include <vector>

#include "engine/async/detail/frame_work.h"
#include "engine/async/main_thread_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace quillmoor::engine {
namespace detail {

struct RoutineState {
  std::coroutine_handle<RoutinePromise> handle;
  Handle<Object> host;
  // Tells a routine without an owner from one whose owner is gone; only the second fails
  // HostAlive.
  bool has_host = false;
  bool running = true;
  bool executing = false;  // inside its own step
  std::int64_t last_frame = -1;
  RoutineWait wait;
  std::shared_ptr<RoutineState> child;  // a nested routine this one waits for

  bool HostAlive() const { return !has_host || static_cast<bool>(host); }
};

}  // namespace detail

namespace {

using detail::RoutineState;
using detail::RoutineWait;

constexpr double kTimeEpsilon = 1e-7;

struct Runner {
  std::vector<std::shared_ptr<RoutineState>> routines;
};

Runner& TheRunner() {
  static auto* runner = new Runner;
  return *runner;
}

// The handle is emptied before destroy(), so code run by the destructors of the coroutine's locals
// finds no frame to destroy a second time.
void DestroyFrame(RoutineState& state) {
  if (auto handle = std::exchange(state.handle, {})) handle.destroy();
}

// Stops a nested child too, but not a parent: when a child is stopped, its parent's wait just
// ends. `running` is cleared first, so a nested call for the same routine returns at once.
void Stop(RoutineState& state) {
  if (!state.running) return;
  state.running = false;
  if (auto child = std::move(state.child)) Stop(*child);
  // A routine stopping itself is destroyed once its step has returned.
  if (!state.executing) DestroyFrame(state);
}

std::shared_ptr<RoutineState> Launch(std::coroutine_handle<detail::RoutinePromise> handle, const Handle<Object>& host,
                                     bool has_host);

void Advance(const std::shared_ptr<RoutineState>& routine) {
  auto& state = *routine;
  state.executing = true;
  state.last_frame = Time::GetFrameCount();
  state.handle.resume();
  state.executing = false;
  if (!state.running) {
    DestroyFrame(state);
    return;
  }
  auto& promise = state.handle.promise();
  // A coroutine that threw is also done(), so the error is read first or it would go unlogged.
  if (promise.error) {
    LogExceptionPtr(promise.error, "Routine");
    Stop(state);
    return;
  }
  if (state.handle.done()) {
    Stop(state);
    return;
  }
  state.wait = std::move(promise.wait);
  promise.wait = {};
  if (state.wait.kind == RoutineWait::Kind::Child) {
    // The wait holds a type-erased handle. yield_value(Routine&&) took it from a RoutinePromise
    // coroutine, which makes this conversion back valid.
    auto child_handle = std::coroutine_handle<detail::RoutinePromise>::from_address(state.wait.child.address());
    state.wait = {};
    auto child = Launch(child_handle, state.host, state.has_host);
    std::weak_ptr<RoutineState> weak = child;
    state.wait.kind = RoutineWait::Kind::Condition;
    // The parent sits before its child in the list, so it notices the end one pass later: a child
    // whose body returns in the pass of frame 10 lets the parent go on in frame 11.
    state.wait.keep_waiting = [weak] {
      auto alive = weak.lock();
      return alive && alive->running && alive->HostAlive();
    };
    // The parent may have been stopped by the child's first step.
    if (state.running) state.child = std::move(child);
  }
}

std::shared_ptr<RoutineState> Launch(std::coroutine_handle<detail::RoutinePromise> handle, const Handle<Object>& host,
                                     bool has_host) {
  InstallAsyncFrameHooks();
  auto routine = std::make_shared<RoutineState>();
  routine->handle = handle;
  routine->host = host;
  routine->has_host = has_host;
  // Listed before its first step, so a StopAllRoutines call made inside that step can find it.
  TheRunner().routines.push_back(routine);
  Advance(routine);
  return routine;
}

bool Ready(RoutineState& state) {
  const auto& wait = state.wait;
  switch (wait.kind) {
    case RoutineWait::Kind::NextFrame: return true;
    case RoutineWait::Kind::ScaledTime: return Time::GetTime() + kTimeEpsilon >= wait.until;
    case RoutineWait::Kind::RealTime: return Time::GetUnscaledTime() + kTimeEpsilon >= wait.until;
    case RoutineWait::Kind::Condition: return !wait.keep_waiting || !wait.keep_waiting();
    case RoutineWait::Kind::Child: return true;
  }
  return true;
}

}  // namespace

namespace detail {

Routine RoutinePromise::get_return_object() noexcept {
  return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

std::suspend_always RoutinePromise::yield_value(WaitForSeconds value) noexcept {
  wait = {};
  wait.kind = RoutineWait::Kind::ScaledTime;
  // The deadline counts from the yield: at time 10.0, 0.5 seconds give 10.5. Zero or a negative
  // value still resumes no earlier than the next frame, because StepRoutines skips a routine
  // already stepped in this one.
  wait.until = Time::GetTime() + value.seconds;
  return {};
}

std::suspend_always RoutinePromise::yield_value(WaitForSecondsRealtime value) noexcept {
  wait = {};
  wait.kind = RoutineWait::Kind::RealTime;
  wait.until = Time::GetUnscaledTime() + value.seconds;
  return {};
}

std::suspend_always RoutinePromise::yield_value(WaitUntil value) {
  wait = {};
  wait.kind = RoutineWait::Kind::Condition;
  // keep_waiting has the opposite sense, hence the negation. An empty condition leaves it unset,
  // which Ready takes as ready.
  if (value.condition) wait.keep_waiting = [condition = std::move(value.condition)] { return !condition(); };
  return {};
}

std::suspend_always RoutinePromise::yield_value(WaitWhile value) {
  wait = {};
  wait.kind = RoutineWait::Kind::Condition;
  wait.keep_waiting = std::move(value.condition);
  return {};
}

std::suspend_always RoutinePromise::yield_value(std::shared_ptr<CustomYieldInstruction> instruction) {
  wait = {};
  wait.kind = RoutineWait::Kind::Condition;
  if (instruction) wait.keep_waiting = [instruction = std::move(instruction)] { return instruction->KeepWaiting(); };
  return {};
}

std::suspend_always RoutinePromise::yield_value(const RoutineHandle& other) {
  wait = {};
  wait.kind = RoutineWait::Kind::Condition;
  wait.keep_waiting = [other] { return other.IsRunning(); };
  return {};
}

std::suspend_always RoutinePromise::yield_value(Routine&& child) {
  wait = {};
  // Ownership of the unstarted coroutine moves from the Routine to the wait; an empty Routine
  // leaves the default wait for the next frame.
  if (auto handle = child.Release()) {
    wait.kind = RoutineWait::Kind::Child;
    wait.child = handle;
  }
  return {};
}

void StepRoutines() {
  auto& routines = TheRunner().routines;
  const auto frame = Time::GetFrameCount();
  // By index: routines started during the pass are appended (and already had their first step).
  for (std::size_t i = 0; i < routines.size(); ++i) {
    // The copy keeps the state alive and reachable when a step appends to the list and its storage
    // moves.
    auto routine = routines[i];
    auto& state = *routine;
    if (!state.running) continue;
    if (!state.HostAlive()) {
      Stop(state);
      continue;
    }
    if (state.last_frame == frame) continue;
    bool ready = false;
    // Conditions run here, outside the coroutine, so the promise's unhandled_exception can't catch
    // what they throw.
    try {
      ready = Ready(state);
    } catch (...) {
      LogCurrentException("Routine wait");
      Stop(state);
      continue;
    }
    if (ready) Advance(routine);
  }
  std::erase_if(routines, [](const std::shared_ptr<RoutineState>& routine) { return !routine->running; });
}

}  // namespace detail

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool RoutineHandle::IsRunning() const noexcept { return state_ && state_->running && state_->HostAlive(); }

void RoutineHandle::Stop() const {
  if (state_) engine::Stop(*state_);
}

// A refused routine still belongs to the parameter, whose destructor frees the coroutine without
// running its body.
RoutineHandle StartRoutine(const std::shared_ptr<Object>& host, Routine routine) {
  if (!routine.IsValid()) return {};
  if (host && host->IsDestroyed()) {
    LogError("Routine couldn't be started: its host '" + host->GetName() + "' is destroyed.");
    return {};
  }
  return RoutineHandle(Launch(routine.Release(), Handle<Object>(host), host != nullptr));
}

void StopRoutine(const RoutineHandle& routine) { routine.Stop(); }

// A null host stops nothing, so routines started without a host are not affected.
void StopAllRoutines(const Object* host) {
  if (host == nullptr) return;
  auto& routines = TheRunner().routines;
  for (std::size_t i = 0; i < routines.size(); ++i) {
    auto routine = routines[i];
    if (routine->running && routine->has_host && routine->host.Get() == host) Stop(*routine);
  }
}

std::size_t RunningRoutineCount() {
  std::size_t count = 0;
  for (const auto& routine : TheRunner().routines) count += routine->running && routine->HostAlive() ? 1 : 0;
  return count;
}

}  // namespace quillmoor::engine
