/*
 * Ties one ground prop to its helper components and turns their reports into a single break per
 * use. Initialize starts the motion, the damage receiver and the optional helpers, then subscribes
 * to their events; Deinitialize drops those subscriptions again. Damage and too steep ground go
 * through Break, while a contact is handled in OnCollisionEnter, which gives effect and sound
 * before it decides. Both paths set broken_ before they request debris and report the prop, so
 * later events find it broken. The hub pointer terrain_events_ doubles as the mark that the prop
 * is initialised.
 */
#include "battle/terrain/props/static_terrain_object.h"

#include <cmath>
#include <stdexcept>

#include "battle/terrain/debris/debris_spawn_data.h"
#include "battle/terrain/objects/register_terrain_object_components.h"
#include "foundation/effects/collision_reporters.h"
#include "foundation/particles/particle_system_wrapper.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/serialization.h"

namespace quillmoor::terrain {

void StaticTerrainObject::Describe(engine::ComponentType<StaticTerrainObject>& type) {
  DescribeTerrainObject(type);
  // Initialize demands motion and damageReceiver; the other references may stay unset, and each
  // use of them checks for that.
  type.Field("skin", &StaticTerrainObject::skin)
      .Field("hasStaticRotation", &StaticTerrainObject::hasStaticRotation)
      .Field("motion", &StaticTerrainObject::motion)
      .Field("collision", &StaticTerrainObject::collision)
      .Field("damageReceiver", &StaticTerrainObject::damageReceiver)
      .Field("pushReceiver", &StaticTerrainObject::pushReceiver)
      .Field("explosionJumpController", &StaticTerrainObject::explosionJumpController)
      .Field("debrisRandomVelocity", &StaticTerrainObject::debrisRandomVelocity)
      .Field("debrisTemplates", &StaticTerrainObject::debrisTemplates)
      .Field("destroyChanceAfterTankCollision", &StaticTerrainObject::destroyChanceAfterTankCollision,
             engine::kUnitInterval)
      .Field("collidingTankSpeedToDestroy", &StaticTerrainObject::collidingTankSpeedToDestroy, engine::kNonNegative)
      .Field("soundsPlayer", &StaticTerrainObject::soundsPlayer);
}

engine::Vector2 StaticTerrainObject::BoundsSize() const {
  const auto* own = collision.Get();
  return own != nullptr ? own->BoundsSize() : engine::Vector2{1.0f, 1.0f};
}

// Effects and debris start where the visible body is, which can differ from the object's own
// position; without a skin the object's position is used.
engine::Vector2 StaticTerrainObject::SkinPosition() const {
  const engine::Transform* body = skin.Get();
  const engine::Vector3 at = body != nullptr ? body->GetPosition() : GetTransform().GetPosition();
  return {at.x, at.y};
}

void StaticTerrainObject::Initialize(float splineTf, ITerrainEvents& terrainEvents, IMotionResolver& motionResolver,
                                     engine::Transform* vfxRoot, float maxSlopeAngle,
                                     TerrainFxController* fxController, device::ISoundManager* soundManager) {
  // A repeated start first ends the running use; otherwise the old subscriptions would stay and
  // their tokens be overwritten.
  if (IsInitialized()) Deinitialize();
  auto* ownMotion = motion.Get();
  auto* receiver = damageReceiver.Get();
  // Checked before the base object or the hub pointer is set, so a throw leaves the prop
  // uninitialised.
  if (ownMotion == nullptr || receiver == nullptr)
    throw std::invalid_argument("A static terrain object needs its motion and damage receiver");
  BaseTerrainObject::Initialize(vfxRoot, fxController);
  // Read before the motion starts, so that hasStaticRotation can restore the authored rotation
  // whatever the motion does to it.
  const float startRotation = GetTransform().GetRotation();
  terrain_events_ = &terrainEvents;
  max_slope_angle_ = maxSlopeAngle;
  broken_ = false;
  // The pieces are loaded once per use (cached by the template loader).
  loaded_debris_.clear();
  // A piece that fails to load is logged and left out; the prop still works and breaks into the
  // remaining ones.
  for (const auto& name : debrisTemplates) {
    try {
      loaded_debris_.push_back(engine::LoadTemplate(name));
    } catch (...) {
      engine::LogCurrentException("static terrain object '" + GetGameObject().GetName() + "': debris '" + name + "'");
    }
  }

  receiver->Initialize(1);
  // The main anchor's depth wins over the object's own when the prop has such an anchor.
  const float z = Anchors() != nullptr && Anchors()->Contains(MainAnchor()) ? Anchors()->GetPositionZ(MainAnchor())
                                                                            : GetTransform().GetPosition().z;
  ownMotion->Initialize(terrainEvents, splineTf, z, motionResolver);
  if (auto* own = collision.Get()) own->Initialize();
  if (auto* jump = explosionJumpController.Get()) jump->Initialize();

  // Subscribed only after the motion has started, so an adjustment raised within that start runs
  // no slope check.
  adjusted_token_ = ownMotion->SubscribeOnPositionAutoAdjusted([this] { CheckSlopeAngle(); });
  if (auto* own = collision.Get())
    collision_token_ = own->SubscribeOnCollisionEnter(
        [this](const std::vector<engine::Collider2D*>& colliders) { OnCollisionEnter(colliders); });
  damaged_token_ = receiver->SubscribeOnDamaged([this] { OnDamaged(); });
  if (auto* push = pushReceiver.Get())
    push_token_ = push->SubscribeOnPushRequested(
        [this](float force, engine::Vector2 hitPoint, float fraction) { OnPushRequested(force, hitPoint, fraction); });

  if (hasStaticRotation) GetTransform().SetRotation(startRotation);
  if (auto* player = soundsPlayer.Get()) player->Initialize(soundManager);
}

// Does nothing on an uninitialised prop. broken_ is kept, so IsBroken still answers for the
// finished use until the next Initialize resets it.
void StaticTerrainObject::Deinitialize() {
  if (!IsInitialized()) return;
  if (auto* ownMotion = motion.Get()) {
    ownMotion->UnsubscribeOnPositionAutoAdjusted(adjusted_token_);
    ownMotion->Deinitialize();
  }
  if (auto* own = collision.Get()) {
    own->UnsubscribeOnCollisionEnter(collision_token_);
    if (own->IsInitialized()) own->Deinitialize();
  }
  if (auto* jump = explosionJumpController.Get()) jump->Deinitialize();
  if (auto* receiver = damageReceiver.Get()) receiver->UnsubscribeOnDamaged(damaged_token_);
  if (auto* push = pushReceiver.Get()) push->UnsubscribeOnPushRequested(push_token_);
  adjusted_token_ = collision_token_ = damaged_token_ = push_token_ = 0;
  // From here IsInitialized is false, and Break and PerformDestroyActions do nothing.
  terrain_events_ = nullptr;
  BaseTerrainObject::Deinitialize();
}

void StaticTerrainObject::PerformDestroyActions(engine::Vector2 position) {
  if (terrain_events_ == nullptr) return;
  for (const auto& piece : loaded_debris_) {
    if (!piece) continue;
    // Pieces scatter to both sides but are never thrown downwards: with debrisRandomVelocity {3,
    // 5}, x is drawn from -3 to 3 and y from 0 to 5.
    const engine::Vector2 velocity{engine::Random::Range(-debrisRandomVelocity.x, debrisRandomVelocity.x),
                                   engine::Random::Range(0.0f, debrisRandomVelocity.y)};
    terrain_events_->RequestDebrisSpawn(DebrisSpawnData(piece, position, velocity));
  }
}

// Goes from a collider to its reporter, to the reporter's target, and searches the components
// there. Colliders lacking a link of that chain are skipped; null means that no vehicle was found,
// which OnCollisionEnter treats as contact with something else.
ITerrainMotion* StaticTerrainObject::ExtractTerrainMotion(const std::vector<engine::Collider2D*>& colliders) {
  auto* own = collision.Get();
  if (own == nullptr) return nullptr;
  // The component that implements the ground motion is found by its interface.
  for (engine::Collider2D* collider : colliders) {
    if (collider == nullptr || collider->IsDestroyed() || collider->TryGetGameObject() == nullptr) continue;
    const auto reporter = collider->GetGameObject().GetComponent<foundation::CollisionReporter2D>();
    if (!reporter) continue;
    engine::Component* target = reporter->Target();
    if (!engine::IsAlive(target) || target->TryGetGameObject() == nullptr) continue;
    for (const auto& component : target->GetGameObject().GetComponentsInChildren<engine::Component>()) {
      if (auto* found = dynamic_cast<ITerrainMotion*>(component.get())) {
        own->IgnoreColliderUntilContactBreak(collider);
        return found;
      }
    }
  }
  return nullptr;
}

void StaticTerrainObject::PlaySound() {
  if (auto* player = soundsPlayer.Get()) {
    // A failing sound is only logged, so the caller still goes on to report the prop.
    try {
      player->PlaySound();
    } catch (...) {
      engine::LogCurrentException("static terrain object sound");
    }
  }
}

void StaticTerrainObject::Break(bool withSound) {
  if (broken_ || !IsInitialized()) return;
  // Set before the steps below, so an event they raise cannot break the prop a second time.
  broken_ = true;
  const engine::Vector2 at = SkinPosition();
  PerformDestroyActions(at);
  CreateDestroyVfx(at);
  if (withSound) PlaySound();
  // Comes last because a listener may deinitialise the prop, and the debris requests need the hub
  // pointer that this clears.
  DispatchOnReadyToDestroy();
}

// Without a vehicle among the colliders the prop breaks at once. With one, both the speed and the
// draw must allow it; a surviving prop has still shown its effect and played its sound.
void StaticTerrainObject::OnCollisionEnter(const std::vector<engine::Collider2D*>& colliders) {
  if (broken_) return;
  ITerrainMotion* vehicle = ExtractTerrainMotion(colliders);
  const engine::Vector2 at = SkinPosition();
  CreateDestroyVfx(at);
  PlaySound();
  if (vehicle != nullptr) {
    // The direction of travel does not matter: with the default 10, a speed of -12 goes on to the
    // draw and 9 leaves the prop standing.
    if (std::fabs(vehicle->Speed()) < collidingTankSpeedToDestroy) return;
    // With a chance of 0.5, a draw of 0.7 spares the prop and 0.3 breaks it; a chance of 1 spares
    // none.
    if (engine::Random::Range(0.0f, 1.0f) > destroyChanceAfterTankCollision) return;
  }
  // The effect and the sound have been given already.
  broken_ = true;
  PerformDestroyActions(at);
  DispatchOnReadyToDestroy();
}

// One report is enough, whatever the damage was; Break ignores further ones.
void StaticTerrainObject::OnDamaged() { Break(true); }

// A push only makes the prop hop and never breaks it here; without a jump controller it has no
// effect.
void StaticTerrainObject::OnPushRequested(float force, engine::Vector2 /*hitPoint*/, float fraction) {
  if (auto* jump = explosionJumpController.Get()) jump->Jump(force, fraction);
}

// Runs after each position adjustment the motion reports, so ground that changes under a standing
// prop can break it. This break is silent, but still gives the effect and the debris.
void StaticTerrainObject::CheckSlopeAngle() {
  auto* ownMotion = motion.Get();
  if (ownMotion == nullptr || broken_) return;
  if (!ownMotion->IsValidAngle(max_slope_angle_)) Break(false);
}

void RegisterStaticTerrainObjectComponents() {
  RegisterTerrainObjectComponents();
  engine::ComponentRegistry::RegisterOnce<StaticTerrainObject>("StaticTerrainObject");
}

}  // namespace quillmoor::terrain
