/*
 * Ties one team vehicle's controller, actor and follower together and keeps them in step.
 * Construction creates the level object, chooses the actor, prepares the controller and ends in
 * the non-acting state; later calls pass through the actor, the follower or the controller. The
 * controller belongs to a level object that may be destroyed first, so it is looked up through a
 * handle and tested at each use.
 */
#include "battle/vehicles/entities/vehicle_entity.h"

#include "battle/vehicles/actors/ai_actor.h"
#include "battle/vehicles/actors/player_actor.h"
#include "engine/core/format.h"
#include "engine/core/type_enum.h"
#include "foundation/creation/object_creator.h"
#include "foundation/services/cached_services.h"
#include "foundation/updater/updater_service.h"
#include "battle/vehicles/data/vehicle_exceptions.h"

namespace quillmoor::vehicles {

VehicleEntity::VehicleEntity(std::int32_t teamId, std::int32_t orderInTeam,
                             std::shared_ptr<vehicles::VehicleData> vehicleData,
                             const vehicles::VehicleInitializationData& initializationData,
                             std::shared_ptr<const VehicleCreationData> creationData)
    : vehicle_data_(std::move(vehicleData)), creation_data_(std::move(creationData)) {
  // The parameters have been moved from by now, so the body must read the members.
  if (!vehicle_data_ || !creation_data_) throw VehicleActorTypeException("Vehicle entity needs its data");
  const vehicles::ActorType actorType = creation_data_->ActorType;
  // Looked up before the object is created, so missing settings throw with nothing yet added to
  // the level.
  presentation_settings_ = GetPresentationSettings(actorType, initializationData.PresentationSettingsByActorTypes);

  auto object = foundation::ObjectCreator::CreateObject(initializationData.ControllerTemplate,
                                                        initializationData.LevelRoot, nullptr, true);
  auto controller = object ? object->GetComponent<vehicles::VehicleController>() : nullptr;
  if (!controller) {
    // A wrong template leaves nothing behind in the level.
    if (object) foundation::ObjectCreator::DestroyObject(object);
    throw VehicleActorTypeException("Vehicle controller template has no vehicle controller");
  }
  controller_ = controller;

  // Every type other than Player gets an AiActor, including the default value 0 if it has
  // presentation settings.
  if (actorType == vehicles::ActorType::Player)
    actor_ = std::make_unique<vehicles::PlayerActor>();
  else
    actor_ =
        std::make_unique<vehicles::AiActor>(initializationData.AiManager, controller, creation_data_->AiDifficulty);
  actor_->SetupUpgrades(*vehicle_data_, *creation_data_);

  controller->Prepare(teamId, orderInTeam, actorType, vehicle_data_, initializationData, presentation_settings_);
  // Shared ownership is required: the follower hands shared_from_this() to the updater when it
  // registers.
  follower_ = std::make_shared<VehicleFollower>(initializationData.Updater ? initializationData.Updater
                                                                           : foundation::CachedServices::Updater());
  // Must come after the actor and follower exist, as both are dereferenced. It also switches the
  // follower on, though that stays idle until StartFollowing.
  SetIsActing(false);
}

void VehicleEntity::Initialize() {
  actor_->SetupWeapons(*vehicle_data_, *creation_data_);
  if (auto* controller = Controller()) controller->Initialize();
}

void VehicleEntity::ApplyBonuses() {
  if (auto* controller = Controller()) controller->ApplyBonuses();
}

void VehicleEntity::Deinitialize() {
  // Goes first because ending a following calls FinishMove on the controller, which must not have
  // been torn down yet.
  follower_->Deinitialize();
  if (auto* controller = Controller()) controller->Deinitialize();
}

void VehicleEntity::SetIsActing(bool acting) {
  is_acting_ = acting;
  actor_->CanAct = acting;
  // Disabling only pauses the follower: it keeps its target and registration, and carries on when
  // the vehicle stops acting.
  follower_->IsEnabled = !acting;
  if (auto* controller = Controller()) controller->IsActing = acting;
}

// The distance is signed and added to the followed position: with the followed vehicle at 10 and a
// distance of -2, the target is 8 before boundaries apply. Without `followedLife` the follower
// cannot notice that `followed` is gone, so the caller must keep it alive until StopFollowing.
void VehicleEntity::StartFollowing(IFollowingVehicle& followed, float followingDistance,
                                   std::weak_ptr<const void> followedLife) {
  follower_->Deinitialize();
  auto* controller = Controller();
  if (controller == nullptr) return;
  follower_->Initialize(*controller, followed, followingDistance, controller->weak_from_this(),
                        std::move(followedLife));
}

void VehicleEntity::StopFollowing() { follower_->Deinitialize(); }

vehicles::VehiclePresentationSettings VehicleEntity::GetPresentationSettings(
    vehicles::ActorType actorType, const std::vector<vehicles::VehiclePresentationSettingsByActorType>& settings) {
  for (const auto& entry : settings) {
    if (entry.ActorType != actorType) continue;
    if (entry.PresentationSettings) return *entry.PresentationSettings;
    // The first entry of the type decides: if its settings are null, a later entry of the same
    // type is not tried and the call throws.
    break;
  }
  throw VehicleActorTypeException(
      engine::Format("Presentation settings for vehicle actor type {0} not exist", engine::EnumToString(actorType)));
}

}  // namespace quillmoor::vehicles
