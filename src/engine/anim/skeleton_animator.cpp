/*
 * Turns animator state changes into skeleton animations and passes the skeleton's timed events on
 * to listeners registered by name. Entering a state hooks the skeleton's event stream first and
 * then starts the animation; each event travels from the hooked lambda through Dispatch to the
 * matching handlers. The hook follows whichever skeleton is current, so Start, AddOnEvent and
 * OnStateEnter each renew it, and OnDestroy drops it. Bone following is separate: it reads a
 * bone's pose and writes it to the object's own transform.
 */
#include "engine/anim/skeleton_animator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace quillmoor::engine {

void to_json(nlohmann::json& json, const SkeletonAnimatorState& state) {
  json = {{"state", state.state}, {"animation", state.animation}, {"loop", state.loop}};
}

void from_json(const nlohmann::json& json, SkeletonAnimatorState& state) {
  // Only the state name is required: at() throws when the key is absent, while the other two fall
  // back to an empty animation and no looping.
  state.state = json.at("state").get<std::string>();
  state.animation = json.value("animation", std::string());
  state.loop = json.value("loop", false);
}

Animator* SkeletonAnimator::GetAnimator() const {
  // The explicit reference wins; otherwise the lookup runs on each call, and a component without a
  // game object yields null.
  if (Animator* set = animator.Get()) return set;
  return TryGetGameObject() != nullptr ? GetComponent<Animator>().get() : nullptr;
}

SkeletonAnimation* SkeletonAnimator::GetSkeletonAnimation() const {
  if (SkeletonAnimation* set = skeletonAnimation.Get()) return set;
  return TryGetGameObject() != nullptr ? GetComponent<SkeletonAnimation>().get() : nullptr;
}

void SkeletonAnimator::SetTrigger(std::string_view trigger) {
  if (Animator* target = GetAnimator()) target->SetTrigger(trigger);
}

void SkeletonAnimator::ResetTrigger(std::string_view trigger) {
  if (Animator* target = GetAnimator()) target->ResetTrigger(trigger);
}

void SkeletonAnimator::SetSkin(std::string_view skin) {
  SkeletonAnimation* skeleton = GetSkeletonAnimation();
  // Unlike the trigger and setup pose calls, which do nothing without a target, a missing skeleton
  // is an error here.
  if (skeleton == nullptr) throw SkeletalAnimationError("No skeleton to take the skin " + std::string(skin));
  skeleton->SetSkin(skin);
}

void SkeletonAnimator::SetToSetupPose() {
  if (SkeletonAnimation* skeleton = GetSkeletonAnimation()) skeleton->SetToSetupPose();
}

std::string SkeletonAnimator::AnimationForState(const AnimatorStateInfo& state, bool& loop) const {
  loop = state.loop;
  // The first entry with the name wins. An entry with an empty animation also ends the search, so
  // listing a state that way keeps the track untouched even if the skeleton has an animation of
  // that name.
  for (const auto& listed : states)
    if (listed.state == state.name) {
      loop = listed.loop;
      return listed.animation;
    }
  const SkeletonAnimation* skeleton = GetSkeletonAnimation();
  const auto& data = skeleton != nullptr ? skeleton->GetSkeletonData() : nullptr;
  if (!data) return {};
  if (data->FindAnimation(state.name) != nullptr) return state.name;
  std::string lower = state.name;
  // The exact name was tried first, so a state "Walk" finds "Walk" before "walk". The unsigned
  // char parameter keeps negative char values out of tolower, where they are undefined.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return data->FindAnimation(lower) != nullptr ? lower : std::string();
}

void SkeletonAnimator::OnStateEnter(Animator&, const AnimatorStateInfo& state) {
  // Hooked before the animation starts, so listeners are already connected to the skeleton that
  // will play it.
  Hook();
  bool loop = false;
  const std::string animation = AnimationForState(state, loop);
  if (animation.empty()) return;
  if (SkeletonAnimation* skeleton = GetSkeletonAnimation()) skeleton->SetAnimation(0, animation, loop);
}

