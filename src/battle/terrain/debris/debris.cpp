/*
 * Runs the debris pieces and asks for their removal when they hit something, leave the level, fade
 * out or start buried. Initialize places a piece and registers it with the updater, whose ticks
 * then drive it; Deinitialize takes back the registration and the subscriptions. TemporaryStone
 * computes its own flight and queries the physics world, while the rigid-body kinds leave motion
 * to the solver and add impulses when pushed. Stick adds a fade and a chance to vanish when
 * damaged.
 */
#include "battle/terrain/debris/debris.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"

namespace quillmoor::terrain {
namespace {

// Z is ignored and the edges count as inside: with max.x at 50, a piece at 50 stays and one at
// 50.1 is out.
bool Outside(const foundation::Bounds& bounds, engine::Vector3 position) {
  return position.x < bounds.min.x || position.x > bounds.max.x || position.y < bounds.min.y ||
         position.y > bounds.max.y;
}

}  // namespace

// ---- Temporary stone

void TemporaryStone::Describe(engine::ComponentType<TemporaryStone>& type) {
  type.Field("spriteRenderer", &TemporaryStone::spriteRenderer)
      .Field("radius", &TemporaryStone::radius, engine::kNonNegative)
      .Field("offset", &TemporaryStone::offset)
      .Field("contactFilter", &TemporaryStone::contactFilter)
      .Field("gravity", &TemporaryStone::gravity)
      .Field("boundsCheckInterval", &TemporaryStone::boundsCheckInterval, engine::kNonNegative);
}

// The updater has to be set beforehand, or the stone is not registered and gets no ticks from it.
// The stone must be owned by a shared_ptr for shared_from_this to work.
void TemporaryStone::Initialize(const foundation::Bounds& levelBounds, engine::Vector3 position, float angle) {
  level_bounds_ = levelBounds;
  GetTransform().SetPosition(position);
  GetTransform().SetRotation(angle);
  overlap_results_.clear();
  overlap_results_.reserve(4);
  bounds_timer_ = boundsCheckInterval;
  speed_ = {};
  initialized_ = true;
  if (updater_) updater_->Register(std::static_pointer_cast<TemporaryStone>(shared_from_this()));
}

// The flag lets only the first call after an Initialize unregister; further calls do nothing.
void TemporaryStone::Deinitialize() {
  if (!initialized_) return;
  initialized_ = false;
  if (updater_) updater_->Unregister(std::static_pointer_cast<TemporaryStone>(shared_from_this()));
}

void TemporaryStone::CustomFixedUpdate(float fixedDeltaTime) {
  if (!initialized_) return;
  // Speed changes before position, so gravity already acts in the same step: from rest, with
  // gravity.y -10 and a step of 0.02, the speed becomes -0.2 and the stone drops 0.004.
  speed_ = speed_ + gravity * fixedDeltaTime;
  const engine::Vector3 at = GetTransform().GetPosition();
  const engine::Vector2 center{at.x + offset.x, at.y + offset.y};
  // The overlap is tested where the stone is now, before the move. Returning on a hit leaves the
  // stone at that spot and keeps the bounds check from asking a second time in the same step.
  if (engine::PhysicsWorld::OverlapCircle(center, radius, contactFilter, overlap_results_) > 0) {
    RequestDestroy();
    return;
  }
  // World axes: the stone's own spin does not turn its flight.
  GetTransform().SetPosition({at.x + speed_.x * fixedDeltaTime, at.y + speed_.y * fixedDeltaTime, at.z});
  bounds_timer_ -= fixedDeltaTime;
  if (bounds_timer_ <= 0.0f) {
    // The timer restarts from the full interval; an interval of 0 means a check at every step.
    bounds_timer_ = boundsCheckInterval;
    if (Outside(level_bounds_, GetTransform().GetPosition())) RequestDestroy();
  }
}

// ---- Rigid-body debris

void BaseRigidBodyDebris::Initialize(const foundation::Bounds& levelBounds, engine::Vector3 position, float angle) {
  // The transform must be placed before CentreInsideGround reads it. Deinitialize has to run
  // before the next Initialize and before the piece goes away, since the push callback holds this
  // and only one token is kept.
  level_bounds_ = levelBounds;
  bounds_timer_ = boundsCheckInterval;
  if (auto* own = body.Get()) {
    // Clearing both velocities lets a body that moved before start at rest until Launch.
    own->SetGravityScale(gravityMultiplier);
    own->SetVelocity({0.0f, 0.0f});
    own->SetAngularVelocity(0.0f);
  }
  GetTransform().SetPosition(position);
  GetTransform().SetRotation(angle);
  // A crater's lowest grid rows reach below its new surface. A body started with its centre in the
  // ground is pushed against the pieces' inner sides: it falls through them or is wedged there, awake
  // for good (the solver never gets it out, so it never sleeps) and costly at every step.
  buried_ = CentreInsideGround();
  initialized_ = true;
  if (updater_) updater_->Register(std::static_pointer_cast<BaseRigidBodyDebris>(shared_from_this()));
  if (auto* push = pushReceiver.Get())
    push_token_ = push->SubscribeOnPushRequested(
        [this](float force, engine::Vector2 hitPoint, float fraction) { OnPushRequested(force, hitPoint, fraction); });
}

void BaseRigidBodyDebris::Deinitialize() {
  if (!initialized_) return;
  initialized_ = false;
  if (updater_) updater_->Unregister(std::static_pointer_cast<BaseRigidBodyDebris>(shared_from_this()));
  if (auto* push = pushReceiver.Get()) push->UnsubscribeOnPushRequested(push_token_);
  push_token_ = 0;
}

void BaseRigidBodyDebris::Launch(engine::Vector2 velocity) {
  if (auto* own = body.Get()) own->SetVelocity(velocity);
}

bool BaseRigidBodyDebris::CentreInsideGround() const {
  // A mask of 0 selects no layer, so no ground could be found and the query is skipped.
  if (groundFilter.useLayerMask && groundFilter.layerMask == 0) return false;
  std::vector<engine::Collider2D*> found;
  const engine::Vector3 at = GetTransform().GetPosition();
  engine::PhysicsWorld::OverlapPoint({at.x, at.y}, groundFilter, found);
  const engine::Rigidbody2D* own = body.Get();
  // The query can return the piece's own collider, which would make it look buried. It is
  // recognised by its attached body or, without one, by sitting on the same object.
  return std::any_of(found.begin(), found.end(), [&](const engine::Collider2D* collider) {
    const bool itself = (own != nullptr && collider->GetAttachedRigidbody() == own) ||
                        &collider->GetGameObject() == &GetGameObject();
    return !itself;
  });
}

void BaseRigidBodyDebris::CustomUpdate(float deltaTime) {
  if (!initialized_) return;
  // Told here, once the owner listens (it subscribes after the launch).
  if (buried_) {
    buried_ = false;
    RequestDestroy();
    return;
  }
  bounds_timer_ -= deltaTime;
  if (bounds_timer_ > 0.0f) return;
  bounds_timer_ = boundsCheckInterval;
  if (Outside(level_bounds_, GetTransform().GetPosition())) RequestDestroy();
}

// Pushes up and sideways away from the hit at 45 degrees, whatever the hit's height; with equal X
// the piece goes right. Dividing by the root of 2 gives the direction length 1, so force 10,
// fraction 0.5 and pushMultiplier 2 make an impulse of 10, about 7.07 on each axis.
void BaseRigidBodyDebris::OnPushRequested(float force, engine::Vector2 hitPoint, float fraction) {
  auto* own = body.Get();
  if (own == nullptr) return;
  const engine::Vector3 at = GetTransform().GetPosition();
  const float side = at.x - hitPoint.x >= 0.0f ? 1.0f : -1.0f;
  const engine::Vector2 direction = engine::Vector2{side, 1.0f} / std::sqrt(2.0f);
  own->AddForce(direction * (pushMultiplier * force * fraction), engine::ForceMode2D::Impulse);
  // The spin takes its sign from the same side but is scaled by torqueMultiplier alone, so push
  // and spin can be tuned apart.
  own->AddTorque(side * force * fraction * torqueMultiplier, engine::ForceMode2D::Impulse);
}

// ---- Stick

void Stick::Describe(engine::ComponentType<Stick>& type) {
  DescribeRigidBody(type);
  type.Field("damageReceiver", &Stick::damageReceiver);
}

// Has to come before Launch, which builds the fade from the delay and duration. The chance is read
// at each hit, so a later change still counts.
void Stick::SetFadeAndDestroy(float fadeOutDelay, float fadeOutDuration, float destroyChanceOnHitByExplosion) {
  fade_out_delay_ = fadeOutDelay;
  fade_out_duration_ = fadeOutDuration;
  destroy_chance_ = destroyChanceOnHitByExplosion;
}

void Stick::Initialize(const foundation::Bounds& levelBounds, engine::Vector3 position, float angle) {
  BaseRigidBodyDebris::Initialize(levelBounds, position, angle);
  if (auto* receiver = damageReceiver.Get()) {
    receiver->Initialize(1);
    damaged_token_ = receiver->SubscribeOnDamaged([this] { OnDamaged(); });
  }
  // An earlier fade may have left the sprite transparent, so the alpha is restored; the other
  // colour channels stay.
  if (auto* sprite = spriteRenderer.Get()) {
    engine::Color color = sprite->GetColor();
    color.a = InitialAlpha;
    sprite->SetColor(color);
  }
}

// The fade starts here and not in Initialize, so a stick that is not launched does not fade. Delay
// 3 and duration 2 lead to a destroy request 5 after the launch, even when there is no sprite to
// fade.
void Stick::Launch(engine::Vector2 velocity) {
  BaseRigidBodyDebris::Launch(velocity);
  // Ends the fade of a previous launch, which would otherwise go on changing the alpha and request
  // destruction on its own schedule.
  fade_.Kill();
  engine::Handle<engine::SpriteRenderer> sprite = spriteRenderer;
  fade_ = engine::Tweens::Float(InitialAlpha, FadeOutAlpha, fade_out_duration_,
                                [sprite](float alpha) {
                                  // The handle is looked up at each step, so a sprite that
                                  // disappears midway is skipped.
                                  if (auto* own = sprite.Get()) {
                                    engine::Color color = own->GetColor();
                                    color.a = alpha;
                                    own->SetColor(color);
                                  }
                                });
  fade_.SetDelay(fade_out_delay_).SetTarget(this).OnComplete([this] { RequestDestroy(); });
}

// Each hit rolls anew: with a chance of 0.3, a roll of 0.25 removes the stick and 0.6 leaves it.
void Stick::OnDamaged() {
  if (engine::Random::Range(0.0f, 1.0f) <= destroy_chance_) RequestDestroy();
}

// The base's initialized_ check covers only its own part; the steps below run at each call. The
// tween has to end here because its completion callback holds this.
void Stick::Deinitialize() {
  BaseRigidBodyDebris::Deinitialize();
  fade_.Kill();
  engine::Tweens::KillTarget(this);
  if (auto* receiver = damageReceiver.Get()) receiver->UnsubscribeOnDamaged(damaged_token_);
  damaged_token_ = 0;
}

// BaseRigidBodyDebris gets no name of its own here; Stick brings in the shared fields through
// DescribeRigidBody.
void RegisterDebrisComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::RegisterOnce<TemporaryStone>("TemporaryStone");
  ComponentRegistry::RegisterOnce<PersistentStone>("PersistentStone");
  ComponentRegistry::RegisterOnce<Stick>("Stick");
}

}  // namespace quillmoor::terrain
