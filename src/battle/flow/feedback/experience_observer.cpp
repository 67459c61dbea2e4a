/*
 * Reports the player's deeds to the experience bonus service as progression actions. Turn start
 * and shot completion are heard for as long as the observer is initialised, and they open and
 * close a second set of subscriptions for perfect shots, opponent damage and destroyed terrain
 * objects. That set lives only within a player's turn, with listening_ telling whether it is open,
 * so what other sides do earns nothing.
 */
#include "battle/flow/feedback/experience_observer.h"

#include <string>

#include "battle/contracts/weapons/damage.h"
#include "battle/level/level_flow_events.h"
#include "battle/level/perfect_events.h"
#include "battle/level/progression_actions.h"
#include "battle/terrain/objects/terrain_objects_manager.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "contracts/meta/service_interfaces.h"
#include "teams/team_manager.h"

namespace quillmoor::level {

ExperienceObserver::ExperienceObserver() = default;
ExperienceObserver::~ExperienceObserver() = default;

void ExperienceObserver::Initialize(meta::IExperienceBonusService& experienceBonusService,
                                    terrain::TerrainObjectEvents* terrainObjectEvents,
                                    IReadOnlyPerfectEvents& perfectEvents, IReadOnlyLevelFlowEvents& levelFlowEvents,
                                    teams::TeamManager& teamManager) {
  Deinitialize();
  experience_bonus_service_ = &experienceBonusService;
  terrain_object_events_ = terrainObjectEvents;
  perfect_events_ = &perfectEvents;
  level_flow_events_ = &levelFlowEvents;
  team_manager_ = &teamManager;
  player_entity_ = nullptr;
  // The first entity with a player actor is kept. If there is none, IsPlayerActing stays false and
  // nothing is ever reported.
  for (const auto& entity : teamManager.AllVehicleEntities()) {
    if (entity && entity->Actor().ActorType() == vehicles::ActorType::Player) {
      player_entity_ = entity.get();
      break;
    }
  }
  turn_started_token_ =
      levelFlowEvents.SubscribeOnTurnStarted([this](vehicles::VehicleEntity& entity) { OnTurnStarted(entity); });
  shoot_completed_token_ = levelFlowEvents.SubscribeOnShootCompleted([this] { OnShootCompleted(); });
}

void ExperienceObserver::Deinitialize() {
  // The turn's subscriptions go too: a turn cut short by the battle's end leaves none behind.
  Unsubscribe();
  if (level_flow_events_ != nullptr) {
    level_flow_events_->UnsubscribeOnTurnStarted(turn_started_token_);
    level_flow_events_->UnsubscribeOnShootCompleted(shoot_completed_token_);
  }
  turn_started_token_ = shoot_completed_token_ = 0;
  player_entity_ = nullptr;
  experience_bonus_service_ = nullptr;
  terrain_object_events_ = nullptr;
  perfect_events_ = nullptr;
  level_flow_events_ = nullptr;
  team_manager_ = nullptr;
}

// player_entity_ is known to be non-null after the first check, so a null acting vehicle cannot
// match it.
bool ExperienceObserver::IsPlayerActing() const {
  if (player_entity_ == nullptr || team_manager_ == nullptr || team_manager_->Teams().empty()) return false;
  // A side of several player tanks acts through its middle one, which is rarely the first: any
  // acting player tank makes it the player's turn.
  const vehicles::VehicleEntity* acting = team_manager_->ActingVehicleEntity();
  return acting == player_entity_ || (acting != nullptr && acting->Actor().ActorType() == vehicles::ActorType::Player);
}

void ExperienceObserver::OnTurnStarted(vehicles::VehicleEntity&) {
  // A player turn that ended without a shot never unsubscribed; listening twice would count every
  // hit twice from now on.
  Unsubscribe();
  // The event's own entity is ignored and the team manager is asked instead, so it must already
  // point at the new turn's vehicle when this event arrives.
  if (!IsPlayerActing()) return;
  vehicles::VehicleEntity* opponent = team_manager_->OpponentVehicleEntity();
  vehicles::VehicleController* controller = opponent ? opponent->Controller() : nullptr;
  // Despite the field's name this is the opponent's maximum health, not its health at this moment;
  // it is 0 without an opponent. It has to be set before Subscribe, whose damage handler reads it.
  current_opponent_initial_health_points_ = controller ? static_cast<float>(controller->MaxHealthPoints()) : 0.0f;
  Subscribe();
}

void ExperienceObserver::OnShootCompleted() {
  // Nothing that happens after the shot completes is counted until the next player turn starts. If
  // the player is no longer acting by then, the next turn start or Deinitialize closes the
  // subscriptions.
  if (IsPlayerActing()) Unsubscribe();
}

void ExperienceObserver::Subscribe() {
  listening_ = true;
  meta::IExperienceBonusService* service = experience_bonus_service_;
  // The handler captures the service and not this observer, so it needs only the service to
  // outlive the subscription. Of the ratings, PerfectShot alone earns an action.
  perfect_token_ = perfect_events_->SubscribeOnPerfectCreated([service](const std::string& id) {
    if (id == PerfectIds::PerfectShot) service->RegisterLevelAction(std::make_shared<PerfectShotProgressionAction>());
  });
  if (vehicles::VehicleEntity* opponent = team_manager_->OpponentVehicleEntity()) {
    if (vehicles::VehicleController* controller = opponent->Controller()) {
      // Remembered because the team manager may name another opponent by the time Unsubscribe
      // runs; the token belongs to this controller.
      opponent_ = controller;
      opponent_life_ = controller->weak_from_this();
      damaged_token_ = controller->ReadOnlyVehicleEvents().SubscribeOnVehicleDamaged(
          [this, service](const weapons::DamageData& damage) {
            // A heal of the opponent (negative damage) is no deed of the player's.
            if (damage.ClampedDamage() <= 0) return;
            // A hit of 30 on an opponent with a maximum of 120 is passed on as 30 and 120.
            service->RegisterLevelAction(std::make_shared<EnemyDamagedAction>(
                static_cast<float>(damage.ClampedDamage()), current_opponent_initial_health_points_));
          });
    }
  }
  // Terrain events are optional; without them just ratings and damage are reported. The action's
  // flag is true for an animal and false for a static object.
  if (terrain_object_events_ != nullptr) {
    animal_token_ = terrain_object_events_->SubscribeOnAnimalDestroyed([service](engine::Vector2) {
      service->RegisterLevelAction(std::make_shared<DeconstructionProgressionAction>(true));
    });
    static_object_token_ = terrain_object_events_->SubscribeOnStaticObjectDestroyed(
        [service] { service->RegisterLevelAction(std::make_shared<DeconstructionProgressionAction>(false)); });
  }
}

void ExperienceObserver::Unsubscribe() {
  // Makes repeated calls harmless: turn start, shot completion and Deinitialize all come here
  // without knowing whether the set is open.
  if (!listening_) return;
  listening_ = false;
  if (perfect_events_ != nullptr) perfect_events_->UnsubscribeOnPerfectCreated(perfect_token_);
  // If the controller is already gone there is nothing left to unsubscribe from, and opponent_
  // must not be touched.
  if (auto life = opponent_life_.lock(); life && opponent_ != nullptr)
    opponent_->ReadOnlyVehicleEvents().UnsubscribeOnVehicleDamaged(damaged_token_);
  if (terrain_object_events_ != nullptr) {
    terrain_object_events_->UnsubscribeOnAnimalDestroyed(animal_token_);
    terrain_object_events_->UnsubscribeOnStaticObjectDestroyed(static_object_token_);
  }
  perfect_token_ = animal_token_ = static_object_token_ = damaged_token_ = 0;
  opponent_ = nullptr;
  opponent_life_.reset();
}

}  // namespace quillmoor::level
