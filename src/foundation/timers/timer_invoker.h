#pragma once
// Calls an action at a fixed interval of game time, driven by the updater: at most once per
// frame, the remainder of the interval carried over. Main thread.

#include <functional>
#include <memory>

#include "foundation/updater/updatable.h"

namespace quillmoor::foundation {

class IUpdaterService;

class TimerInvoker : public IUpdatable, public std::enable_shared_from_this<TimerInvoker> {
  struct PassKey {};

 public:
  // Registered with the updater at once.
  static std::shared_ptr<TimerInvoker> Create(std::shared_ptr<IUpdaterService> updaterService,
                                              float targetIntervalSeconds, std::function<void()> action);
  TimerInvoker(PassKey, std::shared_ptr<IUpdaterService> updaterService, float targetIntervalSeconds,
               std::function<void()> action);

  // Both throw engine::ObjectDisposedError ("TimerInvoker") once disposed.
  void CustomUpdate(float deltaTime) override;
  void Dispose();

  bool IsDisposed() const noexcept { return isDisposed; }

 private:
  void ThrowIfDisposed() const;

  float targetSkipInterval;
  float currentSkipInterval = 0;
  std::shared_ptr<IUpdaterService> updaterService;
  std::function<void()> action;
  bool isDisposed = false;
};

}  // namespace quillmoor::foundation
