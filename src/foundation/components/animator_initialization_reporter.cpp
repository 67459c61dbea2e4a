/*
 * Polls an animator from Update and turns its first ready answer into one event, with a flag as
 * the latch. Awake insists on a live animator, while Update just waits if it goes away later.
 */
#include "foundation/components/animator_initialization_reporter.h"

#include <stdexcept>

#include "engine/core/object.h"

namespace quillmoor::foundation {

namespace {

// A destroyed animator counts as none.
bool IsSet(const std::shared_ptr<IAnimatorReadiness>& animator) {
  if (!animator) return false;
  // A cross-cast from the interface: an implementation that is no engine::Object has no destroyed
  // state to ask about, so being non-null is enough.
  const auto* object = dynamic_cast<const engine::Object*>(animator.get());
  return object == nullptr || !object->IsDestroyed();
}

}  // namespace

void AnimatorInitializationReporter::Describe(engine::ComponentType<AnimatorInitializationReporter>& type) {
  type.Field("animator", &AnimatorInitializationReporter::animator_)
      .Field("shouldResetOnEnable", &AnimatorInitializationReporter::shouldResetOnEnable_)
      .Field("isInitialized", &AnimatorInitializationReporter::isInitialized_);
}

void AnimatorInitializationReporter::Awake() {
  if (!IsSet(animator_)) throw std::logic_error("Animator is not set");
}

void AnimatorInitializationReporter::OnEnable() {
  if (shouldResetOnEnable_) isInitialized_ = false;
}

void AnimatorInitializationReporter::Update() {
  // The order matters: IsSet guards the call through the pointer.
  if (isInitialized_ || !IsSet(animator_) || !animator_->IsInitialized()) return;
  // Set before the raise, so listeners already read IsInitialized() as true.
  isInitialized_ = true;
  OnInitialized.Raise();
}

}  // namespace quillmoor::foundation
