#include "battle/vehicles/skin/vehicle_skin.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "battle/terrain/lighting/terrain_fx_controller.h"
#include "battle/vehicles/effects/level_effects.h"
#include "battle/vehicles/effects/freeze_overlay.h"
#include "battle/vehicles/skin/vehicle_death_config_fields.h"
#include "engine/core/random.h"
#include "engine/physics/collider2d.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "foundation/effects/collision_reporters.h"

namespace quillmoor::vehicles {

void to_json(nlohmann::json& json, const Bounces& value) {
  json = {{"targetScaleY", value.targetScaleY}, {"duration", value.duration}};
}
void from_json(const nlohmann::json& json, Bounces& value) {
  value.targetScaleY = json.value("targetScaleY", 1.0f);
  value.duration = json.value("duration", 0.0f);
}
void to_json(nlohmann::json& json, const BounceSettings& value) { json = {{"settings", value.settings}}; }
void from_json(const nlohmann::json& json, BounceSettings& value) {
  value.settings = json.value("settings", std::vector<Bounces>{});
}

// --- VehicleSkinShaker ---

void VehicleSkinShaker::Describe(engine::ComponentType<VehicleSkinShaker>& type) {
  type.Field("deathShakeStrength", &VehicleSkinShaker::deathShakeStrength)
      .Field("deathShakeVibrato", &VehicleSkinShaker::deathShakeVibrato)
      .Field("deathShakeRandomness", &VehicleSkinShaker::deathShakeRandomness);
}

void VehicleSkinShaker::TryShaking(int maxHealth, int currentHealth) {
  // A maximum of 0 would divide by zero: such a vehicle never counts as dead here.
  if (maxHealth <= 0 || currentHealth > 0) return;
  ResetShaking();
  engine::Transform& transform = GetTransform();
  rest_position_ = transform.GetLocalPosition();
  from_ = to_ = engine::Vector3::Zero();
  angle_ = engine::Random::Range(0.0f, 360.0f);
  segment_ = -1;
  shaking_ = true;
  const int vibrato = deathShakeVibrato > 0 ? deathShakeVibrato : 1;
  engine::Tweens::Float(0.0f, 1.0f, 1.0,
                        [this, vibrato](float progress) {
                          if (!shaking_) return;
                          const float scaled = progress * static_cast<float>(vibrato);
                          int segment = static_cast<int>(scaled);
                          if (segment >= vibrato) segment = vibrato - 1;
                          if (segment != segment_) {
                            segment_ = segment;
                            from_ = to_;
                            to_ = NextOffset();
                          }
                          const float t = std::fmin(scaled - static_cast<float>(segment), 1.0f);
                          GetTransform().SetLocalPosition(rest_position_ + from_ + (to_ - from_) * t);
                        })
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1)
      .SetId(static_cast<const void*>(this))
      .OnStepComplete([this] { segment_ = -1; });
}

engine::Vector3 VehicleSkinShaker::NextOffset() {
  // Each shake turns roughly back on the last one, up to `randomness` degrees off.
  angle_ += 180.0f + engine::Random::Range(-deathShakeRandomness, deathShakeRandomness);
  const float radians = angle_ * std::numbers::pi_v<float> / 180.0f;
  return {std::cos(radians) * deathShakeStrength.x, std::sin(radians) * deathShakeStrength.y, 0.0f};
}

void VehicleSkinShaker::ResetShaking() {
  engine::Tweens::Kill(static_cast<const void*>(this));
  if (!shaking_) return;
  shaking_ = false;
  // A healed vehicle must not keep the offset of the last shake frame.
  if (TryGetGameObject() != nullptr) GetTransform().SetLocalPosition(rest_position_);
}

bool VehicleSkinShaker::IsShaking() const { return shaking_; }

// --- VehicleSkinBase ---

