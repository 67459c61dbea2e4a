#pragma once
// Keeps a non-acting vehicle of a side beside its side's acting vehicle: every frame it drives
// towards the acting vehicle's ground position plus its offset (never past the nearer movement
// boundary) and turns its aim to the acting vehicle's, and stops once within 0.1 or within a
// frame's step. It does nothing while disabled, out of fuel, blocked, dead, or while a shot is
// requested. Registered with the updater only between Initialize and Deinitialize. Main thread.

#include <memory>

#include "battle/vehicles/controller/vehicle_interfaces.h"
#include "foundation/updater/updatable.h"

namespace quillmoor::foundation {
class IUpdaterService;
}

namespace quillmoor::vehicles {

class VehicleController;

class VehicleFollower final : public foundation::IUpdatable, public std::enable_shared_from_this<VehicleFollower> {
 public:
  static constexpr float MoveDistanceThreshold = 0.1f;

  // `updater` may be null: the follower is then stepped by hand (CustomUpdate).
  explicit VehicleFollower(std::shared_ptr<foundation::IUpdaterService> updater = nullptr)
      : updater_(std::move(updater)) {}
  ~VehicleFollower() override;
  VehicleFollower(const VehicleFollower&) = delete;
  VehicleFollower& operator=(const VehicleFollower&) = delete;

  // Both borrowed; `followerLife`/`followingLife` (when given) end the following once expired.
  void Initialize(IVehicleFollower& follower, IFollowingVehicle& following, float followingDistanceSpline,
                  std::weak_ptr<const void> followerLife = {}, std::weak_ptr<const void> followingLife = {});
  // Leaves the updater; the follower's move is finished.
  void Deinitialize();

  void CustomUpdate(float deltaTime) override;

  // Declared first of the fields with what a frame reads: a follower is stepped every frame.
  bool IsEnabled = false;
  bool IsFollowing() const noexcept { return follower_ != nullptr; }
  float FollowingDistanceSpline() const noexcept { return distance_; }
  IFollowingVehicle* FollowingController() const noexcept { return following_; }

 private:
  bool Alive() const;

  bool has_follower_life_ = false;
  bool has_following_life_ = false;
  float distance_ = 0.0f;
  IVehicleFollower* follower_ = nullptr;
  // Both as controllers, if they are: their per-frame reads are then direct calls, not calls through
  // the interfaces' thunks, and the follower's place is read with one motion look-up.
  VehicleController* follower_controller_ = nullptr;
  const VehicleController* following_controller_ = nullptr;
  IFollowingVehicle* following_ = nullptr;
  std::weak_ptr<const void> follower_life_;
  std::weak_ptr<const void> following_life_;
  const IReadonlyVehicleController* follower_readonly_ = nullptr;  // the follower as a vehicle, if it is one
  std::shared_ptr<foundation::IUpdaterService> updater_;
  bool registered_ = false;
};

}  // namespace quillmoor::vehicles
