/*
 * Collects the damage a shot does to opposing vehicles and turns it into ratings on the perfect
 * hub. The start of a player action picks the vehicle to watch and subscribes to its fuel event
 * and to the opponents' damage events. CountDamage files accepted hits per vehicle, and shot
 * completion rates them and then clears them. The rating rules are static functions of the config
 * and the collected map, so they need no observer. The map exists only between Initialize and
 * Deinitialize; the fuel and low-health ratings do not use it.
 */
#include "battle/flow/feedback/perfect_observer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "battle/contracts/weapons/damage.h"
#include "battle/level/level_flow_events.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "battle/weapons/core/shot_data.h"
#include "engine/core/content.h"
#include "engine/scene/component_registry.h"
#include "teams/team.h"
#include "teams/team_manager.h"

namespace quillmoor::level {

namespace {

// CountedDamages returns this by reference when there is no map, so it must outlive the call; a
// local would dangle.
const DamagesByVehicle kNoDamages;

nlohmann::json RangeJson(const VehicleCountRange& range) { return {{"min", range.min}, {"max", range.max}}; }

// Either bound may be given alone and is merged with the current range before the check. For a
// range of 1 to 1, a min of 2 alone becomes 2 to 1 and throws.
void ReadRange(const nlohmann::json& json, const char* field, VehicleCountRange& range) {
  if (!json.contains(field)) return;
  const auto& value = json.at(field);
  range.min = value.value("min", range.min);
  range.max = value.value("max", range.max);
  if (range.min > range.max)
    throw engine::ContentError("PerfectObserverConfig", std::string(field) + ": min is above max");
}

}  // namespace

void to_json(nlohmann::json& json, const PerfectObserverConfig& config) {
  json = {{"minDamageFractionForPerfectShot", config.minDamageFractionForPerfectShot},
          {"maxHealthMultiplierForToughNut", config.maxHealthMultiplierForToughNut},
          {"minVehicleDamagesCountForCombo", config.minVehicleDamagesCountForCombo},
          {"perfectShotRange", RangeJson(config.damagedVehiclesRangeForPerfectShot)},
          {"criticalHitRange", RangeJson(config.damagedVehiclesRangeForCriticalHit)},
          {"hitRange", RangeJson(config.damagedVehiclesRangeForHit)}};
}

void from_json(const nlohmann::json& json, PerfectObserverConfig& config) {
  config.minDamageFractionForPerfectShot =
      json.value("minDamageFractionForPerfectShot", config.minDamageFractionForPerfectShot);
  config.maxHealthMultiplierForToughNut =
      json.value("maxHealthMultiplierForToughNut", config.maxHealthMultiplierForToughNut);
  config.minVehicleDamagesCountForCombo =
      json.value("minVehicleDamagesCountForCombo", config.minVehicleDamagesCountForCombo);
  ReadRange(json, "perfectShotRange", config.damagedVehiclesRangeForPerfectShot);
  ReadRange(json, "criticalHitRange", config.damagedVehiclesRangeForCriticalHit);
  ReadRange(json, "hitRange", config.damagedVehiclesRangeForHit);
}

// ---------------------------------------------------------------- rating rules

bool PerfectObserverHelper::TryGetComboPerfect(const PerfectObserverConfig& config,
                                               const DamagesByVehicle& damagesByVehicle, int& combo) {
  // The output is written even when the result is false. Hit counts of 1 and 3 on two vehicles
  // give 3, which passes the default threshold of 2. The test for combo > 0 keeps an empty map
  // from passing when the threshold is 0.
  combo = 0;
  for (const auto& [vehicle, damages] : damagesByVehicle) combo = std::max(combo, static_cast<int>(damages.size()));
  return combo > 0 && combo >= config.minVehicleDamagesCountForCombo;
}

bool PerfectObserverHelper::PerfectShotPredicate(const PerfectObserverConfig& config,
                                                 const DamagesByVehicle& damagesByVehicle) {
  const int count = static_cast<int>(damagesByVehicle.size());
  if (!config.damagedVehiclesRangeForPerfectShot.Contains(count)) return false;
  // One good hit per vehicle is enough. With the default 0.9, best fractions of 0.95 and 0.8 on
  // two vehicles fail, and TryGetDamagePerfect moves on to its next rule.
  return std::all_of(damagesByVehicle.begin(), damagesByVehicle.end(), [&config](const auto& entry) {
    return std::any_of(entry.second.begin(), entry.second.end(), [&config](const auto& damage) {
      return damage && damage->DistanceFraction() >= config.minDamageFractionForPerfectShot;
    });
  });
}

bool PerfectObserverHelper::TryGetDamagePerfect(const PerfectObserverConfig& config,
                                                const DamagesByVehicle& damagesByVehicle, std::string& perfectId) {
  const int count = static_cast<int>(damagesByVehicle.size());
  // The order decides, because the default ranges overlap: a single vehicle fits both the perfect
  // shot range of 1 to 5 and the hit range of 1 to 1. Two vehicles that fail the perfect rule
  // become a critical hit, and six match nothing, so the id is cleared.
  if (PerfectShotPredicate(config, damagesByVehicle)) {
    perfectId = PerfectIds::PerfectShot;
  } else if (config.damagedVehiclesRangeForCriticalHit.Contains(count)) {
    perfectId = PerfectIds::CriticalHit;
  } else if (config.damagedVehiclesRangeForHit.Contains(count)) {
    perfectId = PerfectIds::Hit;
  } else {
    perfectId.clear();
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- observer

PerfectObserver::PerfectObserver() = default;
PerfectObserver::~PerfectObserver() = default;

void PerfectObserver::Initialize(IReadOnlyLevelFlowEvents& levelFlowEvents, IPerfectEvents& perfectEvents,
                                 teams::TeamManager& teamManager) {
  Deinitialize();
  level_flow_events_ = &levelFlowEvents;
  perfect_events_ = &perfectEvents;
  team_manager_ = &teamManager;
  // The map must exist before damage can arrive, as CountDamage throws without it.
  damages_by_vehicle_.emplace();
  action_started_token_ = levelFlowEvents.SubscribeOnPlayerActionStarted(
      [this](teams::Team& team, vehicles::VehicleEntity& entity) { OnPlayerActionStarted(team, entity); });
  shoot_completed_token_ = levelFlowEvents.SubscribeOnShootCompleted([this] { OnShootCompleted(); });
}

void PerfectObserver::Deinitialize() {
  if (level_flow_events_ != nullptr) {
    level_flow_events_->UnsubscribeOnPlayerActionStarted(action_started_token_);
    level_flow_events_->UnsubscribeOnShootCompleted(shoot_completed_token_);
  }
  action_started_token_ = shoot_completed_token_ = 0;
  damages_by_vehicle_.reset();
  StopWatching();
  level_flow_events_ = nullptr;
  perfect_events_ = nullptr;
  team_manager_ = nullptr;
}

const DamagesByVehicle& PerfectObserver::CountedDamages() const noexcept {
  return damages_by_vehicle_ ? *damages_by_vehicle_ : kNoDamages;
}

void PerfectObserver::OnPlayerActionStarted(teams::Team&, vehicles::VehicleEntity& entity) {
  if (entity.PresentationSettings().IsPerfectsVisible) {
    Watch(entity);
    CheckToughNut();
  } else {
    StopWatching();
  }
}

void PerfectObserver::Watch(vehicles::VehicleEntity& entity) {
  // The same vehicle acting again keeps its subscriptions, so the opponent list is read only when
  // watching starts or moves to another vehicle.
  if (acting_vehicle_entity_ == &entity) return;
  StopWatching();
  acting_vehicle_entity_ = &entity;
  if (vehicles::VehicleController* controller = entity.Controller()) {
    fuel_subscription_.vehicle = controller;
    fuel_subscription_.life = controller->weak_from_this();
    fuel_subscription_.token = controller->ReadOnlyVehicleEvents().SubscribeOnFuelRanOut([this] {
      if (perfect_events_ != nullptr) perfect_events_->CreatePerfect(PerfectIds::NoFuel);
    });
  }
  if (team_manager_ == nullptr) return;
  for (const auto& opponent : team_manager_->OpponentVehicleEntities()) {
    vehicles::VehicleController* controller = opponent ? opponent->Controller() : nullptr;
    if (controller == nullptr) continue;
    Subscription subscription{controller, controller->weak_from_this(), 0};
    subscription.token = controller->ReadOnlyVehicleEvents().SubscribeOnVehicleDamaged(
        [this, controller](const weapons::DamageData& damage) { CountDamage(controller, damage); });
    event_handlers_by_vehicle_.push_back(std::move(subscription));
  }
}

void PerfectObserver::StopWatching() {
  // Locking keeps the controller alive through the unsubscribe call. If it is already destroyed,
  // the raw pointer beside the weak one must not be touched, so the entry is simply dropped.
  if (auto life = fuel_subscription_.life.lock(); life && fuel_subscription_.vehicle != nullptr)
    fuel_subscription_.vehicle->ReadOnlyVehicleEvents().UnsubscribeOnFuelRanOut(fuel_subscription_.token);
  fuel_subscription_ = {};
  for (const auto& subscription : event_handlers_by_vehicle_) {
    if (auto life = subscription.life.lock())
      subscription.vehicle->ReadOnlyVehicleEvents().UnsubscribeOnVehicleDamaged(subscription.token);
  }
  event_handlers_by_vehicle_.clear();
  acting_vehicle_entity_ = nullptr;
}

void PerfectObserver::CheckToughNut() {
  if (team_manager_ == nullptr || perfect_events_ == nullptr || team_manager_->Teams().empty()) return;
  const teams::IHealthInfo& health = team_manager_->LeftTeamHealth();
  // The bound is inclusive: with a maximum of 200 and the default 0.15, a side at 30 points is
  // rated and one at 31 is not.
  if (config.maxHealthMultiplierForToughNut * static_cast<float>(health.MaxHealthPoints()) >=
      static_cast<float>(health.HealthPoints()))
    perfect_events_->CreatePerfect(PerfectIds::ToughNut);
}

void PerfectObserver::CountDamage(const vehicles::VehicleController* vehicle, const weapons::DamageData& damage) {
  if (!damages_by_vehicle_) throw PerfectAnnouncerException("Can not cache damages");
  // The event delivers damage through its base type, so the cast filters out what is not shot
  // damage. Hits clamped to zero or less add neither to the vehicle count nor to the combo.
  const auto* shotDamage = dynamic_cast<const weapons::ShotDamageData*>(&damage);
  if (shotDamage == nullptr || shotDamage->ClampedDamage() <= 0) return;
  // Later iterations and sub-weapons of the same shot are not rated.
  const auto& shot = shotDamage->ShotData();
  if (!shot || !shot->IsCurrentIterationFirstDamaging()) return;
  // The hub hands a reference; the rating keeps its own copy of the record.
  (*damages_by_vehicle_)[vehicle].push_back(std::make_shared<const weapons::ShotDamageData>(*shotDamage));
}

void PerfectObserver::OnShootCompleted() {
  // Rating must come before the clear. The map is emptied rather than reset, because CountDamage
  // needs it to exist for the next shot.
  RateShot();
  if (damages_by_vehicle_) damages_by_vehicle_->clear();
}

void PerfectObserver::RateShot() {
  if (!damages_by_vehicle_ || damages_by_vehicle_->empty() || perfect_events_ == nullptr) return;
  int combo = 0;
  // Combo and damage rating are independent, so one shot can give both: two hits on one vehicle
  // with fractions 0.95 and 0.5 give a combo of 2 and then a perfect shot.
  if (PerfectObserverHelper::TryGetComboPerfect(config, *damages_by_vehicle_, combo))
    perfect_events_->CreateComboPerfect(combo);
  std::string perfectId;
  if (PerfectObserverHelper::TryGetDamagePerfect(config, *damages_by_vehicle_, perfectId))
    perfect_events_->CreatePerfect(perfectId);
}

void PerfectObserver::Describe(engine::ComponentType<PerfectObserver>& type) {
  type.Field("config", &PerfectObserver::config);
}

}  // namespace quillmoor::level
