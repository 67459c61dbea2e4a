#pragma once
// The main-thread timer: runs callbacks after a delay, repeatedly at an interval, or at the
// next pass, in scaled or unscaled game time. Work finished on other threads is handed to the
// main thread through it.
//
// Adding, removing and pausing may be called from any thread. Callbacks always run on the
// main thread, in the scheduler's per-frame pass (its component Update), outside the lock;
// new tasks wait for the next pass and removals apply at the start of the next pass. A
// callback that throws is logged and the pass goes on with the next task.
//
// A method is identified by (target, selector): the very same target pointer and an equal
// Delegate (see Delegate: pass the same delegate, plain function or member again to find it;
// a lambda written twice is two different methods). The target is only compared, never used.

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/type_id.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "framework/events/delegate.h"
#include "framework/startup/init_queue_service_attribute.h"

namespace quillmoor::framework {

using SchedulerMethod = Delegate<void()>;

// One scheduled callback; also the handle to remove it.
class SchedulerTask {
 public:
  SchedulerTask(const void* target, SchedulerMethod method, float interval, bool autoRemove,
                bool isNeedUnscaledDeltaTime)
      : Target(target),
        Method(std::move(method)),
        AutoRemove(autoRemove),
        IsNeedUnscaledDeltaTime(isNeedUnscaledDeltaTime),
        Interval(interval) {}
  SchedulerTask(const SchedulerTask&) = delete;
  SchedulerTask& operator=(const SchedulerTask&) = delete;

  // Interval − Elapsed, within 0 … Interval.
  float GetRemainingTime() const noexcept;

  const void* const Target;
  const SchedulerMethod Method;
  const bool AutoRemove;
  const bool IsNeedUnscaledDeltaTime;
  // Written from any thread and read by the main thread's pass, hence atomic.
  std::atomic<float> Interval;
  std::atomic<float> Elapsed{0.0f};
  std::atomic<bool> Paused{false};
};
using SchedulerTaskPtr = std::shared_ptr<SchedulerTask>;

class IScheduler {
 public:
  virtual ~IScheduler() = default;

  // A repeating task; for a method already scheduled, a new interval and a restarted count.
  virtual void ScheduleMethod(const void* target, SchedulerMethod selector, float pInterval,
                              bool isNeedUnscaledDeltaTime) = 0;
  // The same, run on every pass in scaled time.
  virtual void ScheduleMethod(const void* target, SchedulerMethod selector) = 0;
  // One run after `delay` seconds.
  virtual SchedulerTaskPtr CallMethodWithDelay(const void* target, SchedulerMethod selector, float delay,
                                               bool isNeedUnscaledDeltaTime) = 0;
  // One run at the next pass.
  virtual SchedulerTaskPtr CallMethodFromMainThread(const void* target, SchedulerMethod selector) = 0;
  virtual void UnscheduleAllMethodForTarget(const void* target) = 0;
  virtual void UnscheduleMethod(const void* target, const SchedulerMethod& selector) = 0;
  virtual void UnscheduleTask(const SchedulerTaskPtr& unTask) = 0;
  virtual void PauseMethod(const void* target, const SchedulerMethod& selector) = 0;
  virtual void UnpauseMethod(const void* target, const SchedulerMethod& selector) = 0;
  virtual void PauseAllMethodForTarget(const void* target) = 0;
  virtual void UnpauseAllMethodForTarget(const void* target) = 0;
};
QM_REGISTER_TYPE(quillmoor::framework::IScheduler, "Quillmoor.Framework", "IScheduler");

class Scheduler final : public engine::Component, public IScheduler {
 public:
  QM_INIT_QUEUE_SERVICE(-250, IScheduler);

  Scheduler() = default;
  // Serializable with no fields, so its template is a plain data file.
  static void Describe(engine::ComponentType<Scheduler>&) {}

  // The scheduler everyone uses: the first one found serves the whole run. Resolved from the
  // default container, else created as a component of a new persistent object "Scheduler".
  // The first call must come from the main thread (it may create a scene object); from
  // another thread, when there is nothing to hand out yet, it logs an error and returns null.
  static std::shared_ptr<IScheduler> Instance();
  // The cached scheduler, or null; never creates one.
  static std::shared_ptr<IScheduler> InstanceIfExist();

  void ScheduleMethod(const void* target, SchedulerMethod selector, float pInterval,
                      bool isNeedUnscaledDeltaTime) override;
  void ScheduleMethod(const void* target, SchedulerMethod selector) override;
  SchedulerTaskPtr CallMethodWithDelay(const void* target, SchedulerMethod selector, float delay,
                                       bool isNeedUnscaledDeltaTime) override;
  SchedulerTaskPtr CallMethodFromMainThread(const void* target, SchedulerMethod selector) override;
  void UnscheduleAllMethodForTarget(const void* target) override;
  void UnscheduleMethod(const void* target, const SchedulerMethod& selector) override;
  void UnscheduleTask(const SchedulerTaskPtr& unTask) override;
  void PauseMethod(const void* target, const SchedulerMethod& selector) override;
  void UnpauseMethod(const void* target, const SchedulerMethod& selector) override;
  void PauseAllMethodForTarget(const void* target) override;
  void UnpauseAllMethodForTarget(const void* target) override;

  // One pass with these frame deltas (seconds). The component's Update runs it with the
  // engine's scaled and unscaled frame deltas. Main thread only.
  void RunPass(float deltaTime, float unscaledDeltaTime);

  // Tasks merged into the active list (not counting pending additions).
  int GetActiveTaskCount() const;

  // A copy for Instantiate starts with no tasks.
  std::shared_ptr<engine::Component> Clone() const override;

 protected:
  void Update() override;

 private:
  Scheduler(const Scheduler& other) : engine::Component(other) {}

  template <class Fn>
  void ForEachMatch(const void* target, const SchedulerMethod* selector, Fn&& fn);
  bool IsPendingRemoval(const SchedulerTask& task) const;
  void MergePending();

  mutable std::mutex lockobj_;
  std::vector<SchedulerTaskPtr> schedulers_;  // structure changed only by the pass, under the lock
  std::vector<SchedulerTaskPtr> add_list_;
  std::vector<SchedulerTaskPtr> remove_list_;
  bool in_pass_ = false;
};
QM_REGISTER_TYPE(quillmoor::framework::Scheduler, "Quillmoor.Framework", "Scheduler");

}  // namespace quillmoor::framework
