/*
 * The working parts of a bonus box object: contact test, skeleton animation, skin and sounds. The
 * animation is driven from two sides: callers set triggers or reset it, and events raised by the
 * playing skeleton call Rotate, Idle and Die. Whatever the skeleton does, FollowBone copies the
 * box bone's pose onto the boxBone transform on every Update. The animation and skin parts each
 * reach the skeleton through their own field.
 */
#include "battle/flow/boxes/bonus_box_parts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/vehicles/controller/vehicle_controller.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "foundation/effects/collision_reporters.h"
#include "settings/bonus_boxes/bonus_box_spawn_helper_data.h"

namespace quillmoor::level {

// ---- collision

void BonusBoxCollision::Describe(engine::ComponentType<BonusBoxCollision>& type) {
  DescribeCollision(type);
  type.Field("boxCollider", &BonusBoxCollision::boxCollider);
}

engine::Vector2 BonusBoxCollision::BoundsSize() const {
  return boxCollider ? boxCollider->GetSize() : engine::Vector2{0.0f, 0.0f};
}

// Follows a chain from the collider to its reporter, then to the reporter's target, and looks for
// a tank controller on that target or below it. A break at any step means the collider is not a
// picker, so plain ground or a half-destroyed vehicle gives false.
bool BonusBoxCollision::IsBoxPicker(const engine::Collider2D* collider) {
  if (collider == nullptr || collider->IsDestroyed() || collider->TryGetGameObject() == nullptr) return false;
  const auto reporter = collider->GetGameObject().GetComponent<foundation::CollisionReporter2D>();
  if (!reporter) return false;
  engine::Component* target = reporter->Target();
  if (!engine::IsAlive(target) || target->TryGetGameObject() == nullptr) return false;
  return target->GetGameObject().GetComponentInChildren<vehicles::TankController>() != nullptr;
}

int BonusBoxCollision::CheckCollisions(const engine::ContactFilter2D& filter,
                                       std::vector<engine::Collider2D*>& results) {
  // Remembered even when null: TestedBox compares it with the present collider and refuses to
  // report an area if the collider was swapped since the last test.
  tested_own_ = boxCollider.get();
  if (!boxCollider) {
    results.clear();
    return 0;
  }
  // The angle is fixed at 0, so the tested area stays axis-aligned even if the box itself is
  // turned.
  engine::PhysicsWorld::OverlapBox(CenterWithOffset(boxCollider->GetOffset()), boxCollider->GetSize(), 0.0f, filter,
                                   results);
  return WithoutOwn(boxCollider.get(), results);
}

bool BonusBoxCollision::TestedBox(engine::Vector2& center, engine::Vector2& size) const {
  const engine::BoxCollider2D* box = boxCollider.get();
  if (box == nullptr || box != tested_own_) return false;
  size = box->GetSize();
  return TestedCenter(box->GetOffset(), center);
}

// ---- animation

void BonusBoxAnimationController::Describe(engine::ComponentType<BonusBoxAnimationController>& type) {
  type.Field("skeletonAnimation", &BonusBoxAnimationController::skeletonAnimation)
      .Field("boxBone", &BonusBoxAnimationController::boxBone)
      .Operation("Rotate", &BonusBoxAnimationController::Rotate)
      .Operation("Idle", &BonusBoxAnimationController::Idle)
      .Operation("Die", &BonusBoxAnimationController::Die);
}

void BonusBoxAnimationController::Awake() { Hook(); }

void BonusBoxAnimationController::OnDestroy() {
  if (hooked_ != nullptr && engine::IsAlive(hooked_)) hooked_->RemoveOnEvent(event_token_);
  hooked_ = nullptr;
}

void BonusBoxAnimationController::Hook() {
  engine::SkeletonAnimation* skeleton = skeletonAnimation.Get();
  // Makes the call cheap to repeat, so Awake, ResetAnimation and PlayForTriggers can all use it.
  // When the field points to another skeleton, the handler moves there instead of being added
  // twice.
  if (skeleton == hooked_) return;
  if (hooked_ != nullptr && engine::IsAlive(hooked_)) hooked_->RemoveOnEvent(event_token_);
  hooked_ = skeleton;
  if (skeleton == nullptr) return;
  event_token_ = skeleton->AddOnEvent([this](const engine::TrackEntry&, const engine::SkeletonEventData& event) {
    if (event.name == "Rotate") Rotate();
    else if (event.name == "Idle") Idle();
    else if (event.name == "Die") Die();
  });
}

void BonusBoxAnimationController::ResetAnimation() {
  // Hooked before the fall animation starts, so that its events reach this controller. Pending
  // triggers are dropped too, or a leftover one from earlier use could cut the fall short at the
  // next SetTrigger.
  Hook();
  triggers_.clear();
  if (auto* skeleton = skeletonAnimation.Get(); skeleton != nullptr && skeleton->GetSkeletonData()) {
    skeleton->ResetPose();
    skeleton->SetAnimation(0, FallAnimation, false);
  }
  SetBoneRotation(0.0f);
  ForceUpdateAnimation();
}

void BonusBoxAnimationController::ForceUpdateAnimation() { FollowBone(); }

void BonusBoxAnimationController::SetTrigger(const std::string& trigger) {
  // A trigger is held at most once. With a loaded skeleton, setting the idle trigger adds it,
  // starts the loop and removes it again within this one call; without skeleton data it stays
  // pending until a later SetTrigger finds the data.
  if (!IsTriggerSet(trigger)) triggers_.push_back(trigger);
  PlayForTriggers();
}

void BonusBoxAnimationController::ResetTrigger(const std::string& trigger) {
  triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), trigger), triggers_.end());
}

