/*
 * Tracks the vehicle a HUD control steers as an entity pointer paired with a controller handle.
 * Flow events subscribed in OnShow, and OnHidden itself, go through TakeVehicle, which replaces
 * both before it tells the derived class. SetFlowEvents must come before OnShow, which does
 * nothing without an event source.
 */
#include "ui/hud/acting_vehicle_follower.h"

#include "engine/scene/game_object.h"

namespace quillmoor::ui {

bool ActingVehicleFollower::IsHidden() const {
  auto* object = TryGetGameObject();
  return object == nullptr || !object->IsActiveSelf();
}

void ActingVehicleFollower::SetIsHidden(bool hidden) {
  if (auto* object = TryGetGameObject()) object->SetActive(!hidden);
}

bool ActingVehicleFollower::HeldShowsControls() const {
  return acting_entity_ != nullptr && acting_controller_ && acting_entity_->PresentationSettings().IsControlsVisible;
}

void ActingVehicleFollower::TakeVehicle(vehicles::VehicleEntity* entity) {
  if (entity == acting_entity_) return;
  // Read before the handle is overwritten; null when nothing was held or the old controller is
  // gone.
  auto* previous = acting_controller_.Get();
  acting_entity_ = entity;
  acting_controller_ = entity != nullptr && entity->Controller() != nullptr
                           ? engine::Handle<vehicles::VehicleController>(
                                 std::dynamic_pointer_cast<vehicles::VehicleController>(entity->Controller()->shared_from_this()))
                           : engine::Handle<vehicles::VehicleController>();
  OnVehicleTaken(previous);
}

void ActingVehicleFollower::OnShow() {
  // A second subscription would overwrite the tokens needed to remove the first.
  if (level_flow_events_ == nullptr || subscribed_) return;
  subscribed_ = true;
  started_token_ = level_flow_events_->SubscribeOnPlayerActionStarted(
      [this](teams::Team&, vehicles::VehicleEntity& entity) { TakeVehicle(&entity); });
  changed_token_ =
      level_flow_events_->SubscribeOnActingEntityChanged([this](settings::TeamType team, vehicles::VehicleEntity* entity) {
        if (entity == nullptr) {
          TakeVehicle(nullptr);
          return;
        }
        // Only a change on the side whose vehicle is held; nothing held ignores it.
        auto* held = ActingController();
        // A held vehicle whose controller is gone counts as nothing held, so the change is
        // ignored.
        if (held != nullptr && held->TeamId() == static_cast<std::int32_t>(team)) TakeVehicle(entity);
      });
  completed_token_ = level_flow_events_->SubscribeOnPlayerActionCompleted([this] {
    // The hook runs while ActingController can still return the vehicle's controller.
    OnPlayerActionCompleted();
    TakeVehicle(nullptr);
  });
}

void ActingVehicleFollower::Unsubscribe() {
  if (!subscribed_ || level_flow_events_ == nullptr) return;
  level_flow_events_->UnsubscribeOnPlayerActionStarted(started_token_);
  level_flow_events_->UnsubscribeOnActingEntityChanged(changed_token_);
  level_flow_events_->UnsubscribeOnPlayerActionCompleted(completed_token_);
  subscribed_ = false;
}

void ActingVehicleFollower::OnHidden() {
  // Unsubscribing first keeps an event raised during the drop from handing a vehicle to a hidden
  // control.
  Unsubscribe();
  TakeVehicle(nullptr);
}

}  // namespace quillmoor::ui
