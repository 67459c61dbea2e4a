#pragma once
// Ids that are in cooldown for a while, each taken out by a delayed call on scaled game time.
// The delayed calls are tagged with the container; they are killed when it is deinitialized or
// destroyed, so none runs against a container that is gone. Main thread.

#include <functional>
#include <unordered_set>
#include <utility>

#include "engine/tween/tween.h"
#include "foundation/components/do_virtual_wrapper.h"

namespace quillmoor::foundation {

template <class T>
class InGameCooldownContainer {
 public:
  InGameCooldownContainer() = default;
  // The delayed calls hold the container's address.
  InGameCooldownContainer(const InGameCooldownContainer&) = delete;
  InGameCooldownContainer& operator=(const InGameCooldownContainer&) = delete;
  ~InGameCooldownContainer() { Deinitialize(); }

  // A time at or below 0 does nothing. Adding an id already in cooldown starts a second call;
  // the first to fire takes the id out.
  void Add(const T& id, std::function<void()> onComplete, float cooldownTime) {
    if (!(cooldownTime > 0)) return;
    cooldownTimeSet.insert(id);
    DOVirtualWrapper::DelayedCall(static_cast<double>(cooldownTime), [this, id, onComplete = std::move(onComplete)] {
      Remove(id);
      if (onComplete) onComplete();
    }).SetId(static_cast<const void*>(this));
  }

  bool IsInCooldown(const T& id) const { return cooldownTimeSet.contains(id); }

  // Takes the id out now; its delayed call still fires later and still calls onComplete.
  void Remove(const T& id) { cooldownTimeSet.erase(id); }

  // Empties the set and drops every pending call without running it.
  void Deinitialize() {
    cooldownTimeSet.clear();
    engine::Tweens::Kill(static_cast<const void*>(this));
  }

 private:
  std::unordered_set<T> cooldownTimeSet;
};

}  // namespace quillmoor::foundation