void VehicleSkinBase::Describe(engine::ComponentType<VehicleSkinBase>& type) {
  type.Field("renderer", &VehicleSkinBase::renderer_)
      .Field("skeleton", &VehicleSkinBase::skeleton_)
      .Field("aimBone", &VehicleSkinBase::aimBone)
      .Field("muzzleBone", &VehicleSkinBase::muzzleBone)
      .Field("deathExplosionBone", &VehicleSkinBase::deathExplosionBone)
      .Field("collisionReporter2D", &VehicleSkinBase::collision_reporter_)
      .Field("skinCollider", &VehicleSkinBase::collider_)
      .Field("shaker", &VehicleSkinBase::shaker_)
      .Field("bounceSettings", &VehicleSkinBase::bounceSettings)
      .Field("effectsController", &VehicleSkinBase::effects_controller_)
      .Field("freezeOverlayController", &VehicleSkinBase::freeze_overlay_controller_)
      .Field("deathConfig", &VehicleSkinBase::deathConfig)
      .Field("deathExplosionAnchor", &VehicleSkinBase::death_explosion_anchor_)
      .Field("explosionTemplate", &VehicleSkinBase::explosion_template_)
      .Field("weaponSpawnAnchor", &VehicleSkinBase::weapon_spawn_anchor_)
      .Field("pointerAnchor", &VehicleSkinBase::pointer_anchor_)
      .Field("moveAnimationName", &VehicleSkinBase::moveAnimationName)
      .Field("stopAnimationName", &VehicleSkinBase::stopAnimationName)
      .Field("stopBackAnimationName", &VehicleSkinBase::stopBackAnimationName)
      .Field("shootAnimationName", &VehicleSkinBase::shootAnimationName)
      .Field("idleAnimationName", &VehicleSkinBase::idleAnimationName)
      .Field("vehicleDirection", &VehicleSkinBase::vehicle_direction_);
}

void VehicleSkinBase::SpawnEffects(const std::string& effectId) {
  if (effects_controller_) effects_controller_->SpawnEffects(effectId);
}
void VehicleSkinBase::StopEffects(const std::string& effectId) {
  if (effects_controller_) effects_controller_->StopEffects(effectId);
}
void VehicleSkinBase::KillEffects(const std::string& effectId) {
  if (effects_controller_) effects_controller_->KillEffects(effectId);
}

void VehicleSkinBase::Idle(bool, AnimationCompleteCallback) {}

void VehicleSkinBase::Move(bool isLoop, AnimationCompleteCallback onCompleteCallback) {
  PlayAnimation(moveAnimationName, isLoop, std::move(onCompleteCallback));
}

void VehicleSkinBase::Shoot(bool isLoop, AnimationCompleteCallback onCompleteCallback) {
  PlayAnimation(shootAnimationName, isLoop, std::move(onCompleteCallback));
}

void VehicleSkinBase::Stop(MovementDirection movementDirection, bool isLoop,
                           AnimationCompleteCallback onCompleteCallback) {
  const bool forward =
      (vehicle_direction_ == VehicleDirection::Right && movementDirection == MovementDirection::Right) ||
      (vehicle_direction_ == VehicleDirection::Left && movementDirection == MovementDirection::Left);
  PlayAnimation(forward ? stopAnimationName : stopBackAnimationName, isLoop, std::move(onCompleteCallback));
}

engine::TrackEntry* VehicleSkinBase::PlayAnimation(const std::string& animationName, bool isLoop,
                                                   AnimationCompleteCallback onCompleteCallback) {
  if (!skeleton_) return nullptr;
  engine::TrackEntry& entry = skeleton_->SetAnimation(0, animationName, isLoop);
  if (onCompleteCallback) {
    auto id = std::make_shared<int>(0);
    *id = skeleton_->AddOnEntryComplete(
        entry.id, [this, id, callback = std::move(onCompleteCallback)](const engine::TrackEntry&) {
          std::erase(completion_ids_, *id);
          callback();
        });
    completion_ids_.push_back(*id);
  }
  return &entry;
}

void VehicleSkinBase::ForgetCompletionCallbacks() {
  if (skeleton_)
    for (int id : completion_ids_) skeleton_->RemoveOnComplete(id);
  completion_ids_.clear();
}

void VehicleSkinBase::Bounce() {
  auto* self = static_cast<const void*>(this);
  engine::Tweens::Kill(self, true);
  engine::Transform& transform = GetTransform();
  const float rest = transform.GetLocalScale().y;
  auto getter = [&transform] { return transform.GetLocalScale().y; };
  auto setter = [&transform](float y) {
    engine::Vector3 scale = transform.GetLocalScale();
    scale.y = y;
    transform.SetLocalScale(scale);
  };
  engine::Sequence sequence = engine::Tweens::CreateSequence();
  for (const Bounces& bounce : bounceSettings.settings) {
    sequence.Append(engine::Tweens::To<float>(getter, setter, bounce.targetScaleY, bounce.duration));
    sequence.Append(engine::Tweens::To<float>(getter, setter, rest, bounce.duration));
  }
  sequence.SetId(self);
}

