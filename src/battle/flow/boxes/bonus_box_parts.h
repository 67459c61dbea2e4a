#pragma once
// The parts a supply box is made of: its collision test (only tanks pick boxes up), its animation
// (fall, idle, collect on one skeleton, with the events that tell the box it hit the ground, has
// landed and is gone), its skin per kind, its sounds and its fall settings.
//
// Animation: the skeleton's "fall" animation carries the events "Rotate" (the box hits the ground)
// and "Idle" (it has landed); the trigger "Idle" plays the looping "idle" and "Tank_Collision" the
// single "collect", whose event "Die" ends the box. The "box" bone is followed by a child transform
// (RotationBoneTransform) that cameras can follow. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/terrain/objects/terrain_object_collision.h"
#include "device/sound/sound_players.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/transform.h"
#include "foundation/components/tween_settings.h"
#include "foundation/flow/callback_list.h"

namespace quillmoor::level {

// A box test that keeps only the colliders of box pickers: a collider whose reporter's target
// carries a tank (forts, kamikaze units and capsules do not pick boxes up).
class BonusBoxCollision final : public terrain::TerrainObjectCollision {
 public:
  BonusBoxCollision() { SetChecksFound(true); }
  static void Describe(engine::ComponentType<BonusBoxCollision>& type);

  std::shared_ptr<engine::BoxCollider2D> boxCollider;

  // The collider's size; zero without one.
  engine::Vector2 BoundsSize() const override;
  static bool IsBoxPicker(const engine::Collider2D* collider);

 protected:
  // The overlap, less the box itself; the picker test runs on it at every step (KeepsFound), since
  // it reads more than shapes, while the overlap is kept as the other ground objects keep theirs.
  int CheckCollisions(const engine::ContactFilter2D& filter, std::vector<engine::Collider2D*>& results) override;
  bool TestedBox(engine::Vector2& center, engine::Vector2& size) const override;
  bool KeepsFound(engine::Collider2D* collider) const override { return IsBoxPicker(collider); }

 private:
  // The collider the last overlap left out: another one needs a fresh overlap.
  const engine::Collider2D* tested_own_ = nullptr;
};

class BonusBoxAnimationController : public engine::Component {
 public:
  static constexpr const char* TankCollisionTrigger = "Tank_Collision";
  static constexpr const char* IdleTrigger = "Idle";
  static constexpr const char* FallAnimation = "fall";
  static constexpr const char* IdleAnimation = "idle";
  static constexpr const char* CollectAnimation = "collect";
  static constexpr const char* BoxBoneName = "box";

  static void Describe(engine::ComponentType<BonusBoxAnimationController>& type);

  engine::Handle<engine::SkeletonAnimation> skeletonAnimation;
  // Follows the skeleton's "box" bone.
  engine::Handle<engine::Transform> boxBone;

  foundation::CallbackList<> OnHitGround;
  foundation::CallbackList<> OnLanded;
  foundation::CallbackList<> OnCollected;

  engine::Transform* RotationBoneTransform() const noexcept { return boxBone.Get(); }

  // Back to the start of the fall: triggers cleared, the bone's rotation zeroed, the pose updated.
  void ResetAnimation();
  void ForceUpdateAnimation();
  void SetTrigger(const std::string& trigger);
  void ResetTrigger(const std::string& trigger);
  bool IsTriggerSet(const std::string& trigger) const;
  void Collect() { SetTrigger(TankCollisionTrigger); }
  void ResetFalling() { ResetAnimation(); }

  // The bone's own rotation in degrees (the landing tilt).
  float BoneRotation() const;
  void SetBoneRotation(float degrees);

  // The animation events' entry points.
  void Rotate() { OnHitGround.Raise(); }
  void Idle();
  void Die() { OnCollected.Raise(); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Hook();
  void PlayForTriggers();
  void FollowBone();

  std::vector<std::string> triggers_;
  int event_token_ = 0;
  engine::SkeletonAnimation* hooked_ = nullptr;
};

class BonusBoxSkinController : public engine::Component {
 public:
  static void Describe(engine::ComponentType<BonusBoxSkinController>& type);

  engine::Handle<engine::SkeletonAnimation> skeletonAnimation;
  std::string skinName;
  foundation::CallbackList<> OnSkeletonSkinChanged;

  void Initialize(std::string name) {
    skinName = std::move(name);
    RefreshSkin();
  }
  // Nothing without a skeleton or a name; throws BonusBoxException "Can't set bonus box skin name
  // <name>" for a skin the skeleton lacks.
  void RefreshSkin();
};

struct BonusBoxSoundsIds {
  static constexpr const char* Drop_Sound = "Drop_Sound";
  static constexpr const char* Collect_Sound = "Collect_Sound";
};

// Field "bonusBoxSounds": [{"id": "Drop_Sound", "soundConfigs": [config or config name, ...]}].
class BonusBoxSoundsPlayer final : public device::SoundConfigsPlayer {
 public:
  static void Describe(engine::ComponentType<BonusBoxSoundsPlayer>& type);

  nlohmann::json bonusBoxSounds = nlohmann::json::array();

  void Initialize(device::ISoundManager* soundManager) override;
  // Without a sound manager nothing plays; a failing sound is logged, never stops the box.
  void Play(std::string_view soundId);
};

struct BonusBoxFallConfig {
  foundation::TweenSettings rotationTweenSettings{0.0f, 0.25f, engine::Ease::OutBack};
};
void from_json(const nlohmann::json& json, BonusBoxFallConfig& config);
void to_json(nlohmann::json& json, const BonusBoxFallConfig& config);

}  // namespace quillmoor::level
