#include "battle/vehicles/entities/vehicle_follower.h"

#include <algorithm>
#include <cmath>

#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/motion/tank_motion_controller.h"
#include "battle/vehicles/motion/vehicle_fuel_controller.h"
#include "foundation/updater/updater_service.h"

namespace quillmoor::vehicles {

namespace {
// The engine's "approximately equal" for small floats.
bool Approximately(float a, float b) {
  return std::fabs(a - b) <= std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-5f);
}

// The controller's getters a follower asks every frame, read inline where its parts are there and
// its drive is a tank's (whose getters are inline); otherwise the controller answers, or throws
// for the missing part.
float FuelOf(const VehicleController& vehicle) {
  if (const VehicleFuelController* fuel = vehicle.fuelController.Get()) [[likely]]
    return fuel->CurrentAmount;
  return vehicle.CurrentFuelAmount();
}

const TankMotionController* TankDriveOf(const VehicleController& vehicle) {
  const VehicleMotionController* motion = vehicle.motionController.Get();
  return motion != nullptr && motion->IsTankDrive() ? static_cast<const TankMotionController*>(motion) : nullptr;
}

float PositionOf(const VehicleController& vehicle) {
  if (const TankMotionController* drive = TankDriveOf(vehicle)) [[likely]]
    return drive->SplinePosition();
  return vehicle.SplinePosition();
}

void PlaceOf(const VehicleController& vehicle, float& position, float& left, float& right) {
  if (const TankMotionController* drive = TankDriveOf(vehicle)) [[likely]] {
    drive->SplinePlace(position, left, right);
    return;
  }
  vehicle.SplinePlace(position, left, right);
}
}  // namespace

VehicleFollower::~VehicleFollower() {
  // No updater keeps a dangling listener: it holds a weak reference to this follower.
  follower_ = nullptr;
  following_ = nullptr;
}

void VehicleFollower::Initialize(IVehicleFollower& follower, IFollowingVehicle& following,
                                 float followingDistanceSpline, std::weak_ptr<const void> followerLife,
                                 std::weak_ptr<const void> followingLife) {
  follower_ = &follower;
  // Once: a cross-cast each frame for each follower was a large share of a quiet frame.
  follower_readonly_ = dynamic_cast<const IReadonlyVehicleController*>(&follower);
  follower_controller_ = dynamic_cast<VehicleController*>(&follower);
  following_ = &following;
  following_controller_ = dynamic_cast<const VehicleController*>(&following);
  distance_ = followingDistanceSpline;
  has_follower_life_ = !followerLife.expired();
  has_following_life_ = !followingLife.expired();
  follower_life_ = std::move(followerLife);
  following_life_ = std::move(followingLife);
  if (updater_ && !registered_) {
    updater_->Register(shared_from_this());
    registered_ = true;
  }
}

void VehicleFollower::Deinitialize() {
  if (updater_ && registered_) {
    updater_->Unregister(shared_from_this());
    registered_ = false;
  }
  if (follower_ != nullptr && Alive()) follower_->FinishMove();
  follower_ = nullptr;
  follower_readonly_ = nullptr;
  follower_controller_ = nullptr;
  following_ = nullptr;
  following_controller_ = nullptr;
}

bool VehicleFollower::Alive() const {
  return !(has_follower_life_ && follower_life_.expired()) && !(has_following_life_ && following_life_.expired());
}

void VehicleFollower::CustomUpdate(float deltaTime) {
  if (!IsEnabled || follower_ == nullptr || following_ == nullptr || !Alive()) return;
  IVehicleFollower& follower = *follower_;
  // A follower that is a controller is called directly (those getters are final), others through
  // the interfaces, in the same order.
  VehicleController* const controller = follower_controller_;
  const auto mayMove = [](auto& vehicle, float fuel) {
    return !(fuel <= 0.0f || Approximately(fuel, 0.0f) || vehicle.IsMovementBlocked() || !vehicle.IsAlive());
  };
  if (!(controller != nullptr ? mayMove(*controller, FuelOf(*controller))
                              : mayMove(follower, follower.CurrentFuelAmount())))
    return;
  float target = 0, current = 0, left = 0, right = 0;
  if (controller != nullptr) {
    target = (following_controller_ != nullptr ? PositionOf(*following_controller_) : following_->SplinePosition()) +
             distance_;
    PlaceOf(*controller, current, left, right);
  } else {
    target = following_->SplinePosition() + distance_;
    current = follower_readonly_ != nullptr ? follower_readonly_->SplinePosition() : target;
    left = follower.LeftBoundaryDistance();
    right = follower.RightBoundaryDistance();
  }
  // The goal never lies past the nearer boundary.
  const float goal = left < right ? target + std::max(current - target - left, 0.0f)
                                  : target + std::min(current - target + right, 0.0f);
  const float remaining = std::fabs(goal - current);
  // The next step is asked only past the threshold: a teammate at rest beside its goal stops without it.
  if (remaining <= MoveDistanceThreshold || Approximately(remaining, MoveDistanceThreshold) ||
      remaining < std::fabs(follower.GetNextSplineTranslation(deltaTime))) {
    controller != nullptr ? controller->FinishMove() : follower.FinishMove();
    return;
  }
  if (follower.IsShootRequested()) return;
  follower.TryToStartMove(goal - current > 0.0f ? 1.0f : -1.0f);
  follower.SetAim(following_->AimVector());
}

}  // namespace quillmoor::vehicles
