#pragma once
// Delayed calls through the tween library, in one place so callers can be pointed elsewhere.

#include <functional>
#include <memory>

#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace quillmoor::foundation {

class DOVirtualWrapper {
 public:
  // Runs `callback` once after `delay` seconds of scaled game time (of real time when
  // `ignoreTimeScale`). The returned tween may be killed to drop the call.
  static engine::Tween DelayedCall(double delay, std::function<void()> callback, bool ignoreTimeScale = false);

  // The same, tied to `owner`: once the owner is destroyed or released the tween is killed
  // (in the next tween update) and the callback never runs. The owner is also the tween's
  // target, so Tweens::KillTarget(owner) drops every call it owns. A null owner counts as gone.
  // The wrapper uses the tween's OnUpdate; don't replace it.
  static engine::Tween DelayedCall(const std::shared_ptr<const engine::Object>& owner, double delay,
                                   std::function<void()> callback, bool ignoreTimeScale = false);
};

}  // namespace quillmoor::foundation
