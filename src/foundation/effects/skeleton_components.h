#pragma once
// Starting skeletal animations: an activator that plays a named animation on its skeleton, and
// the state behaviours through which an animator's states start animations on a UI skeleton
// (the animator calls OnStateEnter with whether the entered state loops). Scene file types
// "SkeletonAnimationActivator" (fields "skeleton", "animationName", "isLooped"),
// "SkeletonUiStateBehaviour" ("skeletonData": the data name it was authored for, "animName")
// and "SkeletonUiAnimatorInitializer" ("skeleton", "animator": the object whose state
// behaviours it binds). Main thread only.

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/anim/skeleton_animation.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::foundation {

class SkeletalAnimationException : public std::runtime_error {
 public:
  SkeletalAnimationException() : std::runtime_error("Skeletal animation error") {}
  explicit SkeletalAnimationException(const std::string& message) : std::runtime_error(message) {}
};

class SkeletonAnimationActivator : public engine::Component {
 public:
  static void Describe(engine::ComponentType<SkeletonAnimationActivator>& type);
  void PlayAnimation();
  void SetSkeleton(std::shared_ptr<engine::SkeletonAnimation> skeleton) { skeleton_ = skeleton; }
  void SetAnimationName(std::string name) { animation_name_ = std::move(name); }
  void SetLooped(bool looped) noexcept { is_looped_ = looped; }

 private:
  engine::Handle<engine::SkeletonAnimation> skeleton_;
  std::string animation_name_;
  bool is_looped_ = false;
};

class SkeletonUiStateBehaviour : public engine::Component {
 public:
  static void Describe(engine::ComponentType<SkeletonUiStateBehaviour>& type);

  // Throws SkeletalAnimationException when the skeleton's data is not the authored data;
  // the behaviour then stays unbound.
  void Initialize(const std::shared_ptr<engine::SkeletonAnimation>& uiSkeleton);
  // Called by the animator when its state is entered.
  void OnStateEnter(bool stateLoops);

  void SetSkeletonData(std::shared_ptr<const engine::SkeletonData> data) { skeleton_data_ = std::move(data); }
  void SetAnimName(std::string name) { anim_name_ = std::move(name); }
  engine::SkeletonAnimation* GetUiSkeleton() const { return ui_skeleton_.Get(); }

 private:
  const std::shared_ptr<const engine::SkeletonData>& Data();

  std::string skeleton_data_name_;
  std::shared_ptr<const engine::SkeletonData> skeleton_data_;
  std::string anim_name_;
  engine::Handle<engine::SkeletonAnimation> ui_skeleton_;
};

class SkeletonUiAnimatorInitializer : public engine::Component {
 public:
  static void Describe(engine::ComponentType<SkeletonUiAnimatorInitializer>& type);
  void SetSkeleton(std::shared_ptr<engine::SkeletonAnimation> skeleton) { skeleton_ = skeleton; }
  void SetAnimator(std::shared_ptr<engine::GameObject> animator) { animator_ = animator; }
  // Binds every state behaviour below the animator object to the skeleton.
  void InitializeBehaviours();

 protected:
  void Awake() override { InitializeBehaviours(); }

 private:
  engine::Handle<engine::SkeletonAnimation> skeleton_;
  engine::Handle<engine::GameObject> animator_;
};

}  // namespace quillmoor::foundation
