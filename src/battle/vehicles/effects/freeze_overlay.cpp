/*
 * Shows ice on a frozen vehicle in two layers: the overlay plays and stops its particles, while
 * the controller owns the overlay instance and moves it along. The controller's per-frame call is
 * put to rest while there is nothing to follow, and the next freeze wakes it. Initialize must come
 * before a freeze can show, and Deinitialize undoes it.
 */
#include "battle/vehicles/effects/freeze_overlay.h"

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/services/cached_services.h"
#include "foundation/updater/updater_service.h"

namespace quillmoor::vehicles {

void FreezeOverlay::Describe(engine::ComponentType<FreezeOverlay>& type) {
  type.Field("vfx", &FreezeOverlay::vfx_).Field("clearOnStopSystems", &FreezeOverlay::clear_on_stop_systems_);
}

void FreezeOverlay::SetIsFrozen(bool frozen) {
  if (frozen)
    PlayVfx();
  else
    StopVfx();
}

void FreezeOverlay::PlayVfx() {
  if (vfx_) vfx_->Replay();
}

void FreezeOverlay::StopVfx() {
  if (vfx_) vfx_->Stop();
  // Clearing removes the listed systems' particles at once; the effect's other systems are only
  // stopped, and their remaining particles keep IsVfxAlive true.
  for (const auto& system : clear_on_stop_systems_)
    if (system) system->Clear(true);
}

bool FreezeOverlay::IsVfxAlive() const {
  if (!vfx_) return false;
  // The root system is asked together with its children, so a child still fading keeps the overlay
  // followed.
  if (engine::ParticleSystem* root = vfx_->GetRootSystem()) return root->IsAlive(true);
  return vfx_->IsAlive();
}

void FreezeOverlayController::Describe(engine::ComponentType<FreezeOverlayController>& type) {
  type.Field("freezeOverlayTemplate", &FreezeOverlayController::template_);
}

// May be called again: an existing overlay and registration are kept, and if no updater was
// available the first time, registration is tried anew.
void FreezeOverlayController::Initialize() {
  if (template_ && !overlay_) {
    overlay_ = engine::Instantiate(*template_, root_);
    if (overlay_) {
      engine::Transform& transform = overlay_->GetTransform();
      transform.SetLocalPositionAndRotation(engine::Vector3::Zero(), 0.0f);
      transform.SetLocalScale(engine::Vector3::One());
    }
  }
  if (!registered_)
    if (const auto updater = foundation::CachedServices::Updater()) {
      updater->Register(std::static_pointer_cast<FreezeOverlayController>(shared_from_this()));
      registered_ = true;
    }
}

void FreezeOverlayController::Deinitialize() {
  if (registered_) {
    if (const auto updater = foundation::CachedServices::Updater())
      updater->Unregister(std::static_pointer_cast<FreezeOverlayController>(shared_from_this()));
    registered_ = false;
  }
  if (overlay_) {
    // The overlay's object may already be gone, for instance destroyed along with its root, so it
    // is looked up rather than assumed.
    if (engine::GameObject* object = overlay_->TryGetGameObject()) engine::Destroy(*object);
    overlay_.reset();
  }
  frozen_ = false;
  following_ = false;
}

void FreezeOverlayController::OnDestroy() { Deinitialize(); }

void FreezeOverlayController::SetIsFrozen(bool frozen) {
  frozen_ = frozen;
  if (!overlay_) return;
  // The effect starts where the vehicle is, not where the overlay was left when it hid.
  if (frozen) {
    // Wakes only when following starts. A new freeze during the fade finds following_ still true,
    // and the call has not been rested yet.
    if (!following_ && registered_)
      if (const auto updater = foundation::CachedServices::Updater()) updater->Wake(static_cast<foundation::IUpdatable*>(this));
    following_ = true;
    // Placed before the replay below, so the first particles appear at the vehicle.
    Place();
  }
  overlay_->SetIsFrozen(frozen);
}

void FreezeOverlayController::CustomUpdate(float) {
  // After a thaw, following goes on until the last particle is gone, then this frame rests the
  // call.
  if (following_ && !frozen_ && (!overlay_ || !overlay_->IsVfxAlive())) following_ = false;
  if (!following_) {
    // Nothing to follow until the next freeze, which wakes the call again.
    if (const auto updater = foundation::CachedServices::Updater()) updater->Rest(static_cast<foundation::IUpdatable*>(this));
    return;
  }
  Place();
}

void FreezeOverlayController::Place() {
  if (!overlay_ || overlay_->TryGetGameObject() == nullptr) return;
  const engine::Transform& own = GetTransform();
  engine::Transform& placed = overlay_->GetTransform();
  const std::uint64_t ownChain = own.ChainStamp();
  if (placed_overlay_ == &placed && placed_own_chain_ == ownChain && placed_overlay_chain_ == placed.ChainStamp())
    return;
  placed.SetPositionAndRotation(own.GetPosition(), own.GetRotation());
  placed_overlay_ = &placed;
  placed_own_chain_ = ownChain;
  // Read after the write, since placing the overlay itself changes its stamp; the earlier value
  // would never match next time.
  placed_overlay_chain_ = placed.ChainStamp();
}

}  // namespace quillmoor::vehicles
