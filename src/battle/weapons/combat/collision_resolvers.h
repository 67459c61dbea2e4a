#pragma once
// What a cast detection's hits mean. Each resolver's "ResolveCollisions" is wired to a detection's
// "onCollided" in the weapon template; its own contact events are wired on to damage dealers,
// spawners, explosion initializers and the like. Main thread only.
//
// File types and fields (all have "isActive", default true):
// - "BasicCollisionResolver": "activeMotion", "onCollided". Stops the projectile at the first
//   hit this step and reports the hit point.
// - "BounceCollisionResolver": "activeMotion", "activeCollider", "unlimitedBounces" (false),
//   "targetBounces" (1), "bounceThreshold" (10), "bounceSettings" ({"bounceMode": 0 None, 1 Reflect,
//   2 OverrideNormal; "overrideNormal", "bounceDamping", "useMinVerticalBounceSpeed",
//   "minVerticalBounceSpeed"}), "onBounced", "onTargetBouncesReached", "onLanded".
// - "MineCollisionResolver": "onCollided"; reacts only to objects carrying IMineTrigger.
// - "ShooterCollisionResolver": "onCollided"; reacts only to shooters, handing on the shooter's
//   first collider as a ColliderPayload.

#include <cstdint>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "battle/weapons/core/motion_interface.h"
#include "battle/weapons/core/shot_data.h"
#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/core/weapon_component_interfaces.h"
#include "battle/weapons/core/wired_argument_event.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/component.h"
#include "engine/scene/component_cast.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::weapons {

// Vehicle controllers carry it: only such objects set off a mine.
class IMineTrigger {
 public:
  virtual ~IMineTrigger() = default;
};

// The stopping form of the resolvers: the translation becomes the velocity's direction times
// min(hit distance, current translation length). Answers false without a motion.
bool ClampTranslationAtHit(IMotion& motion, const engine::RaycastHit2D& hit);

class BasicCollisionResolver : public engine::Component, public IActivatable, public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<BasicCollisionResolver>& type);

  void ResolveCollisions(const CollisionData& collisionData);
  void Deinitialize() override { is_active_ = true; }
  bool IsActive() const override { return is_active_; }
  void SetIsActive(bool value) override { is_active_ = value; }

  IMotion* ActiveMotion() const { return engine::component_cast::TryCast<IMotion>(active_motion_.Get()); }
  void SetActiveMotion(const std::shared_ptr<engine::Component>& motion) { active_motion_ = motion; }
  EngineEventContactData& OnCollided() noexcept { return on_collided_; }

 private:
  engine::Handle<engine::Component> active_motion_;
  bool is_active_ = true;
  EngineEventContactData on_collided_;
};

enum class BounceMode : std::int32_t { None = 0, Reflect = 1, OverrideNormal = 2 };

struct BounceSettings {
  BounceMode bounceMode = BounceMode::Reflect;
  engine::Vector2 overrideNormal{0.0f, 1.0f};
  float bounceDamping = 0.7f;
  bool useMinVerticalBounceSpeed = false;
  float minVerticalBounceSpeed = 0.0f;

  // The velocity after a bounce off a surface of normal `hitNormal`.
  engine::Vector2 GetResultVector(bool shouldOpposeDirection, engine::Vector2 velocity,
                                  engine::Vector2 hitNormal) const;
};
void to_json(nlohmann::json& json, const BounceSettings& settings);
void from_json(const nlohmann::json& json, BounceSettings& settings);

class BounceCollisionResolver : public engine::Component, public IActivatable, public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<BounceCollisionResolver>& type);

  void ResolveCollisions(const CollisionData& collisionData);
  // Bounces straight back from then on when the contact lies to the left of the resolver.
  void InitializeTargetDirection(const ContactData& contactData);
  void Deinitialize() override;
  bool IsActive() const override { return is_active_; }
  void SetIsActive(bool value) override { is_active_ = value; }

  IMotion* ActiveMotion() const { return engine::component_cast::TryCast<IMotion>(active_motion_.Get()); }
  void SetActiveMotion(const std::shared_ptr<engine::Component>& motion) { active_motion_ = motion; }
  void SetActiveCollider(const std::shared_ptr<engine::Collider2D>& collider) { active_collider_ = collider; }
  BounceSettings& Settings() noexcept { return bounce_settings_; }
  void SetTargetBounces(int value) noexcept { target_bounces_ = value; }
  void SetUnlimitedBounces(bool value) noexcept { unlimited_bounces_ = value; }
  void SetBounceThreshold(float value) noexcept { bounce_threshold_ = value; }

  int CurrentBounces() const noexcept { return current_bounces_; }
  const std::optional<engine::Vector2>& LastImpactPoint() const noexcept { return last_impact_point_; }
  bool ShouldOpposeDirection() const noexcept { return should_oppose_direction_; }

  EngineEventContactData& OnBounced() noexcept { return on_bounced_; }
  EngineEventContactData& OnTargetBouncesReached() noexcept { return on_target_bounces_reached_; }
  EngineEventContactData& OnLanded() noexcept { return on_landed_; }

 private:
  ContactData CurrentContact() const;

  engine::Handle<engine::Component> active_motion_;
  engine::Handle<engine::Collider2D> active_collider_;
  bool is_active_ = true;
  bool unlimited_bounces_ = false;
  int target_bounces_ = 1;
  float bounce_threshold_ = 10.0f;
  BounceSettings bounce_settings_;
  EngineEventContactData on_bounced_;
  EngineEventContactData on_target_bounces_reached_;
  EngineEventContactData on_landed_;
  int current_bounces_ = 0;
  std::optional<engine::Vector2> last_impact_point_;
  bool should_oppose_direction_ = false;
};

// The resolvers that react to the first hit this step on one kind of target: that hit becomes
// the contact they report.
class TargetCollisionResolver : public engine::Component, public IActivatable, public IInitializable {
 public:
  void ResolveCollisions(const CollisionData& collisionData);
  void Initialize(const WeaponComponentData& /*data*/) override { is_active_ = true; }
  bool IsActive() const override { return is_active_; }
  void SetIsActive(bool value) override { is_active_ = value; }
  EngineEventContactData& OnCollided() noexcept { return on_collided_; }

 protected:
  template <class T>
  static void DescribeResolver(engine::ComponentType<T>& type) {
    type.Field("isActive", &TargetCollisionResolver::is_active_)
        .Field("onCollided", &TargetCollisionResolver::on_collided_)
        .Operation("SetIsActive", &TargetCollisionResolver::SetIsActive);
  }
  // The contact of a hit on `target`; nothing when the target is not of the resolver's kind.
  virtual std::optional<ContactData> ContactOn(const engine::RaycastHit2D& hit, engine::Component& target) const = 0;

 private:
  bool is_active_ = true;
  EngineEventContactData on_collided_;
};

class MineCollisionResolver : public TargetCollisionResolver {
 public:
  static void Describe(engine::ComponentType<MineCollisionResolver>& type) { DescribeResolver(type); }

 protected:
  std::optional<ContactData> ContactOn(const engine::RaycastHit2D& hit, engine::Component& target) const override;
};

class ShooterCollisionResolver : public TargetCollisionResolver {
 public:
  static void Describe(engine::ComponentType<ShooterCollisionResolver>& type) { DescribeResolver(type); }

 protected:
  std::optional<ContactData> ContactOn(const engine::RaycastHit2D& hit, engine::Component& target) const override;
};

}  // namespace quillmoor::weapons
