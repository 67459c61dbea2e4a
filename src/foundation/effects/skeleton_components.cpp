/*
 * Starts named animations on skeletons, either on demand through PlayAnimation or when an animator
 * state is entered. For the second way, the initializer must first bind the state behaviours to
 * the UI skeleton, which it does in Awake; until a binding succeeds, OnStateEnter does nothing.
 */
#include "foundation/effects/skeleton_components.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace quillmoor::foundation {

void SkeletonAnimationActivator::Describe(engine::ComponentType<SkeletonAnimationActivator>& type) {
  type.Field("skeleton", &SkeletonAnimationActivator::skeleton_)
      .Field("animationName", &SkeletonAnimationActivator::animation_name_)
      .Field("isLooped", &SkeletonAnimationActivator::is_looped_)
      .Operation("PlayAnimation", &SkeletonAnimationActivator::PlayAnimation);
}

void SkeletonAnimationActivator::PlayAnimation() {
  auto* skeleton = skeleton_.Get();
  if (skeleton == nullptr) throw SkeletalAnimationException("Skeleton is not set");
  skeleton->SetAnimation(0, animation_name_, is_looped_);
}

void SkeletonUiStateBehaviour::Describe(engine::ComponentType<SkeletonUiStateBehaviour>& type) {
  type.Field("skeletonData", &SkeletonUiStateBehaviour::skeleton_data_name_)
      .Field("animName", &SkeletonUiStateBehaviour::anim_name_);
}

const std::shared_ptr<const engine::SkeletonData>& SkeletonUiStateBehaviour::Data() {
  // Loaded on first need and then kept. Data given through SetSkeletonData wins over the name, and
  // with neither the result is null, which Initialize rejects.
  if (!skeleton_data_ && !skeleton_data_name_.empty()) skeleton_data_ = engine::SkeletonData::Load(skeleton_data_name_);
  return skeleton_data_;
}

void SkeletonUiStateBehaviour::Initialize(const std::shared_ptr<engine::SkeletonAnimation>& uiSkeleton) {
  const auto& data = Data();
  // Compares the data objects by address, not by content or name, so a separately loaded copy of
  // equal data counts as different.
  if (!uiSkeleton || !data || uiSkeleton->GetSkeletonData() != data) {
    // Cleared before throwing, so a failed rebind does not leave the behaviour driving its
    // previous skeleton.
    ui_skeleton_ = {};
    throw SkeletalAnimationException("Skeleton data of the state behaviour differs from the UI skeleton's data");
  }
  ui_skeleton_ = uiSkeleton;
}

void SkeletonUiStateBehaviour::OnStateEnter(bool stateLoops) {
  // Looping comes from the entered state here, not from an authored field as in the activator.
  if (auto* skeleton = ui_skeleton_.Get()) skeleton->SetAnimation(0, anim_name_, stateLoops);
}

void SkeletonUiAnimatorInitializer::Describe(engine::ComponentType<SkeletonUiAnimatorInitializer>& type) {
  type.Field("skeleton", &SkeletonUiAnimatorInitializer::skeleton_)
      .Field("animator", &SkeletonUiAnimatorInitializer::animator_);
}

void SkeletonUiAnimatorInitializer::InitializeBehaviours() {
  auto* animator = animator_.Get();
  if (animator == nullptr) return;
  auto skeleton = skeleton_.Lock();
  for (const auto& behaviour : animator->GetComponentsInChildren<SkeletonUiStateBehaviour>(true)) {
    // Caught per behaviour, so one with mismatched data is logged and the rest are still bound.
    // Other exception types end the loop.
    try {
      behaviour->Initialize(skeleton);
    } catch (const SkeletalAnimationException& error) {
      engine::LogException(error, "SkeletonUiAnimatorInitializer " + GetName());
    }
  }
}

}  // namespace quillmoor::foundation
