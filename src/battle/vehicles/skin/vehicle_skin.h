#pragma once
// The visible vehicle: the skin template's component that plays the skeletal animations on track 0,
// mirrors the vehicle to face its direction, turns the aim bone along the aim, bounces after a
// landing, shakes while the vehicle has no health left, forwards named effects to its effects
// registry and owns the collider that weapons hit (its reporter targets the vehicle controller).
//
// The skeleton's bones are not scene objects, so the weapon spawn and death explosion anchors are
// child objects that the skin keeps on their bones ("muzzleBone", "deathExplosionBone") whenever the
// aim or the facing changes. Tweens the skin starts carry the skin as their id, the shake ones the
// shaker; both are killed at Deinitialize. Template types "VehicleSkin" and "VehicleSkinShaker".
// The skin's "deathConfig" (file form in vehicle_death_config_fields.h; null or left out when the
// skin has none) takes its explosion offset from the death explosion anchor at Initialize.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/vehicles/controller/vehicle_damage_receiver.h"
#include "battle/vehicles/data/vehicle_enums.h"
#include "battle/vehicles/effects/skin_effects.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/math.h"
#include "engine/core/same_text.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::engine {
class Collider2D;
class Renderer;
}  // namespace quillmoor::engine
namespace quillmoor::foundation {
class CollisionReporter2D;
}
namespace quillmoor::level {
class AnchorsContainer;
}
namespace quillmoor::terrain {
class ColorScheme;
class TerrainFxController;
}  // namespace quillmoor::terrain

namespace quillmoor::vehicles {

class LevelEffectsController;
class FreezeOverlayController;

// One squash of a landing: scale y to the target and back, each way over `duration` seconds.
struct Bounces {
  float targetScaleY = 1.0f;
  float duration = 0.0f;
};

// The landing bounce of a vehicle skin (not the projectile bounce of the weapons).
struct BounceSettings {
  std::vector<Bounces> settings;
};

void to_json(nlohmann::json& json, const Bounces& value);
void from_json(const nlohmann::json& json, Bounces& value);
void to_json(nlohmann::json& json, const BounceSettings& value);
void from_json(const nlohmann::json& json, BounceSettings& value);

using AnimationCompleteCallback = std::function<void()>;

class IVehicleSkin : public ISkinEffects {
 public:
  virtual void Idle(bool isLoop, AnimationCompleteCallback onCompleteCallback) = 0;
  virtual void Bounce() = 0;
  virtual void Stop(MovementDirection movementDirection, bool isLoop, AnimationCompleteCallback onCompleteCallback) = 0;
  virtual void SetIsFrozen(bool frozen) = 0;
  virtual void Move(bool isLoop, AnimationCompleteCallback onCompleteCallback) = 0;
  virtual VehicleDirection GetVehicleDirection() const = 0;
  virtual void SetVehicleDirection(VehicleDirection direction) = 0;
  // The skin's authored death config, or null when it has none.
  virtual const VehicleDeathConfig* DeathConfig() const = 0;
  // The anchor the death explosion and the death config's offset are taken from.
  virtual engine::Transform* DeathExplosionAnchor() const = 0;
  // The authored death explosion object, or null (the controller's fallback is used).
  virtual std::shared_ptr<engine::GameObject> ExplosionTemplate() const = 0;
  virtual void SetActive(bool active) = 0;
  virtual engine::Transform* WeaponSpawnAnchor() const = 0;
  virtual engine::Collider2D* Collider() const = 0;
  virtual void SetCollisionReporterTarget(const std::shared_ptr<engine::Component>& target) = 0;
  virtual engine::Transform* PointerAnchor() const = 0;
  virtual engine::Transform& SkinTransform() const = 0;
  // In order: keeps the lighting, initialises the death config with the death explosion anchor,
  // hands the effects the colour scheme and the level's depth anchors (their layers' z), puts the
  // collider on `layer`, unfreezes, and registers the renderer with the lighting. Every pointer
  // may be null; each must outlive the skin's Deinitialize.
  virtual void Initialize(int layer, const terrain::ColorScheme* colorScheme,
                          terrain::TerrainFxController* fxController, const level::AnchorsContainer* anchors) = 0;
  virtual void Deinitialize() = 0;
  virtual void Shoot(bool isLoop, AnimationCompleteCallback onCompleteCallback) = 0;
  virtual void TryShake(int maxHealth, int currentHealth) = 0;
  virtual void ResetShake() = 0;
  virtual void SetMuzzleAngle(engine::Vector2 aimVector) = 0;
  // Both of the above in one: the same facing, gun and anchors.
  virtual void Face(VehicleDirection direction, engine::Vector2 aimVector) {
    SetVehicleDirection(direction);
    SetMuzzleAngle(aimVector);
  }
};

class VehicleSkinShaker : public engine::Component {
 public:
  static void Describe(engine::ComponentType<VehicleSkinShaker>& type);

