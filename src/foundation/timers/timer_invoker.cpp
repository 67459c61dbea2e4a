/*
 * Adds up frame deltas and runs an action when the sum reaches the target interval. Create
 * registers the invoker with the updater and Dispose takes it out again; after that, further
 * updates and a second Dispose throw.
 */
#include "foundation/timers/timer_invoker.h"

#include <utility>

#include "engine/core/errors.h"
#include "foundation/updater/updater_service.h"

namespace quillmoor::foundation {

std::shared_ptr<TimerInvoker> TimerInvoker::Create(std::shared_ptr<IUpdaterService> updaterService,
                                                   float targetIntervalSeconds, std::function<void()> action) {
  auto invoker =
      std::make_shared<TimerInvoker>(PassKey{}, std::move(updaterService), targetIntervalSeconds, std::move(action));
  // Done here rather than in the constructor, since registering takes a shared_ptr that exists
  // only once construction is over.
  if (invoker->updaterService) invoker->updaterService->Register(invoker);
  return invoker;
}

TimerInvoker::TimerInvoker(PassKey, std::shared_ptr<IUpdaterService> updaterService, float targetIntervalSeconds,
                           std::function<void()> action)
    : targetSkipInterval(targetIntervalSeconds), updaterService(std::move(updaterService)), action(std::move(action)) {}

void TimerInvoker::ThrowIfDisposed() const {
  if (isDisposed) throw engine::ObjectDisposedError("TimerInvoker");
}

void TimerInvoker::CustomUpdate(float deltaTime) {
  ThrowIfDisposed();
  currentSkipInterval += deltaTime;
  if (currentSkipInterval < targetSkipInterval) return;
  // Subtracting keeps the excess: with an interval of 1 and deltas of 0.75, the sum reaches 1.5,
  // the action runs and 0.5 is carried into the next frame.
  currentSkipInterval -= targetSkipInterval;
  // A copy: the action may dispose the invoker, which drops the original.
  if (auto run = action) run();
}

void TimerInvoker::Dispose() {
  ThrowIfDisposed();
  // Comes first, while the updater is still held; the lines after it release the updater and
  // whatever the action captured.
  if (updaterService) updaterService->Unregister(shared_from_this());
  updaterService.reset();
  action = nullptr;
  isDisposed = true;
}

}  // namespace quillmoor::foundation