void VehicleSkinBase::TryShake(int maxHealth, int currentHealth) {
  if (shaker_) shaker_->TryShaking(maxHealth, currentHealth);
}

void VehicleSkinBase::ResetShake() {
  if (shaker_) shaker_->ResetShaking();
}

void VehicleSkinBase::SetIsFrozen(bool frozen) {
  if (freeze_overlay_controller_) freeze_overlay_controller_->SetIsFrozen(frozen);
}

// Inline in the facings: every one aims the gun.
[[gnu::always_inline]] inline bool VehicleSkinBase::AimGun(engine::Vector2 aimVector) {
  const float length = aimVector.Magnitude();
  if (!skeleton_ || aimBone.empty() || length <= 0.0f) return false;
  // The gun as drawn points along the aim, whichever way the skin is mirrored.
  const int bone = IndexOf(aim_bone_, aimBone);
  if (bone < 0) {
    skeleton_->SetBoneWorldDirection(aimBone, aimVector / length);  // throws, naming the bone
  } else {
    skeleton_->SetBoneWorldDirection(bone, aimVector / length);
  }
  return true;
}

void VehicleSkinBase::SetVehicleDirection(VehicleDirection direction) {
  Mirror(direction);
  SyncAnchors();
}

void VehicleSkinBase::SetMuzzleAngle(engine::Vector2 aimVector) {
  if (AimGun(aimVector)) SyncAnchors();
}

void VehicleSkinBase::Face(VehicleDirection direction, engine::Vector2 aimVector) {
  // The anchors are placed once, after both: placing them between would be undone at once.
  Mirror(direction);
  AimGun(aimVector);
  SyncAnchors();
}

void VehicleSkinBase::Mirror(VehicleDirection direction) {
  vehicle_direction_ = direction;
  engine::Transform& transform = GetTransform();
  engine::Vector3 scale = transform.GetLocalScale();
  scale.x = direction == VehicleDirection::Left ? -std::fabs(scale.x) : std::fabs(scale.x);
  transform.SetLocalScale(scale);
}

int VehicleSkinBase::LookUp(BoneIndex& bone, const std::string& name) const {
  bone.data = skeleton_->GetSkeletonData();
  bone.name = name;
  bone.index = skeleton_->GetBoneIndex(name);
  return bone.index;
}

// Inline in SyncAnchors, once for each anchor: every facing asks both, and the call cost nearly as
// much as finding an anchor in place.
[[gnu::always_inline]] inline void VehicleSkinBase::Place(engine::Transform& anchor, int bone, bool turn,
                                                          const engine::Transform& body, AnchorPlacement& last) {
  // Re-aiming moves only the gun's bones, and a teammate is faced again with its body at rest: the
  // death anchor's bone, and a held gun's, stand where they stood.
  // Posing the bone below takes no new stamp: the one read now is the one the placement leaves.
  const std::uint64_t boneStamp = skeleton_->BoneStamp(bone);
  if (last.valid && last.skeleton == skeleton_.get() && last.bone == bone && last.boneStamp == boneStamp &&
      last.body == &body && last.bodyChain == body.ChainStamp() && last.anchor == &anchor &&
      last.anchorChain == anchor.ChainStamp())
    return;
  const std::uint64_t anchorStamp = anchor.Stamp();
  if (turn) {
    // Only a turned anchor reads the bone's direction: one call checks and poses the bone for both.
    const auto pose = skeleton_->GetBoneWorldPose(bone);
    if (!pose) return;
    const float degrees = std::atan2(pose->direction.y, pose->direction.x) * 180.0f / std::numbers::pi_v<float>;
    anchor.SetPositionAndRotation(pose->position, degrees);
  } else {
    const auto position = skeleton_->GetBoneWorldPosition(bone);
    if (!position) return;
    engine::Vector3 placed = *position;
    placed.z = anchor.GetPosition().z;
    anchor.SetPosition(placed);
  }
  // Taken after placing: the placement's own stamps are part of what it left.
  last.valid = true;
  last.skeleton = skeleton_.get();
  last.bone = bone;
  last.boneStamp = boneStamp;
  last.body = &body;
  last.bodyChain = body.ChainStamp();
  last.anchor = &anchor;
  // An anchor the placement moved holds the newest stamp there is, so none above it is newer: its
  // own stamp is its chain's, without walking the chain.
  last.anchorChain = anchor.Stamp() != anchorStamp ? anchor.Stamp() : anchor.ChainStamp();
}