  engine::Vector3 deathShakeStrength{0.5f, 0.25f, 0.0f};
  int deathShakeVibrato = 50;
  float deathShakeRandomness = 90.0f;

  // Starts the endless death shake of the object's local position when the vehicle has no health
  // left (a positive maximum and a current value of 0 or below); a running shake restarts.
  void TryShaking(int maxHealth, int currentHealth);
  // Stops the shake and puts the object back where the shake found it.
  void ResetShaking();
  void Deinitialize() { ResetShaking(); }
  bool IsShaking() const;

 protected:
  void OnDestroy() override { ResetShaking(); }

 private:
  engine::Vector3 NextOffset();

  engine::Vector3 rest_position_;
  engine::Vector3 from_;
  engine::Vector3 to_;
  float angle_ = 0.0f;
  int segment_ = -1;
  bool shaking_ = false;
};

class VehicleSkinBase : public engine::Component, public IVehicleSkin {
 public:
  static void Describe(engine::ComponentType<VehicleSkinBase>& type);

  // Authored names; empty anchors or bones are skipped.
  std::string moveAnimationName = "move";
  std::string stopAnimationName = "stop";
  std::string stopBackAnimationName = "stop_back";
  std::string shootAnimationName = "shoot";
  std::string idleAnimationName = "idle";
  std::string aimBone = "gun";
  std::string muzzleBone = "muzzle";
  std::string deathExplosionBone = "death_explosion";
  BounceSettings bounceSettings;
  std::optional<VehicleDeathConfig> deathConfig;

  void SpawnEffects(const std::string& effectId) override;
  void StopEffects(const std::string& effectId) override;
  void KillEffects(const std::string& effectId) override;
  void SpawnEffect(const std::string& effectId) { SpawnEffects(effectId); }
  void StopEffect(const std::string& effectId) { StopEffects(effectId); }
  void KillEffect(const std::string& effectId) { KillEffects(effectId); }

  // The tank skin plays nothing for idle.
  void Idle(bool isLoop, AnimationCompleteCallback onCompleteCallback) override;
  void Bounce() override;
  void Stop(MovementDirection movementDirection, bool isLoop, AnimationCompleteCallback onCompleteCallback) override;
  void SetIsFrozen(bool frozen) override;
  void Move(bool isLoop, AnimationCompleteCallback onCompleteCallback) override;
  VehicleDirection GetVehicleDirection() const override { return vehicle_direction_; }
  void SetVehicleDirection(VehicleDirection direction) override;
  const VehicleDeathConfig* DeathConfig() const override { return deathConfig ? &*deathConfig : nullptr; }
  engine::Transform* DeathExplosionAnchor() const override;
  std::shared_ptr<engine::GameObject> ExplosionTemplate() const override { return explosion_template_; }
  void SetActive(bool active) override;
  engine::Transform* WeaponSpawnAnchor() const override;
  engine::Collider2D* Collider() const override;
  void SetCollisionReporterTarget(const std::shared_ptr<engine::Component>& target) override;
  engine::Transform* PointerAnchor() const override;
  engine::Transform& SkinTransform() const override { return GetTransform(); }
  void Initialize(int layer, const terrain::ColorScheme* colorScheme, terrain::TerrainFxController* fxController,
                  const level::AnchorsContainer* anchors) override;
  void Deinitialize() override;
  void Shoot(bool isLoop, AnimationCompleteCallback onCompleteCallback) override;
  void TryShake(int maxHealth, int currentHealth) override;
  void ResetShake() override;
  // The aim bone, as drawn, points along the world aim whichever way the skin faces (mirrored
  // skins included) and stays on it while the skin's animations rock the body. A zero aim leaves
  // the bone.
  void SetMuzzleAngle(engine::Vector2 aimVector) override;
  void Face(VehicleDirection direction, engine::Vector2 aimVector) override;

  // Sets the animation on track 0. With a callback, calls it once when this entry completes (not
  // when another animation replaces it first, nor after Deinitialize). Throws
  // engine::SkeletalAnimationError for an animation the skeleton lacks; without a skeleton, null.
  engine::TrackEntry* PlayAnimation(const std::string& animationName, bool isLoop,
                                    AnimationCompleteCallback onCompleteCallback = {});

  const std::shared_ptr<engine::SkeletonAnimation>& Skeleton() const noexcept { return skeleton_; }
  const std::shared_ptr<engine::Renderer>& Renderer() const noexcept { return renderer_; }
  terrain::TerrainFxController* FxController() const noexcept { return fx_controller_; }
  const std::shared_ptr<VehicleSkinShaker>& Shaker() const noexcept { return shaker_; }
  const std::shared_ptr<LevelEffectsController>& EffectsController() const noexcept { return effects_controller_; }
  const std::shared_ptr<foundation::CollisionReporter2D>& CollisionReporter() const noexcept {
    return collision_reporter_;
  }