int SkeletonAnimator::AddOnEvent(std::string eventName, EventHandler handler) {
  Hook();
  listeners_.push_back({next_id_, std::move(eventName), std::move(handler)});
  return next_id_++;
}

void SkeletonAnimator::RemoveOnEvent(int id) {
  std::erase_if(listeners_, [id](const Listener& listener) { return listener.id == id; });
}

void SkeletonAnimator::Hook() {
  SkeletonAnimation* skeleton = GetSkeletonAnimation();
  // The pointer alone is not enough: a new skeleton could sit at the address of a destroyed one,
  // so the weak pointer must still be alive too.
  if (skeleton == hooked_ && !hooked_life_.expired()) return;
  Unhook();
  if (skeleton == nullptr) return;
  hooked_ = skeleton;
  hooked_life_ = skeleton->weak_from_this();
  const std::weak_ptr<Object> self = weak_from_this();
  // The skeleton may outlive this component, so the lambda checks the weak pointer before it
  // touches this.
  hook_id_ = skeleton->AddOnEvent([this, self](const TrackEntry&, const SkeletonEventData& event) {
    if (!self.expired()) Dispatch(event.name);
  });
}

void SkeletonAnimator::Unhook() {
  // hooked_ is a raw pointer and may be used only while hooked_life_ has not expired; a dead
  // skeleton took its listeners with it.
  if (hooked_ != nullptr && !hooked_life_.expired()) hooked_->RemoveOnEvent(hook_id_);
  hooked_ = nullptr;
  hooked_life_.reset();
  hook_id_ = 0;
}

void SkeletonAnimator::Dispatch(const std::string& eventName) {
  // A copy: a handler may remove itself or others.
  const std::vector<Listener> listeners = listeners_;
  for (const auto& listener : listeners)
    if (listener.event == eventName && listener.handler) listener.handler();
}

void SkeletonAnimator::Start() { Hook(); }
void SkeletonAnimator::OnDestroy() {
  Unhook();
  listeners_.clear();
}

void SkeletonAnimator::Describe(ComponentType<SkeletonAnimator>& type) {
  type.Field("animator", &SkeletonAnimator::animator)
      .Field("skeletonAnimation", &SkeletonAnimator::skeletonAnimation)
      .Field("states", &SkeletonAnimator::states);
}

bool BoneFollower::Follow() {
  SkeletonAnimation* skeleton = skeletonAnimation.Get();
  if (skeleton == nullptr || boneName.empty()) return false;
  const auto position = skeleton->GetBoneWorldPosition(boneName);
  if (!position) return false;
  Transform& transform = GetTransform();
  const Vector3 current = transform.GetPosition();
  const Vector3 target{position->x, position->y, followZPosition ? position->z : current.z};
  if (followBoneRotation) {
    const auto direction = skeleton->GetBoneWorldDirection(boneName);
    // Turns the bone's direction into degrees: (0, 1) gives atan2(1, 0), or 90. Without a
    // direction the object keeps its present rotation.
    const float degrees =
        direction ? std::atan2(direction->y, direction->x) * 180.0f / std::numbers::pi_v<float> : transform.GetRotation();
    transform.SetPositionAndRotation(target, degrees);
  } else {
    transform.SetPosition(target);
  }
  return true;
}

void BoneFollower::Describe(ComponentType<BoneFollower>& type) {
  type.Field("skeletonAnimation", &BoneFollower::skeletonAnimation)
      .Field("boneName", &BoneFollower::boneName)
      .Field("followBoneRotation", &BoneFollower::followBoneRotation)
      .Field("followZPosition", &BoneFollower::followZPosition);
}

void RegisterSkeletonAnimatorComponents() {
  ComponentRegistry::RegisterOnce<SkeletonAnimator>("SkeletonAnimator");
  ComponentRegistry::RegisterOnce<BoneFollower>("BoneFollower");
}

}  // namespace quillmoor::engine