void VehicleSkinBase::SyncAnchors() {
  if (!skeleton_) return;
  engine::Transform* spawn = weapon_spawn_anchor_.Get();
  engine::Transform* death = death_explosion_anchor_.Get();
  // The bone each anchor stands on, -1 for an anchor left where it is (none, or no bone named).
  const int muzzle = spawn != nullptr && !muzzleBone.empty() ? IndexOf(muzzle_bone_, muzzleBone) : -1;
  const int blast = death != nullptr && !deathExplosionBone.empty() ? IndexOf(death_bone_, deathExplosionBone) : -1;
  if (muzzle < 0 && blast < 0) return;
  // Placing an anchor moves neither the skeleton's object nor its parents: both placements read one.
  const engine::GameObject* object = skeleton_->TryGetGameObject();
  if (object == nullptr) return;
  const engine::Transform& body = object->GetTransform();
  if (muzzle >= 0) Place(*spawn, muzzle, true, body, spawn_placement_);
  if (blast >= 0) Place(*death, blast, false, body, death_placement_);
}

engine::Transform* VehicleSkinBase::DeathExplosionAnchor() const { return death_explosion_anchor_.Get(); }
engine::Transform* VehicleSkinBase::WeaponSpawnAnchor() const { return weapon_spawn_anchor_.Get(); }
engine::Transform* VehicleSkinBase::PointerAnchor() const { return pointer_anchor_.Get(); }
engine::Collider2D* VehicleSkinBase::Collider() const { return collider_.get(); }

void VehicleSkinBase::SetActive(bool active) { GetGameObject().SetActive(active); }

void VehicleSkinBase::SetCollisionReporterTarget(const std::shared_ptr<engine::Component>& target) {
  if (collision_reporter_) collision_reporter_->SetTarget(target);
}

void VehicleSkinBase::Initialize(int layer, const terrain::ColorScheme* colorScheme,
                                 terrain::TerrainFxController* fxController, const level::AnchorsContainer* anchors) {
  // The anchors stand on their bones first, so the death config reads the explosion's real offset.
  SyncAnchors();
  fx_controller_ = fxController;
  if (deathConfig) deathConfig->Initialize(death_explosion_anchor_.Get());
  if (effects_controller_) effects_controller_->Initialize(colorScheme, anchors);
  if (freeze_overlay_controller_) freeze_overlay_controller_->Initialize();
  if (collider_) collider_->GetGameObject().SetLayer(layer);
  if (freeze_overlay_controller_) freeze_overlay_controller_->SetIsFrozen(false);
  if (fx_controller_ && renderer_ && renderer_->GetSharedMaterial()) {
    fx_controller_->AddRenderer(renderer_);
    registered_renderer_ = renderer_;
  }
}

void VehicleSkinBase::Deinitialize() {
  if (fx_controller_ && registered_renderer_ && fx_controller_->HasRenderer(registered_renderer_.get()))
    fx_controller_->RemoveRenderer(registered_renderer_.get());
  registered_renderer_.reset();
  fx_controller_ = nullptr;
  if (freeze_overlay_controller_) freeze_overlay_controller_->Deinitialize();
  if (shaker_) shaker_->Deinitialize();
  engine::Tweens::Kill(static_cast<const void*>(this));
  // A callback after teardown would reach a controller that has let the skin go.
  ForgetCompletionCallbacks();
}

void VehicleSkinBase::OnDestroy() {
  engine::Tweens::Kill(static_cast<const void*>(this));
  ForgetCompletionCallbacks();
}

void RegisterSkinComponents() {
  engine::ComponentRegistry::Register<VehicleSkinBase>("VehicleSkin");
  engine::ComponentRegistry::Register<VehicleSkinShaker>("VehicleSkinShaker");
}

}  // namespace quillmoor::vehicles