  // Code-built skins (tests, tools) set what a template would.
  void SetSkeleton(std::shared_ptr<engine::SkeletonAnimation> skeleton) { skeleton_ = std::move(skeleton); }
  void SetRenderer(std::shared_ptr<engine::Renderer> renderer) { renderer_ = std::move(renderer); }
  void SetShaker(std::shared_ptr<VehicleSkinShaker> shaker) { shaker_ = std::move(shaker); }
  void SetCollider(std::shared_ptr<engine::Collider2D> collider) { collider_ = std::move(collider); }
  void SetCollisionReporter(std::shared_ptr<foundation::CollisionReporter2D> reporter) {
    collision_reporter_ = std::move(reporter);
  }
  void SetEffectsController(std::shared_ptr<LevelEffectsController> controller) {
    effects_controller_ = std::move(controller);
  }
  void SetFreezeOverlayController(std::shared_ptr<FreezeOverlayController> controller) {
    freeze_overlay_controller_ = std::move(controller);
  }
  void SetWeaponSpawnAnchor(const std::shared_ptr<engine::Transform>& anchor) { weapon_spawn_anchor_ = anchor; }
  void SetPointerAnchor(const std::shared_ptr<engine::Transform>& anchor) { pointer_anchor_ = anchor; }
  void SetDeathExplosionAnchor(const std::shared_ptr<engine::Transform>& anchor) { death_explosion_anchor_ = anchor; }
  void SetExplosionTemplate(std::shared_ptr<engine::GameObject> explosion) {
    explosion_template_ = std::move(explosion);
  }

 protected:
  void OnDestroy() override;

 private:
  // Puts the bone-following anchors on their bones.
  void SyncAnchors();
  // The x scale's sign for the facing.
  void Mirror(VehicleDirection direction);
  // Turns the aim bone along a non-zero aim; false when nothing was turned.
  bool AimGun(engine::Vector2 aimVector);
  // What an anchor was last placed from: a placement reads only its bone's world, the skeleton's
  // object and the anchor with its parents, so while all of them are as the last placement left
  // them, placing again would leave the same bits. A copied skin starts without it.
  struct AnchorPlacement {
    bool valid = false;
    const engine::SkeletonAnimation* skeleton = nullptr;
    int bone = -1;
    std::uint64_t boneStamp = 0;
    const engine::Transform* body = nullptr;
    std::uint64_t bodyChain = 0;
    const engine::Transform* anchor = nullptr;
    std::uint64_t anchorChain = 0;
    AnchorPlacement() = default;
    AnchorPlacement(const AnchorPlacement&) {}
    AnchorPlacement& operator=(const AnchorPlacement&) {
      valid = false;
      return *this;
    }
  };
  // Puts the anchor on the bone of the skeleton on `body` (turned along it when asked).
  void Place(engine::Transform& anchor, int bone, bool turn, const engine::Transform& body, AnchorPlacement& last);
  void ForgetCompletionCallbacks();
  // A bone named by a template value, looked up once per skeleton data and name: the skin aims and
  // follows its bones every time the vehicle re-aims.
  struct BoneIndex {
    std::shared_ptr<const engine::SkeletonData> data;
    std::string name;
    int index = -1;
  };
  // Inline: every facing asks it of three bones, and it nearly always answers what it kept.
  [[gnu::always_inline]] int IndexOf(BoneIndex& bone, const std::string& name) const {
    if (bone.data.get() == skeleton_->GetSkeletonData().get() && engine::SameText(bone.name, name)) return bone.index;
    return LookUp(bone, name);
  }
  int LookUp(BoneIndex& bone, const std::string& name) const;

  std::shared_ptr<engine::Renderer> renderer_;
  std::shared_ptr<engine::SkeletonAnimation> skeleton_;
  std::shared_ptr<foundation::CollisionReporter2D> collision_reporter_;
  std::shared_ptr<engine::Collider2D> collider_;
  std::shared_ptr<VehicleSkinShaker> shaker_;
  std::shared_ptr<LevelEffectsController> effects_controller_;
  std::shared_ptr<FreezeOverlayController> freeze_overlay_controller_;
  engine::Handle<engine::Transform> death_explosion_anchor_;
  std::shared_ptr<engine::GameObject> explosion_template_;
  engine::Handle<engine::Transform> weapon_spawn_anchor_;
  engine::Handle<engine::Transform> pointer_anchor_;
  VehicleDirection vehicle_direction_ = VehicleDirection::Right;
  terrain::TerrainFxController* fx_controller_ = nullptr;
  std::shared_ptr<engine::Renderer> registered_renderer_;
  std::vector<int> completion_ids_;
  AnchorPlacement spawn_placement_, death_placement_;
  mutable BoneIndex aim_bone_, muzzle_bone_, death_bone_;
};

using VehicleSkin = VehicleSkinBase;

// Registers "VehicleSkin" and "VehicleSkinShaker".
void RegisterSkinComponents();

}  // namespace quillmoor::vehicles
