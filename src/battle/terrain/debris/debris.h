#pragma once
// The pieces a crater or a breaking prop throws about. Temporary stones are moved by hand in the
// physics step and vanish on touching anything their contact filter takes (most stones); persistent
// stones and sticks are dynamic rigid bodies (gravity scale "gravityMultiplier") that stay until
// they leave the level bounds (sticks also fade out). Every piece asks its owner to be destroyed
// (DestroyRequested) and never destroys itself.
//
// File types:
//   "TemporaryStone": "spriteRenderer" (ref), "radius" (0.15), "offset" ([0, 0]), "contactFilter",
//     "gravity" ([0, -125]), "boundsCheckInterval" (1).
//   "PersistentStone": "body" (a Rigidbody2D), "pushReceiver", "spriteRenderer", "pushMultiplier"
//     (3.5), "torqueMultiplier" (0.45), "boundsCheckInterval" (1), "gravityMultiplier" (10),
//     "groundFilter" (no layers: never checked): a piece placed with its centre inside a collider
//     this filter takes asks to be destroyed at its first frame, as a temporary stone there does.
//   "Stick": the persistent stone's fields plus "damageReceiver" (a TerrainObjectDamageReceiver).
// Main thread only.

#include <functional>
#include <memory>

#include "battle/terrain/objects/terrain_object_damage_receiver.h"
#include "battle/terrain/objects/terrain_object_push_receiver.h"
#include "engine/core/math.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/tween/tween.h"
#include "foundation/components/transform_extensions.h"
#include "foundation/flow/callback_list.h"
#include "foundation/updater/updatable.h"
#include "foundation/updater/updater_service.h"

namespace quillmoor::engine {
class Collider2D;
}

namespace quillmoor::terrain {

class IDebris {
 public:
  virtual ~IDebris() = default;
  virtual engine::GameObject& SceneObject() = 0;
  virtual void Initialize(const foundation::Bounds& levelBounds, engine::Vector3 position, float angle) = 0;
  virtual void Deinitialize() = 0;
  virtual void Launch(engine::Vector2 velocity) = 0;
  int SubscribeOnDestroyRequested(std::function<void(IDebris&)> callback) {
    return on_destroy_requested_.Subscribe(std::move(callback));
  }
  void UnsubscribeOnDestroyRequested(int token) { on_destroy_requested_.Unsubscribe(token); }

 protected:
  void RequestDestroy() { on_destroy_requested_.Raise(*this); }

 private:
  foundation::CallbackList<IDebris&> on_destroy_requested_;
};

// Where pieces take their frame calls (set by the debris manager before Initialize).
class DebrisUpdaterUser {
 public:
  void SetUpdaterService(std::shared_ptr<foundation::IUpdaterService> updater) { updater_ = std::move(updater); }

 protected:
  std::shared_ptr<foundation::IUpdaterService> updater_;
};

class TemporaryStone : public engine::Component,
                       public IDebris,
                       public DebrisUpdaterUser,
                       public foundation::IFixedUpdatable {
 public:
  static void Describe(engine::ComponentType<TemporaryStone>& type);

  engine::Handle<engine::SpriteRenderer> spriteRenderer;
  float radius = 0.15f;
  engine::Vector2 offset{0.0f, 0.0f};
  engine::ContactFilter2D contactFilter;
  engine::Vector2 gravity{0.0f, -125.0f};
  float boundsCheckInterval = 1.0f;

  engine::GameObject& SceneObject() override { return GetGameObject(); }
  void Initialize(const foundation::Bounds& levelBounds, engine::Vector3 position, float angle) override;
  void Deinitialize() override;
  void Launch(engine::Vector2 velocity) override { speed_ = velocity; }
  void CustomFixedUpdate(float fixedDeltaTime) override;
  engine::Vector2 Speed() const noexcept { return speed_; }
  bool IsInitialized() const noexcept { return initialized_; }

 private:
  foundation::Bounds level_bounds_;
  engine::Vector2 speed_;
  float bounds_timer_ = 0.0f;
  std::vector<engine::Collider2D*> overlap_results_;
  bool initialized_ = false;
};

class BaseRigidBodyDebris : public engine::Component,
                            public IDebris,
                            public DebrisUpdaterUser,
                            public foundation::IUpdatable {
 public:
  engine::Handle<engine::Rigidbody2D> body;
  engine::Handle<TerrainObjectPushReceiver> pushReceiver;
  engine::Handle<engine::SpriteRenderer> spriteRenderer;
  float pushMultiplier = 3.5f;
  float torqueMultiplier = 0.45f;
  float boundsCheckInterval = 1.0f;
  float gravityMultiplier = 10.0f;
  engine::ContactFilter2D groundFilter = engine::ContactFilter2D::Layers(0);

  engine::GameObject& SceneObject() override { return GetGameObject(); }
  void Initialize(const foundation::Bounds& levelBounds, engine::Vector3 position, float angle) override;
  void Deinitialize() override;
  void Launch(engine::Vector2 velocity) override;
  void CustomUpdate(float deltaTime) override;
  void OnPushRequested(float force, engine::Vector2 hitPoint, float fraction);
  bool IsInitialized() const noexcept { return initialized_; }

 protected:
  template <class T>
  static void DescribeRigidBody(engine::ComponentType<T>& type) {
    type.Field("body", &BaseRigidBodyDebris::body)
        .Field("pushReceiver", &BaseRigidBodyDebris::pushReceiver)
        .Field("spriteRenderer", &BaseRigidBodyDebris::spriteRenderer)
        .Field("pushMultiplier", &BaseRigidBodyDebris::pushMultiplier)
        .Field("torqueMultiplier", &BaseRigidBodyDebris::torqueMultiplier)
        .Field("boundsCheckInterval", &BaseRigidBodyDebris::boundsCheckInterval, engine::kNonNegative)
        .Field("gravityMultiplier", &BaseRigidBodyDebris::gravityMultiplier)
        .Field("groundFilter", &BaseRigidBodyDebris::groundFilter);
  }

 private:
  bool CentreInsideGround() const;

  foundation::Bounds level_bounds_;
  float bounds_timer_ = 0.0f;
  int push_token_ = 0;
  bool initialized_ = false;
  bool buried_ = false;
};

class PersistentStone final : public BaseRigidBodyDebris {
 public:
  static void Describe(engine::ComponentType<PersistentStone>& type) { DescribeRigidBody(type); }
};

class Stick final : public BaseRigidBodyDebris {
 public:
  static constexpr float InitialAlpha = 1.0f;
  static constexpr float FadeOutAlpha = 0.0f;

  static void Describe(engine::ComponentType<Stick>& type);

  engine::Handle<TerrainObjectDamageReceiver> damageReceiver;

  void Initialize(const foundation::Bounds& levelBounds, engine::Vector3 position, float angle) override;
  void SetFadeAndDestroy(float fadeOutDelay, float fadeOutDuration, float destroyChanceOnHitByExplosion);
  void Deinitialize() override;
  void Launch(engine::Vector2 velocity) override;

 private:
  void OnDamaged();

  float fade_out_delay_ = 10.0f;
  float fade_out_duration_ = 1.0f;
  float destroy_chance_ = 0.5f;
  int damaged_token_ = 0;
  engine::Tween fade_;
};

void RegisterDebrisComponents();

}  // namespace quillmoor::terrain
