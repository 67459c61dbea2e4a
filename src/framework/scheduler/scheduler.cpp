/*
 * Keeps timed callbacks in one active list and steps it once per frame. Additions and removals
 * wait in two pending lists guarded by a mutex; Update passes the frame deltas to RunPass, which
 * merges those lists and then walks the active one without the lock. Interval, elapsed time and
 * the paused flag live in the tasks as atomics, so rescheduling and pausing reach a task directly,
 * without waiting for a merge. The shared instance is cached and looked up again once it has been
 * destroyed.
 */
#include "framework/scheduler/scheduler.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "framework/container/services.h"
#include "framework/logging/custom_debug.h"

namespace quillmoor::framework {
namespace {

// Read by any thread without a lock, hence atomic.
std::atomic<std::shared_ptr<IScheduler>> cached_instance;

// The interface is not an engine object itself, so the check goes through a runtime cast. A null
// pointer or an implementation that is no engine object counts as not destroyed, which is why
// callers test for null separately.
bool IsDestroyedObject(const std::shared_ptr<IScheduler>& scheduler) {
  auto* object = dynamic_cast<const engine::Object*>(scheduler.get());
  return object != nullptr && object->IsDestroyed();
}

std::shared_ptr<IScheduler> ResolveRegisteredScheduler() { return Services::GetService<IScheduler>(); }

}  // namespace

float SchedulerTask::GetRemainingTime() const noexcept {
  const float interval = Interval.load(std::memory_order_relaxed);
  const float remaining = interval - Elapsed.load(std::memory_order_relaxed);
  if (remaining > interval) return interval;
  return remaining < 0.0f ? 0.0f : remaining;
}

std::shared_ptr<IScheduler> Scheduler::InstanceIfExist() { return cached_instance.load(std::memory_order_acquire); }

std::shared_ptr<IScheduler> Scheduler::Instance() {
  auto cached = cached_instance.load(std::memory_order_acquire);
  // A destroyed scheduler runs no pass any more; handing it out would drop every callback.
  if (cached != nullptr && !IsDestroyedObject(cached)) return cached;

  std::shared_ptr<IScheduler> found = ResolveRegisteredScheduler();
  if (found == nullptr || IsDestroyedObject(found)) {
    if (!engine::IsMainThread()) {
      // Creating a scene object is allowed on the main thread only.
      engine::LogError("Scheduler.Instance was first asked for off the main thread; no scheduler to hand out");
      return cached;
    }
    auto object = engine::GameObject::Create("Scheduler");
    engine::DontDestroyOnLoad(*object);
    found = object->AddComponent<Scheduler>();
  }
  // The release store pairs with the acquire loads above, so a thread that reads the pointer also
  // sees the scheduler it points to fully built.
  cached_instance.store(found, std::memory_order_release);
  return found;
}

// Visits active and pending tasks alike; a null selector matches every method of the target. The
// caller must hold lockobj_, and fn must neither lock it again nor change the two lists being
// walked. Appending to remove_list_ is fine.
template <class Fn>
void Scheduler::ForEachMatch(const void* target, const SchedulerMethod* selector, Fn&& fn) {
  auto visit = [&](const std::vector<SchedulerTaskPtr>& tasks) {
    for (const auto& task : tasks)
      if (task->Target == target && (selector == nullptr || task->Method == *selector)) fn(task);
  };
  visit(schedulers_);
  visit(add_list_);
}

// Compares task identity, not target and method, so a newer task for the same method is not
// mistaken for the queued one. Needs lockobj_ held.
bool Scheduler::IsPendingRemoval(const SchedulerTask& task) const {
  return std::any_of(remove_list_.begin(), remove_list_.end(),
                     [&](const SchedulerTaskPtr& queued) { return queued.get() == &task; });
}

void Scheduler::ScheduleMethod(const void* target, SchedulerMethod selector, float pInterval,
                               bool isNeedUnscaledDeltaTime) {
  std::lock_guard lock(lockobj_);
  bool matched = false;
  ForEachMatch(target, &selector, [&](const SchedulerTaskPtr& task) {
    // A task already queued for removal is on its way out: updating it would leave the
    // method unscheduled after the next pass, so it does not count as scheduled.
    if (IsPendingRemoval(*task)) return;
    matched = true;
    const float old_interval = task->Interval.load(std::memory_order_relaxed);
    task->Interval.store(pInterval, std::memory_order_relaxed);
    task->Elapsed.store(0.0f, std::memory_order_relaxed);
    if constexpr (CustomDebug::Enable) {
      CustomDebug::Log("Scheduler: update interval for method " + task->Method.Description() +
                       " from: " + engine::ToText(old_interval) + " to: " + engine::ToText(pInterval));
    }
  });
  if (!matched) {
    // The selector is moved only here, after the search that compares against it has ended.
    add_list_.push_back(
        std::make_shared<SchedulerTask>(target, std::move(selector), pInterval, false, isNeedUnscaledDeltaTime));
  }
}

// With interval 0 the test in RunPass is never "elapsed < interval" for a delta of zero or more,
// so the method runs even while scaled time stands still.
void Scheduler::ScheduleMethod(const void* target, SchedulerMethod selector) {
  ScheduleMethod(target, std::move(selector), 0.0f, false);
}

// Adds a task without looking for an equal one, so two calls give two runs. The returned handle
// removes just its own task.
SchedulerTaskPtr Scheduler::CallMethodWithDelay(const void* target, SchedulerMethod selector, float delay,
                                                bool isNeedUnscaledDeltaTime) {
  auto task = std::make_shared<SchedulerTask>(target, std::move(selector), delay, true, isNeedUnscaledDeltaTime);
  std::lock_guard lock(lockobj_);
  add_list_.push_back(task);
  return task;
}

SchedulerTaskPtr Scheduler::CallMethodFromMainThread(const void* target, SchedulerMethod selector) {
  return CallMethodWithDelay(target, std::move(selector), 0.0f, false);
}

// Tasks are only queued here. One removed during a pass stays in the active list until the next
// merge, so it can still run in the current pass.
void Scheduler::UnscheduleAllMethodForTarget(const void* target) {
  std::lock_guard lock(lockobj_);
  ForEachMatch(target, nullptr, [&](const SchedulerTaskPtr& task) { remove_list_.push_back(task); });
}

void Scheduler::UnscheduleMethod(const void* target, const SchedulerMethod& selector) {
  std::lock_guard lock(lockobj_);
  ForEachMatch(target, &selector, [&](const SchedulerTaskPtr& task) { remove_list_.push_back(task); });
}

// Locks the mutex itself, so it must not be called from inside ForEachMatch. Queuing a task twice
// or after it is gone does no harm, as the merge ignores such entries.
void Scheduler::UnscheduleTask(const SchedulerTaskPtr& unTask) {
  if (unTask == nullptr) return;
  std::lock_guard lock(lockobj_);
  remove_list_.push_back(unTask);
}

// Takes effect in the running pass too if the task's turn has not come. Elapsed stays as it is: a
// task paused at 0.3 of 0.5 still has 0.2 to wait once unpaused.
void Scheduler::PauseMethod(const void* target, const SchedulerMethod& selector) {
  std::lock_guard lock(lockobj_);
  ForEachMatch(target, &selector, [](const SchedulerTaskPtr& task) { task->Paused.store(true); });
}

void Scheduler::UnpauseMethod(const void* target, const SchedulerMethod& selector) {
  std::lock_guard lock(lockobj_);
  ForEachMatch(target, &selector, [](const SchedulerTaskPtr& task) { task->Paused.store(false); });
}

void Scheduler::PauseAllMethodForTarget(const void* target) {
  std::lock_guard lock(lockobj_);
  ForEachMatch(target, nullptr, [](const SchedulerTaskPtr& task) { task->Paused.store(true); });
}

void Scheduler::UnpauseAllMethodForTarget(const void* target) {
  std::lock_guard lock(lockobj_);
  ForEachMatch(target, nullptr, [](const SchedulerTaskPtr& task) { task->Paused.store(false); });
}

// Tasks queued for removal still count until the next pass merges the lists.
int Scheduler::GetActiveTaskCount() const {
  std::lock_guard lock(lockobj_);
  return static_cast<int>(schedulers_.size());
}

void Scheduler::MergePending() {
  std::lock_guard lock(lockobj_);
  // Additions first, so a task added and removed before the same pass never runs.
  if (!add_list_.empty()) {
    // Appending keeps tasks in the order they were added, which is the order they run in; both
    // ways of erasing below preserve it.
    schedulers_.insert(schedulers_.end(), add_list_.begin(), add_list_.end());
    add_list_.clear();
  }
  if (!remove_list_.empty()) {
    // A task is in the active list at most once; absent ones are ignored.
    if (remove_list_.size() == 1) {
      auto found = std::find(schedulers_.begin(), schedulers_.end(), remove_list_.front());
      if (found != schedulers_.end()) schedulers_.erase(found);
    } else {
      // With several removals a set allows one sweep over the active list instead of a search per
      // removal, and it absorbs duplicates.
      std::unordered_set<const SchedulerTask*> removed;
      for (const auto& task : remove_list_) removed.insert(task.get());
      std::erase_if(schedulers_, [&](const SchedulerTaskPtr& task) { return removed.contains(task.get()); });
    }
    remove_list_.clear();
  }
}

void Scheduler::RunPass(float deltaTime, float unscaledDeltaTime) {
  // A callback that drives a frame itself must not restructure the list being stepped.
  if (in_pass_) return;
  in_pass_ = true;
  MergePending();
  // Only this pass changes the list's structure, so it is stepped outside the lock.
  for (std::size_t i = 0; i < schedulers_.size(); ++i) {
    SchedulerTask& task = *schedulers_[i];
    // Skipped before any time is added, so a paused task does not age.
    if (task.Target == nullptr || !task.Method || task.Paused.load(std::memory_order_acquire)) continue;
    const float delta = task.IsNeedUnscaledDeltaTime ? unscaledDeltaTime : deltaTime;
    float elapsed = task.Elapsed.load(std::memory_order_relaxed) + delta;
    const float interval = task.Interval.load(std::memory_order_relaxed);
    if (elapsed < interval) {
      task.Elapsed.store(elapsed, std::memory_order_relaxed);
      continue;
    }
    // The surplus carries over, so the rhythm does not drift: interval 0.5, 0.45 elapsed and a
    // delta of 0.1 run the task and leave 0.05. A task runs at most once per pass; a delta of 2
    // from zero leaves 1.5 for the following passes. Stored before the callback, so a callback
    // that reschedules its own method keeps its fresh zero.
    task.Elapsed.store(elapsed - interval, std::memory_order_relaxed);
    // Queued before the call, so a one-shot task goes away even if it throws, and a callback that
    // schedules the same method again gets a new task instead of updating this one.
    if (task.AutoRemove) UnscheduleTask(schedulers_[i]);
    try {
      task.Method();
    } catch (...) {
      // One failing callback must not starve the tasks after it.
      engine::LogCurrentException("Scheduler callback");
    }
  }
  in_pass_ = false;
}

void Scheduler::Update() {
  RunPass(static_cast<float>(engine::Time::GetDeltaTime()), static_cast<float>(engine::Time::GetUnscaledDeltaTime()));
}

// The copy constructor is private, so make_shared could not reach it. It copies just the component
// base; the lists, the mutex and the pass flag start fresh.
std::shared_ptr<engine::Component> Scheduler::Clone() const { return std::shared_ptr<Scheduler>(new Scheduler(*this)); }

}  // namespace quillmoor::framework
