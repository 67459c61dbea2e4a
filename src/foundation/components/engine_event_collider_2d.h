#pragma once
// An event whose listeners receive the 2D collider involved (contact reporters raise it).
// Listeners are added in code; the event has no behaviour of its own.

#include <functional>

#include "foundation/flow/callback_list.h"

namespace quillmoor::engine {
class Collider2D;
}

namespace quillmoor::foundation {

class EngineEventCollider2D {
 public:
  using Listener = std::function<void(engine::Collider2D*)>;

  // Returns a token for RemoveListener (0 for an empty listener, which is not added).
  int AddListener(Listener listener) { return listeners_.Subscribe(std::move(listener)); }
  void RemoveListener(int token) { listeners_.Unsubscribe(token); }
  int GetListenerCount() const { return static_cast<int>(listeners_.Count()); }
  // Every listener in the order added, with `collider` (may be null).
  void Invoke(engine::Collider2D* collider) const { listeners_.Raise(collider); }

 private:
  CallbackList<engine::Collider2D*> listeners_;
};

}  // namespace quillmoor::foundation
