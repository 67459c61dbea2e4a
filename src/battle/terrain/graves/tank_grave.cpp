/*
 * Runs one dead tank's grave from Initialize to Deinitialize. Initialize checks the wiring,
 * subscribes to the fatality animation's events and starts timers for the animation, the camera
 * zoom and the guard. The animation's events then drive the shake, crater, sounds and taptics, and
 * its finish turns ground tilting and collision on. Finish, guard timeout, damage and teardown all
 * meet in CompleteDeathOnce, whose flag lets the vehicle's callback run once per Initialize. The
 * timers and subscriptions capture the raw grave pointer, so Deinitialize has to cancel them.
 */
#include "battle/terrain/graves/tank_grave.h"

#include <stdexcept>

#include "battle/terrain/explosion.h"
#include "battle/terrain/graves/grave_exceptions.h"
#include "foundation/particles/particle_system_wrapper.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "foundation/components/do_virtual_wrapper.h"

namespace quillmoor::terrain {

// The strings are the field names used in files, so a member can be renamed freely but its string
// must stay as it is.
void TankGrave::Describe(engine::ComponentType<TankGrave>& type) {
  DescribeTerrainObject(type);
  type.Field("motion", &TankGrave::motion)
      .Field("collision", &TankGrave::collision)
      .Field("damageReceiver", &TankGrave::damageReceiver)
      .Field("fatalityAnimation", &TankGrave::fatalityAnimation)
      .Field("playerFatalitySoundPlayer", &TankGrave::playerFatalitySoundPlayer)
      .Field("enemyFatalitySoundPlayer", &TankGrave::enemyFatalitySoundPlayer)
      .Field("fatalityTapticPlayer", &TankGrave::fatalityTapticPlayer)
      .Field("destroyVfxPivot", &TankGrave::destroyVfxPivot);
}

// The collision is optional here: without one the grave reports a size of 1 by 1 instead of
// failing.
engine::Vector2 TankGrave::BoundsSize() const {
  const auto* own = collision.Get();
  return own != nullptr ? own->BoundsSize() : engine::Vector2{1.0f, 1.0f};
}

void TankGrave::Initialize(const TankGraveServices& services, TankGraveRequest request, float splineTf) {
  // A reused grave first settles its previous life, completing that vehicle's death, even when the
  // new arguments are then rejected below.
  if (initialized_) Deinitialize();
  if (services.terrainEvents == nullptr || services.motionResolver == nullptr)
    throw std::invalid_argument("A tank grave needs the terrain hub and the motion resolver");
  auto* ownMotion = motion.Get();
  auto* receiver = damageReceiver.Get();
  auto* animation = fatalityAnimation.Get();
  if (ownMotion == nullptr || receiver == nullptr || animation == nullptr)
    throw std::invalid_argument("A tank grave needs its motion, damage receiver and fatality animation");

  // A known side whose player is not wired is accepted and its fatality runs without sound; only a
  // request without a side throws. These checks come before any state is set, so a rejected
  // request leaves the grave uninitialized.
  FatalitySoundPlayer* chosen = nullptr;
  if (request.side == GraveActorSide::Ai) chosen = enemyFatalitySoundPlayer.Get();
  if (request.side == GraveActorSide::Player) chosen = playerFatalitySoundPlayer.Get();
  if (!request.side) throw TankGraveException("No fatality sound player for this actor type: " + request.actorTypeName);

  BaseTerrainObject::Initialize(services.vfxRoot, services.fxController);
  // Timer and animation callbacks use these copied pointers later, so the services must live until
  // Deinitialize clears them.
  services_ = services;
  request_ = std::move(request);
  finished_ = false;
  death_completed_ = false;
  animation_started_ = false;
  initialized_ = true;

  receiver->Initialize(1);
  // Depth comes from the main anchor when the anchors hold it, otherwise from the grave's own
  // transform.
  const float z = Anchors() != nullptr && Anchors()->Contains(MainAnchor()) ? Anchors()->GetPositionZ(MainAnchor())
                                                                            : GetTransform().GetPosition().z;
  ownMotion->Initialize(*services.terrainEvents, splineTf, z, *services.motionResolver);
  // While the fatality plays, craters re-seat the grave without re-tilting it.
  ownMotion->SetIsRotationEnabled(false);

  sound_player_ = chosen;
  animation->Initialize(Anchors());
  shake_token_ = animation->OnShake().Subscribe([this] { FatalityAnimation_OnShake(); });
  sound_token_ = animation->OnPlaySound().Subscribe([this](const std::string& id) { FatalityAnimation_OnPlaySound(id); });
  taptic_token_ =
      animation->OnPlayTaptic().Subscribe([this](const std::string& id) { FatalityAnimation_OnPlayTaptic(id); });
  finished_token_ = animation->OnFinished().Subscribe([this] { FatalityAnimation_OnFinished(); });
  try {
    if (sound_player_ != nullptr) sound_player_->Initialize(services.soundManager);
    if (auto* taptics = fatalityTapticPlayer.Get()) taptics->Initialize(services.tapticService);
  } catch (...) {
    // A broken table is the content's fault; the fatality still runs, the cues are skipped.
    engine::LogCurrentException("tank grave '" + GetGameObject().GetName() + "'");
  }

  // Every timer is keyed by this grave: finishing or tearing one down leaves the others' alone.
  const auto self = std::static_pointer_cast<const engine::Object>(shared_from_this());
  start_call_ = foundation::DOVirtualWrapper::DelayedCall(self, request_.animationStartDelay, [this] {
    animation_started_ = true;
    if (auto* playing = fatalityAnimation.Get()) playing->Activate();
  });
  zoom_call_ = foundation::DOVirtualWrapper::DelayedCall(self, request_.cameraZoomDelay,
                                                         [this] { RequestCameraFatalityZoom(); });
  // Counted from Initialize, not from the animation's start: with the default start delay of 1.1,
  // the animation has 28.9 of the 30 left to report its finish.
  guard_call_ = foundation::DOVirtualWrapper::DelayedCall(self, AnimationEventExceptionTimeout,
                                                          [this] { OnGuardTimeout(); });
  damaged_token_ = receiver->SubscribeOnDamaged([this] { PerformDestruction(); });
}

// The death is completed before request_ is cleared because the callback is stored there. A
// repeated call finds initialized_ false and does nothing.
void TankGrave::Deinitialize() {
  if (!initialized_) return;
  // A grave removed mid-fatality (the level's teardown) must not leave its vehicle's death waiting.
  CompleteDeathOnce();
  initialized_ = false;
  KillTimers();
  if (auto* receiver = damageReceiver.Get()) receiver->UnsubscribeOnDamaged(damaged_token_);
  if (auto* ownMotion = motion.Get()) ownMotion->Deinitialize();
  // The collision is initialized only at the fatality's finish, so a grave removed earlier may
  // have nothing to undo here.
  if (auto* ownCollision = collision.Get(); ownCollision != nullptr && ownCollision->IsInitialized())
    ownCollision->Deinitialize();
  if (auto* animation = fatalityAnimation.Get()) {
    animation->OnShake().Unsubscribe(shake_token_);
    animation->OnPlaySound().Unsubscribe(sound_token_);
    animation->OnPlayTaptic().Unsubscribe(taptic_token_);
    animation->OnFinished().Unsubscribe(finished_token_);
    animation->Deinitialize();
  }
  damaged_token_ = shake_token_ = sound_token_ = taptic_token_ = finished_token_ = 0;
  sound_player_ = nullptr;
  request_ = {};
  services_ = {};
  BaseTerrainObject::Deinitialize();
}

void TankGrave::KillTimers() {
  start_call_.Kill();
  zoom_call_.Kill();
  guard_call_.Kill();
}

void TankGrave::CompleteDeathOnce() {
  if (death_completed_) return;
  // Set before the callback runs, so a callback that leads back here, for instance by tearing the
  // grave down, returns at once instead of completing the death twice.
  death_completed_ = true;
  guard_call_.Kill();
  if (!request_.completeDeath) return;
  // Held in a local so the callable survives its own run even if that run clears request_. The
  // member is then nulled because a moved-from std::function is left in an unspecified state.
  const auto complete = std::move(request_.completeDeath);
  request_.completeDeath = nullptr;
  // An exception is logged and goes no further, so the caller's remaining steps, such as teardown
  // or destruction, still run.
  try {
    complete();
  } catch (...) {
    engine::LogCurrentException("tank grave: completing the vehicle's death");
  }
}

// Completes only the death: finished_ stays false, so a late finish event still turns on tilting
// and collision, while its own CompleteDeathOnce call returns early.
void TankGrave::OnGuardTimeout() {
  engine::LogError("Tank fatality animation doesn't have finished event set: completing the vehicle's death");
  CompleteDeathOnce();
}

void TankGrave::RequestCameraFatalityZoom() {
  if (services_.feedbackEvents != nullptr) services_.feedbackEvents->RequestCameraFatalityZoom();
}

// Without feedback events the camera shake is skipped but the crater is still requested. Each
// shake event makes its own explosion.
void TankGrave::FatalityAnimation_OnShake() {
  if (services_.feedbackEvents != nullptr) services_.feedbackEvents->RequestVerticalCameraShake(1.0f);
  CreateGraveExplosion();
}

void TankGrave::FatalityAnimation_OnPlaySound(const std::string& sound) {
  if (sound_player_ != nullptr) sound_player_->Play(sound);
}

void TankGrave::FatalityAnimation_OnPlayTaptic(const std::string& taptic) {
  try {
    if (auto* taptics = fatalityTapticPlayer.Get()) taptics->Play(taptic);
  } catch (...) {
    // A missing key is an authoring fault; it must not keep the fatality from finishing.
    engine::LogCurrentException("tank grave '" + GetGameObject().GetName() + "'");
  }
}

void TankGrave::FatalityAnimation_OnFinished() {
  if (!initialized_) throw GraveException("Grave data wasn't initialized");
  // A repeated finish event stops here, so the collision is not initialized a second time.
  if (finished_) return;
  finished_ = true;
  CompleteDeathOnce();
  if (auto* ownMotion = motion.Get()) ownMotion->SetIsRotationEnabled(true);
  if (auto* ownCollision = collision.Get()) ownCollision->Initialize();
}

void TankGrave::CreateGraveExplosion() {
  if (!request_.explosionTemplate || services_.terrainEvents == nullptr) {
    engine::LogWarning("Tank grave has no grave explosion template: no crater");
    return;
  }
  auto object = engine::Instantiate(*request_.explosionTemplate, services_.explosionRoot);
  // The Explosion may sit on the template's root or on a child. An instance with neither is
  // destroyed here, since no completion callback would ever remove it.
  auto explosion = object->GetComponent<Explosion>();
  if (!explosion) explosion = object->GetComponentInChildren<Explosion>();
  if (!explosion) {
    engine::LogWarning("Grave explosion template has no Explosion");
    engine::Destroy(*object);
    return;
  }
  // The completion callback holds a handle and checks it, because the object may already be gone
  // when the explosion reports its end.
  engine::Handle<engine::GameObject> handle(object);
  explosion->Initialize(ExplosionData{}, [handle] {
    if (auto* done = handle.Get(); done && !done->IsDestroyed()) engine::Destroy(*done);
  });
  const engine::Vector3 at = GetTransform().GetPosition();
  const engine::Vector3 old = object->GetTransform().GetPosition();
  // Only x and y come from the grave; the instance keeps its own z. A grave at (10, 2) with the
  // default offset (0, 4) puts it at (10, 6). This precedes CreateExplosion because a circle
  // indent on an object reads its centre from that object's position when the terrain changes.
  object->GetTransform().SetPosition(
      {at.x + request_.explosionOffset.x, at.y + request_.explosionOffset.y, old.z});
  services_.terrainEvents->CreateExplosion(*explosion);
  services_.terrainEvents->ExcludeExplosion(*explosion);
  explosion->PrepareToDestroy();
}

void TankGrave::PerformDestruction() {
  // Destroyed before its fatality finished: the death must not wait for an animation that is gone.
  CompleteDeathOnce();
  const engine::Transform* pivot = destroyVfxPivot.Get();
  const engine::Vector3 at = pivot != nullptr ? pivot->GetPosition() : GetTransform().GetPosition();
  PerformDestroyActions({at.x, at.y});
  CreateDestroyVfx({at.x, at.y});
  // Comes last, after the position has been used and the effects made, so nothing here touches the
  // grave once listeners have been told.
  DispatchOnReadyToDestroy();
}

// The explosion types are included because CreateGraveExplosion looks for an Explosion on the
// instantiated template.
void RegisterGraveComponents() {
  using engine::ComponentRegistry;
  engine::RegisterAnimationEventTimeline();
  RegisterExplosionComponents();
  ComponentRegistry::RegisterOnce<TankGrave>("TankGrave");
  ComponentRegistry::RegisterOnce<FatalityAnimationController>("FatalityAnimationController");
  ComponentRegistry::RegisterOnce<FatalitySoundPlayer>("FatalitySoundPlayer");
  ComponentRegistry::RegisterOnce<FatalityTapticPlayer>("FatalityTapticPlayer");
}

}  // namespace quillmoor::terrain
