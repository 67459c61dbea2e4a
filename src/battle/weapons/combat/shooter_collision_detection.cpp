/*
 * Watches the shooter's polygon between Initialize and Deinitialize. Initialize validates the
 * shooter's colliders and registers a listener with the updater; the listener forwards physics
 * steps to DetectCollisions, which raises the event when an overlap is not on the ignored list.
 * Deinitialize cuts that path and drops the polygon.
 */
#include "battle/weapons/combat/shooter_collision_detection.h"

#include <algorithm>

#include "foundation/services/cached_services.h"
#include "foundation/updater/updater_service.h"

namespace quillmoor::weapons {

// Stands between the updater and the component, so a listener still held elsewhere after Detach
// does nothing instead of calling an old owner.
class ShooterCollisionDetection::StepListener final : public foundation::IFixedUpdatable {
 public:
  explicit StepListener(ShooterCollisionDetection& owner) : owner_(&owner) {}
  void CustomFixedUpdate(float /*fixedDeltaTime*/) override {
    if (owner_ != nullptr) owner_->DetectCollisions();
  }
  void Detach() noexcept { owner_ = nullptr; }

 private:
  ShooterCollisionDetection* owner_;
};

void ShooterCollisionDetection::Describe(engine::ComponentType<ShooterCollisionDetection>& type) {
  type.Field("contactFilter", &ShooterCollisionDetection::contact_filter_)
      .Field("onCollided", &ShooterCollisionDetection::on_collided_);
}

void ShooterCollisionDetection::Initialize(const WeaponComponentData& data) {
  // Ending an earlier watch first keeps a second Initialize from leaving two listeners registered,
  // and means a throw below leaves nothing watched.
  Deinitialize();
  IShooter* shooter = data.ShotData ? data.ShotData->Shooter() : nullptr;
  const std::vector<engine::Collider2D*> colliders =
      shooter != nullptr ? shooter->Colliders() : std::vector<engine::Collider2D*>{};
  if (colliders.size() != 1 || colliders.front() == nullptr) throw std::runtime_error("Shooter must have one collider");
  auto* polygon = dynamic_cast<engine::PolygonCollider2D*>(colliders.front());
  if (polygon == nullptr) throw std::runtime_error("Shooter must have polygon collider");
  watched_ = polygon;
  // Shared ownership keeps the raw watched_ pointer valid after the collider is destroyed, so
  // DetectCollisions can still ask IsDestroyed.
  watched_life_ = polygon->shared_from_this();
  listener_ = std::make_shared<StepListener>(*this);
  if (const auto updater = foundation::CachedServices::Updater()) updater->Register(listener_);
}

void ShooterCollisionDetection::Deinitialize() {
  if (listener_) {
    // Detaching first makes the listener inert even when there is no updater to unregister it
    // from.
    listener_->Detach();
    if (const auto updater = foundation::CachedServices::Updater()) updater->Unregister(listener_);
    listener_.reset();
  }
  watched_ = nullptr;
  watched_life_.reset();
  overlap_results_.clear();
}

void ShooterCollisionDetection::DetectCollisions() {
  if (watched_ == nullptr || watched_->IsDestroyed()) return;
  watched_->Overlap(contact_filter_, overlap_results_);
  const bool touched = std::any_of(overlap_results_.begin(), overlap_results_.end(), [this](engine::Collider2D* other) {
    return std::find(ignored_colliders_.begin(), ignored_colliders_.end(), other) == ignored_colliders_.end();
  });
  if (touched) on_collided_.Invoke();
}

}  // namespace quillmoor::weapons
