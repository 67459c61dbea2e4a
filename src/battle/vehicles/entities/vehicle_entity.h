#pragma once
// A vehicle of a team: its controller (created from the battle's controller template under the
// level root), who plays it (the actor), its battle data and the matchmaking's description.
//
// Life cycle: construct (controller prepared, not acting) → Initialize (weapons set up, controller
// initialized) → ApplyBonuses → turns (IsActing) → Deinitialize. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/controller/vehicle_parts.h"
#include "battle/vehicles/data/vehicle_data.h"
#include "engine/core/object.h"
#include "battle/vehicles/actors/vehicle_actor.h"
#include "battle/vehicles/entities/vehicle_creation_data.h"
#include "battle/vehicles/entities/vehicle_follower.h"

namespace quillmoor::vehicles {

class VehicleEntity {
 public:
  // Throws VehicleActorTypeException when the creation data's actor type has no presentation
  // settings or the controller template holds no vehicle controller; the controller's own
  // failures from Prepare pass.
  VehicleEntity(std::int32_t teamId, std::int32_t orderInTeam, std::shared_ptr<vehicles::VehicleData> vehicleData,
                const vehicles::VehicleInitializationData& initializationData,
                std::shared_ptr<const VehicleCreationData> creationData);
  virtual ~VehicleEntity() = default;
  VehicleEntity(const VehicleEntity&) = delete;
  VehicleEntity& operator=(const VehicleEntity&) = delete;

  // The actor sets up the weapons, then the controller initializes.
  virtual void Initialize();
  void ApplyBonuses();
  // The controller's teardown, while its object still exists.
  void Deinitialize();

  bool IsActing() const noexcept { return is_acting_; }
  // The actor may act, the follower is disabled, and the controller knows it acts.
  void SetIsActing(bool acting);

  // Follows the acting vehicle at `followingDistance` along the ground (restarting any earlier
  // following); StopFollowing ends it.
  void StartFollowing(IFollowingVehicle& followed, float followingDistance,
                      std::weak_ptr<const void> followedLife = {});
  void StopFollowing();
  VehicleFollower& Follower() const noexcept { return *follower_; }

  // Null once the controller's object is destroyed.
  vehicles::VehicleController* Controller() const { return controller_.Get(); }
  VehicleActor& Actor() const noexcept { return *actor_; }
  const std::shared_ptr<vehicles::VehicleData>& VehicleData() const noexcept { return vehicle_data_; }
  const std::shared_ptr<const VehicleCreationData>& CreationData() const noexcept { return creation_data_; }
  const vehicles::VehiclePresentationSettings& PresentationSettings() const noexcept { return presentation_settings_; }

  // The settings of the first entry for the actor type; throws VehicleActorTypeException
  // "Presentation settings for vehicle actor type {0} not exist" without one.
  static vehicles::VehiclePresentationSettings GetPresentationSettings(
      vehicles::ActorType actorType, const std::vector<vehicles::VehiclePresentationSettingsByActorType>& settings);

 private:
  std::shared_ptr<vehicles::VehicleData> vehicle_data_;
  std::shared_ptr<const VehicleCreationData> creation_data_;
  vehicles::VehiclePresentationSettings presentation_settings_;
  engine::Handle<vehicles::VehicleController> controller_;
  std::unique_ptr<VehicleActor> actor_;
  std::shared_ptr<VehicleFollower> follower_;
  bool is_acting_ = false;
};

// The vehicle entity of a tank.
class TankEntity final : public VehicleEntity {
 public:
  using VehicleEntity::VehicleEntity;
};

}  // namespace quillmoor::vehicles