bool BonusBoxAnimationController::IsTriggerSet(const std::string& trigger) const {
  return std::find(triggers_.begin(), triggers_.end(), trigger) != triggers_.end();
}

// The animator's part: a set trigger starts its animation once and is used up.
void BonusBoxAnimationController::PlayForTriggers() {
  engine::SkeletonAnimation* skeleton = skeletonAnimation.Get();
  if (skeleton == nullptr || !skeleton->GetSkeletonData()) return;
  Hook();
  // Collection wins over idling and uses up both triggers. If idle is still pending when the tank
  // trigger comes, only the collect animation plays, and no idle loop replaces it afterwards.
  if (IsTriggerSet(TankCollisionTrigger)) {
    ResetTrigger(TankCollisionTrigger);
    ResetTrigger(IdleTrigger);
    skeleton->SetAnimation(0, CollectAnimation, false);
  } else if (IsTriggerSet(IdleTrigger)) {
    ResetTrigger(IdleTrigger);
    skeleton->SetAnimation(0, IdleAnimation, true);
  }
}

void BonusBoxAnimationController::Idle() {
  SetTrigger(IdleTrigger);
  // Raised after the trigger, so listeners find the idle loop already started.
  OnLanded.Raise();
}

// A missing skeleton or bone reads as 0, the same as an unrotated bone.
float BonusBoxAnimationController::BoneRotation() const {
  const auto* skeleton = skeletonAnimation.Get();
  if (skeleton == nullptr || skeleton->FindBone(BoxBoneName) == nullptr) return 0.0f;
  return skeleton->GetBoneRotation(BoxBoneName).value_or(0.0f);
}

void BonusBoxAnimationController::SetBoneRotation(float degrees) {
  auto* skeleton = skeletonAnimation.Get();
  if (skeleton != nullptr && skeleton->FindBone(BoxBoneName) != nullptr) skeleton->SetBoneRotation(BoxBoneName, degrees);
  FollowBone();
}

void BonusBoxAnimationController::Update() { FollowBone(); }

