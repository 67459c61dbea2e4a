#include "teams/team.h"

#include "battle/vehicles/affects/affect_controller.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/weapons/affects/affect_events.h"
#include "teams/teams_exceptions.h"
#include "battle/vehicles/entities/vehicle_entity.h"

namespace quillmoor::teams {

Team::~Team() { UnsubscribeFromEntity(); }

void Team::AddVehicleEntity(std::shared_ptr<VehicleEntity> entity) {
  if (entity) vehicle_entities_.push_back(std::move(entity));
}

void Team::SetActingVehicleEntity(VehicleEntity* entity) {
  if (entity == acting_vehicle_entity_) return;
  if (entity != nullptr) {
    bool held = false;
    for (const auto& own : vehicle_entities_) held = held || own.get() == entity;
    if (!held) throw TeamManagerException("The acting vehicle entity belongs to another team");
  }
  UnsubscribeFromEntity();
  acting_vehicle_entity_ = entity;
  if (entity != nullptr) SubscribeOnEntity(*entity);
}

void Team::SubscribeOnEntity(VehicleEntity& entity) {
  auto* controller = entity.Controller();
  auto* inventory = controller ? controller->WeaponsInventory() : nullptr;
  if (inventory == nullptr) return;
  subscribed_inventory_ = std::dynamic_pointer_cast<vehicles::BaseWeaponsInventory>(inventory->shared_from_this());
  refreshed_token_ =
      inventory->SubscribeOnRefreshed([this](vehicles::BaseWeaponsInventory& refreshed) { RefreshWeapons(refreshed); });
}

void Team::UnsubscribeFromEntity() {
  // The inventory may already be gone with its vehicle at the level's teardown.
  if (auto* inventory = subscribed_inventory_.Get(); inventory != nullptr && refreshed_token_)
    inventory->UnsubscribeOnRefreshed(*refreshed_token_);
  subscribed_inventory_.Reset();
  refreshed_token_.reset();
}

void Team::RefreshWeapons(vehicles::BaseWeaponsInventory& inventory) {
  for (const auto& entity : vehicle_entities_) {
    auto* controller = entity->Controller();
    if (controller == nullptr || !controller->IsAlive() || controller->WeaponsInventory() == &inventory) continue;
    controller->RefreshWeapons();
  }
}

bool Team::ContainsController(const vehicles::VehicleController& vehicle) const {
  for (const auto& entity : vehicle_entities_)
    if (entity->Controller() == &vehicle) return true;
  return false;
}

void Team::TryKillVehicles() {
  for (const auto& entity : vehicle_entities_) {
    auto* controller = entity->Controller();
    if (controller == nullptr || !controller->IsReadyToDie()) continue;
    controller->Kill();
    if (affect_events_ != nullptr)
      if (auto* affectable = controller->AffectableComponent()) affect_events_->RemoveAffectable(*affectable);
  }
}

void Team::DeinitializeVehicles() {
  UnsubscribeFromEntity();
  acting_vehicle_entity_ = nullptr;
  for (const auto& entity : vehicle_entities_) entity->Deinitialize();
  vehicle_entities_.clear();
}

std::vector<vehicles::VehicleController*> TeamExtensions::GetAliveTeamVehicles(const Team& team) {
  std::vector<vehicles::VehicleController*> alive;
  for (const auto& entity : team.VehicleEntities()) {
    auto* controller = entity->Controller();
    if (controller != nullptr && controller->IsAlive()) alive.push_back(controller);
  }
  return alive;
}

vehicles::VehicleController* TeamExtensions::GetLeftmostAliveVehicle(const Team& team) {
  vehicles::VehicleController* leftmost = nullptr;
  for (auto* controller : GetAliveTeamVehicles(team))
    if (leftmost == nullptr || controller->SplinePosition() < leftmost->SplinePosition()) leftmost = controller;
  return leftmost;
}

}  // namespace quillmoor::teams
