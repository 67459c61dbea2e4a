/*
 * Forwards delayed calls to engine::Tweens; with an owner, the callback tests the owner's handle
 * when it fires and an update hook kills the tween once the owner is gone.
 */
#include "foundation/components/do_virtual_wrapper.h"

#include <utility>

namespace quillmoor::foundation {

engine::Tween DOVirtualWrapper::DelayedCall(double delay, std::function<void()> callback, bool ignoreTimeScale) {
  return engine::Tweens::DelayedCall(delay, std::move(callback), ignoreTimeScale);
}

engine::Tween DOVirtualWrapper::DelayedCall(const std::shared_ptr<const engine::Object>& owner, double delay,
                                            std::function<void()> callback, bool ignoreTimeScale) {
  engine::Handle<const engine::Object> handle(owner);
  auto tween = engine::Tweens::DelayedCall(
      delay,
      [handle, callback = std::move(callback)] {
        // Doesn't rely on the hook below having run first; an empty callback is skipped, as
        // calling it would throw std::bad_function_call.
        if (handle && callback) callback();
      },
      ignoreTimeScale);
  tween.SetTarget(owner.get());
  // A copy of the handle in its own callback would keep the tween alive; hold it weakly.
  std::weak_ptr<engine::detail::TweenCore> core = tween.Core();
  tween.OnUpdate([handle, core] {
    if (handle) return;
    // lock() gives null once the core is freed, leaving nothing to kill.
    if (auto alive = core.lock()) engine::Tween(std::move(alive)).Kill();
  });
  return tween;
}

}  // namespace quillmoor::foundation