void BonusBoxAnimationController::FollowBone() {
  engine::Transform* follower = boxBone.Get();
  const auto* skeleton = skeletonAnimation.Get();
  if (follower == nullptr || skeleton == nullptr) return;
  // Looked up once: the frame's follow asks the bone twice.
  const int bone = skeleton->GetBoneIndex(BoxBoneName);
  // Without the bone the follower keeps its last position and rotation.
  if (bone < 0) return;
  if (const auto position = skeleton->GetBoneWorldPosition(bone)) {
    const auto direction = skeleton->GetBoneWorldDirection(bone).value_or(engine::Vector2{1.0f, 0.0f});
    // atan2 gives radians and the transform takes degrees: a direction of (0, 1) becomes 90, and
    // the fallback (1, 0) becomes 0.
    follower->SetPositionAndRotation(*position, std::atan2(direction.y, direction.x) * 180.0f / std::numbers::pi_v<float>);
  }
}

// ---- skin

void BonusBoxSkinController::Describe(engine::ComponentType<BonusBoxSkinController>& type) {
  type.Field("skeletonAnimation", &BonusBoxSkinController::skeletonAnimation)
      .Field("skinName", &BonusBoxSkinController::skinName);
}

void BonusBoxSkinController::RefreshSkin() {
  engine::SkeletonAnimation* skeleton = skeletonAnimation.Get();
  // No skeleton or no name leaves the present skin alone, but a name that the skeleton data lacks
  // throws, as does a skeleton without data. The event comes last, once the new skin is set and
  // the pose reset.
  if (skeleton == nullptr || skinName.empty()) return;
  const auto& data = skeleton->GetSkeletonData();
  if (!data || !data->HasSkin(skinName)) throw settings::BonusBoxException("Can't set bonus box skin name " + skinName);
  skeleton->SetSkin(skinName);
  skeleton->ResetPose();
  OnSkeletonSkinChanged.Raise();
}

// ---- sounds

void BonusBoxSoundsPlayer::Describe(engine::ComponentType<BonusBoxSoundsPlayer>& type) {
  type.Field("bonusBoxSounds", &BonusBoxSoundsPlayer::bonusBoxSounds);
}

void BonusBoxSoundsPlayer::Initialize(device::ISoundManager* soundManager) {
  SoundConfigsPlayer::Initialize(soundManager);
  // Built from scratch on each call, so a value that is not an array gives an empty table.
  SoundsDictionary table;
  if (bonusBoxSounds.is_array()) {
    for (const auto& entry : bonusBoxSounds) {
      if (!entry.is_object() || !entry.contains("id")) continue;
      const std::string id = entry["id"].get<std::string>();
      // Entries with the same id are merged: one with two configs and another with one give three
      // under that id. An entry without "soundConfigs" still registers its id, with an empty list.
      auto& configs = table[id];
      for (const auto& config : entry.value("soundConfigs", nlohmann::json::array()))
        configs.push_back(device::SoundConfig::FromJsonOrName(id, config));
    }
  }
  SetSoundsDictionary(std::move(table));
}

void BonusBoxSoundsPlayer::Play(std::string_view soundId) {
  if (GetSoundManager() == nullptr) return;
  // A sound that cannot be played is logged and goes no further, so it does not interrupt the
  // caller's box logic.
  try {
    PlaySound(soundId);
  } catch (const std::exception& error) {
    engine::LogException(error, "bonus box sound '" + std::string(soundId) + "'");
  }
}

void from_json(const nlohmann::json& json, BonusBoxFallConfig& config) {
  // An absent key keeps whatever the config already holds, so defaults survive partial JSON.
  if (json.contains("rotationTweenSettings"))
    config.rotationTweenSettings = foundation::TweenSettings::FromJson(json.at("rotationTweenSettings"));
}

void to_json(nlohmann::json& json, const BonusBoxFallConfig& config) {
  json = nlohmann::json::object();
  nlohmann::json tween;
  foundation::to_json(tween, config.rotationTweenSettings);
  json["rotationTweenSettings"] = tween;
}

}  // namespace quillmoor::level
