/*
 * Ties a prop's optional parts into one life cycle that can run again on the same object.
 * Initialize subscribes to the receivers and seats the body; after that, control arrives through
 * OnDamaged, OnPushed and, for a moving prop, CustomUpdate from the updater it was given. Once
 * broken_ is set these three do nothing more until the next Initialize clears it. Deinitialize
 * drops the subscriptions and the motion.
 */
#include "battle/terrain/props/ground_prop.h"

#include <stdexcept>

#include "foundation/particles/particle_system_wrapper.h"
#include "foundation/updater/updater_service.h"

namespace quillmoor::terrain {

void GroundProp::Describe(engine::ComponentType<GroundProp>& type) {
  DescribeTerrainObject(type);
  type.Field("maxHealthPoints", &GroundProp::maxHealthPoints)
      .Field("size", &GroundProp::size)
      .Field("affectRadius", &GroundProp::affectRadius)
      .Field("damageReceiver", &GroundProp::damageReceiver)
      .Field("pushReceiver", &GroundProp::pushReceiver)
      .Field("affectable", &GroundProp::affectable)
      .Field("staticMotion", &GroundProp::staticMotion)
      .Field("movingMotion", &GroundProp::movingMotion)
      .Field("jumpController", &GroundProp::jumpController);
}

void GroundProp::Initialize(const GroundPropServices& services, float splineTf, float worldPositionZ) {
  if (services.terrainEvents == nullptr || services.motionResolver == nullptr)
    throw std::invalid_argument("A ground prop needs the terrain hub and the motion resolver.");
  // Drops the earlier subscriptions first; otherwise their tokens would be overwritten below and
  // one hit would reach OnDamaged twice.
  if (initialized_) Deinitialize();
  BaseTerrainObject::Initialize(services.vfxRoot, services.fxController);
  broken_ = false;
  updater_ = services.updater;

  if (auto* receiver = damageReceiver.Get()) {
    receiver->Initialize(maxHealthPoints);
    damaged_token_ = receiver->SubscribeOnDamaged([this] { OnDamaged(); });
  }
  if (auto* push = pushReceiver.Get()) {
    pushed_token_ = push->SubscribeOnPushRequested(
        [this](float force, engine::Vector2 /*hitPoint*/, float fraction) { OnPushed(force, fraction); });
  }
  if (auto* zoneTarget = affectable.Get()) {
    // The default is half the width: affectRadius 0 with size.x 3 gives a radius of 1.5.
    zoneTarget->Initialize(affectRadius > 0.0f ? affectRadius : 0.5f * size.x, damageReceiver.Get());
  }

  // With both controllers set, the moving one wins and staticMotion is never initialised.
  if (auto* moving = movingMotion.Get()) {
    if (updater_) moving->SetUpdaterService(updater_);
    moving->Initialize(*services.terrainEvents, splineTf, worldPositionZ, *services.motionResolver);
    moving->Move();
    motion_ = moving;
  } else if (auto* sitting = staticMotion.Get()) {
    sitting->Initialize(*services.terrainEvents, splineTf, worldPositionZ, *services.motionResolver);
    motion_ = sitting;
  }
  // The hop's rest position is the body's seat on the ground.
  if (auto* jump = jumpController.Get()) jump->Initialize();
  // Only a moving prop needs CustomUpdate, to turn round. Without an updater it is not registered,
  // so it never turns here.
  if (updater_ && movingMotion.Get() != nullptr)
    updater_->Register(std::static_pointer_cast<GroundProp>(shared_from_this()));
  initialized_ = true;
}

void GroundProp::Deinitialize() {
  // Makes a second call harmless, and clearing the flag at once does the same for a call that
  // comes back in during the teardown.
  if (!initialized_) return;
  initialized_ = false;
  if (updater_) updater_->Unregister(std::static_pointer_cast<GroundProp>(shared_from_this()));
  if (auto* receiver = damageReceiver.Get()) receiver->UnsubscribeOnDamaged(damaged_token_);
  if (auto* push = pushReceiver.Get()) push->UnsubscribeOnPushRequested(pushed_token_);
  damaged_token_ = pushed_token_ = 0;
  if (auto* jump = jumpController.Get()) jump->Deinitialize();
  if (motion_ != nullptr) motion_->Deinitialize();
  motion_ = nullptr;
  if (auto* zoneTarget = affectable.Get()) zoneTarget->Deinitialize();
  updater_.reset();
  BaseTerrainObject::Deinitialize();
}

void GroundProp::PerformDestroyActions(engine::Vector2 position) { CreateDestroyVfx(position); }

void GroundProp::CustomUpdate(float /*deltaTime*/) {
  auto* moving = movingMotion.Get();
  if (!initialized_ || broken_ || moving == nullptr) return;
  auto* motion = moving->splinePathMotion.Get();
  if (motion == nullptr || !motion->IsInitialized()) return;
  const float direction = moving->SpeedDirection();
  // Only the bound ahead is tested. Driving right with 0.04 left (TurnDistance is 0.05) flips the
  // direction to -1; on the next update the right bound is still near but no longer looked at, so
  // the prop does not flip back.
  if (direction > 0.0f && motion->RightBoundaryDistance() <= TurnDistance) {
    moving->SetSpeedDirection(-1.0f);
  } else if (direction < 0.0f && motion->LeftBoundaryDistance() <= TurnDistance) {
    moving->SetSpeedDirection(1.0f);
  }
}

void GroundProp::OnDamaged() {
  auto* receiver = damageReceiver.Get();
  if (broken_ || receiver == nullptr || !receiver->IsEmptyHealthPoints()) return;
  // Set before the effect and the event, so further damage caused by either cannot break the prop
  // twice.
  broken_ = true;
  if (auto* jump = jumpController.Get()) jump->StopJumping(false);
  const engine::Vector3 position = GetTransform().GetPosition();
  PerformDestroyActions({position.x, position.y});
  // Kept last because the owner may deinitialise the prop and return it to the pool inside this
  // call.
  DispatchOnReadyToDestroy();
}

void GroundProp::OnPushed(float pushForce, float pushForceFraction) {
  if (broken_) return;
  if (auto* jump = jumpController.Get()) jump->Jump(pushForce, pushForceFraction);
}

}  // namespace quillmoor::terrain
