#pragma once
// Tells when an animator is ready: OnInitialized is raised once, in the first Update in which
// the animator reports itself initialized. Enabling the component again clears the flag (when
// `shouldResetOnEnable`), so the event is raised again once the animator is ready.
//
// The animator is anything that implements IAnimatorReadiness (the engine's animator does);
// it is set in the file as a reference to that component. Awake throws std::logic_error
// "Animator is not set" when it is missing.

#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "foundation/flow/callback_list.h"

namespace quillmoor::foundation {

// What the reporter needs of an animator.
class IAnimatorReadiness {
 public:
  virtual ~IAnimatorReadiness() = default;
  // True once the animator has its controller bound and is ready to play.
  virtual bool IsInitialized() const = 0;
};

class AnimatorInitializationReporter : public engine::Component {
 public:
  static void Describe(engine::ComponentType<AnimatorInitializationReporter>& type);

  CallbackList<> OnInitialized;

  void SetAnimator(std::shared_ptr<IAnimatorReadiness> animator) { animator_ = std::move(animator); }
  bool GetShouldResetOnEnable() const noexcept { return shouldResetOnEnable_; }
  void SetShouldResetOnEnable(bool value) noexcept { shouldResetOnEnable_ = value; }
  bool IsInitialized() const noexcept { return isInitialized_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  std::shared_ptr<IAnimatorReadiness> animator_;
  bool shouldResetOnEnable_ = true;
  bool isInitialized_ = false;
};

}  // namespace quillmoor::foundation
