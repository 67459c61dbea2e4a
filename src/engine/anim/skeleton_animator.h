#pragma once
// Animator-driven skeletons: an Animator's state machine chooses what a SkeletonAnimation plays,
// code and content drive it with triggers by name, and the skeleton's timed events reach listeners
// by name ("Rotate", "Idle", "Die", ...). A BoneFollower keeps its own object on a bone.
//
// SkeletonAnimator sits on the Animator's object (so it hears every state). Entering a state
// plays the listed animation on track 0; a state that is not listed plays the skeleton's
// animation of the same name, or of the name in lower case, looping as the state loops; a state
// with neither leaves the track alone. Scene file type "SkeletonAnimator", fields "animator",
// "skeletonAnimation" (references; unset: the same object's), "states": [{"state", "animation",
// "loop"}].
//
// BoneFollower puts its object on a bone's world position in every late update (after the
// skeleton stepped), turned with the bone when "followBoneRotation" is set; z stays its own
// unless "followZPosition". Scene file type "BoneFollower", fields "skeletonAnimation", "boneName",
// "followBoneRotation" (true), "followZPosition" (false). Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::engine {

struct SkeletonAnimatorState {
  std::string state;
  std::string animation;
  bool loop = false;
};
void to_json(nlohmann::json& json, const SkeletonAnimatorState& state);
void from_json(const nlohmann::json& json, SkeletonAnimatorState& state);

class SkeletonAnimator : public Component, public IAnimatorStateBehaviour {
 public:
  using EventHandler = std::function<void()>;

  Handle<Animator> animator;
  Handle<SkeletonAnimation> skeletonAnimation;
  std::vector<SkeletonAnimatorState> states;

  // Both default to the components of this object.
  Animator* GetAnimator() const;
  SkeletonAnimation* GetSkeletonAnimation() const;

  // The animator's trigger of that name (unknown names are logged by the animator).
  void SetTrigger(std::string_view trigger);
  void ResetTrigger(std::string_view trigger);
  // The skin of that name; throws SkeletalAnimationError for a skin the skeleton lacks.
  void SetSkin(std::string_view skin);
  // Bones at rest, slots at the skin's rest attachments, shown and untinted.
  void SetToSetupPose();

  // Listens to the skeleton's events of that name; the id is for RemoveOnEvent.
  int AddOnEvent(std::string eventName, EventHandler handler);
  void RemoveOnEvent(int id);
  // The animation the state plays (empty: none).
  std::string AnimationForState(const AnimatorStateInfo& state, bool& loop) const;

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
  void OnStateExit(Animator&, const AnimatorStateInfo&) override {}

  static void Describe(ComponentType<SkeletonAnimator>& type);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Hook();
  void Unhook();
  void Dispatch(const std::string& eventName);

  struct Listener {
    int id = 0;
    std::string event;
    EventHandler handler;
  };
  std::vector<Listener> listeners_;
  int next_id_ = 1;
  std::weak_ptr<Object> hooked_life_;
  SkeletonAnimation* hooked_ = nullptr;
  int hook_id_ = 0;
};

class BoneFollower : public Component {
 public:
  Handle<SkeletonAnimation> skeletonAnimation;
  std::string boneName;
  bool followBoneRotation = true;
  bool followZPosition = false;

  // Moves onto the bone now; false (and nothing moved) without a skeleton or for an unknown bone.
  bool Follow();

  static void Describe(ComponentType<BoneFollower>& type);

 protected:
  void LateUpdate() override { Follow(); }
};

// Registers "SkeletonAnimator" and "BoneFollower".
void RegisterSkeletonAnimatorComponents();

}  // namespace quillmoor::engine
