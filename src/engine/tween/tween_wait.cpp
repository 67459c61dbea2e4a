/*
 * Settles a task from whichever comes first, the tween's finish or the token's cancellation;
 * cancelling leaves the tween itself running.
 */
#include "engine/tween/tween_wait.h"

#include <memory>

namespace quillmoor::engine {

Task<void> WaitForCompletion(const Tween& tween, CancellationToken token) {
  if (token.IsCancellationRequested()) return Task<void>::FromCanceled();
  struct Wait {
    TaskCompletionSource<void> source;
    CancellationRegistration registration;
  };
  auto wait = std::make_shared<Wait>();
  // The token's callback holds it weakly; the tween's finish listener is what keeps `wait` alive.
  std::weak_ptr<Wait> weak = wait;
  wait->registration = token.Register([weak] {
    if (auto alive = weak.lock()) alive->source.TrySetCanceled();
  });
  auto task = wait->source.GetTask();
  auto handle = tween;
  handle.AddFinishListener([wait] {
    wait->registration.Dispose();
    wait->source.TrySetResult();
  });
  return task;
}

}  // namespace quillmoor::engine
