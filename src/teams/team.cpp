/*
 * Keeps a side's teammates in step with its acting vehicle and counts the side's health and
 * deaths. Vehicles enter through AddVehiclesData, which hooks their kill, death and damage events;
 * InitializeVehicles then readies them and picks the acting one. SetActingVehicleEntity moves a
 * second set of hooks to that vehicle, and these repeat its aim, shots, finished actions and
 * weapon changes on the living teammates. The hooks capture the team itself, so they have to be
 * released before the team goes away. The wave helpers at the end keep a current wave index per
 * side.
 */
#include "teams/team.h"

#include <algorithm>
#include <cmath>

#include "battle/contracts/weapons/damage.h"
#include "battle/level/level_flow_events.h"
#include "battle/vehicles/affects/affect_controller.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/data/inventory_weapon.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "battle/vehicles/entities/vehicle_loader.h"
#include "battle/weapons/affects/affect_events.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "framework/logging/custom_debug.h"
#include "teams/teams_exceptions.h"

namespace quillmoor::teams {

namespace {

vehicles::VehicleController* ControllerOf(const std::shared_ptr<VehicleEntity>& entity) {
  return entity ? entity->Controller() : nullptr;
}

bool IsAlive(const std::shared_ptr<VehicleEntity>& entity) {
  auto* controller = ControllerOf(entity);
  return controller != nullptr && controller->IsAlive();
}

// What the acting vehicle does, its living teammates do with it.
template <class Entities, class Action>
void ForEachLivingTeammate(const Entities& entities, const vehicles::VehicleController& acting, Action&& action) {
  // Entities are taken as non-null, which AddVehiclesData ensures by dropping empty pairs. The
  // acting vehicle is told apart by address and skipped, so an order never returns to the vehicle
  // it came from.
  for (const auto& entity : entities) {
    auto* controller = entity->Controller();
    if (controller == nullptr || controller == &acting || !controller->IsAlive()) continue;
    action(*controller);
  }
}

}  // namespace

Team::Team(weapons::IExternalAffectEvents* affectEvents, level::ILevelFlowEvents* levelFlowEvents,
           std::shared_ptr<TeamPlacer> placer, std::string alias, settings::TeamType type)
    : affect_events_(affectEvents),
      level_flow_events_(levelFlowEvents),
      placer_(std::move(placer)),
      alias_(std::move(alias)),
      type_(type) {
  // The lambda captures this, so the token is kept for Deinitialize to unsubscribe. Without a hub
  // the token stays empty, and teammates take over the aim only from the acting vehicle's own
  // events or a direct SyncTeammates call.
  if (level_flow_events_ != nullptr)
    player_action_token_ = level_flow_events_->SubscribeOnPlayerActionStarted(
        [this](Team&, vehicles::VehicleEntity&) { SyncTeammates(); });
}

Team::~Team() {
  try {
    Deinitialize();
  } catch (...) {
    engine::LogCurrentException("team " + alias_);
  }
}

void Team::AddVehiclesData(std::vector<VehicleEntityLoaderPair> pairs) {
  for (auto& pair : pairs) {
    if (!pair.VehicleEntity) continue;
    vehicle_entities_.push_back(pair.VehicleEntity);
    Subscribe(pair.VehicleEntity);
    pairs_.push_back(std::move(pair));
  }
}

void Team::AddVehicleEntity(std::shared_ptr<VehicleEntity> entity) {
  if (entity) AddVehiclesData({{std::move(entity), nullptr}});
}

void Team::Subscribe(const std::shared_ptr<VehicleEntity>& entity) {
  auto* controller = entity->Controller();
  if (controller == nullptr) return;
  // The totals are added to, not set, so they have to start from zero for a new wave, which
  // PrepareNextWave sees to. Two vehicles with 100 of 100 and 80 of 120 points give a maximum of
  // 220 and a current value of 180.
  ++alive_tanks_;
  max_health_points_ += controller->MaxHealthPoints();
  health_points_ += controller->CurrentHealthPoints();
  Watch watch;
  watch.controller = std::dynamic_pointer_cast<vehicles::VehicleController>(controller->shared_from_this());
  auto& events = controller->ReadOnlyVehicleEvents();
  watch.killed = events.SubscribeOnVehicleKilled([this](vehicles::VehicleController& killed) { OnKilled(killed); });
  watch.deathCompleted = events.SubscribeOnVehicleDeathCompleted(
      [this](vehicles::VehicleController& completed) { OnDeathCompleted(completed); });
  watch.damaged = events.SubscribeOnVehicleDamaged([this](const weapons::DamageData& damage) { OnDamaged(damage); });
  // Keyed by address so that the event handlers, which receive a reference to the controller, can
  // find its tokens again.
  watches_[controller] = std::move(watch);
}

void Team::Unwatch(Watch& watch) {
  auto* controller = watch.controller.Get();
  if (controller != nullptr) {
    auto& events = controller->ReadOnlyVehicleEvents();
    // OnKilled and OnDeathCompleted may have released some tokens already; an empty one is skipped
    // so that no token is given back twice.
    if (watch.killed) events.UnsubscribeOnVehicleKilled(*watch.killed);
    if (watch.deathCompleted) events.UnsubscribeOnVehicleDeathCompleted(*watch.deathCompleted);
    if (watch.damaged) events.UnsubscribeOnVehicleDamaged(*watch.damaged);
  }
  watch.killed.reset();
  watch.deathCompleted.reset();
  watch.damaged.reset();
}

void Team::InitializeVehicles() {
  for (auto& pair : pairs_) {
    if (pair.VehicleLoader) pair.VehicleLoader->TryLoadWeapons();
    pair.VehicleEntity->Initialize();
    pair.VehicleEntity->ApplyBonuses();
  }
  RefreshActingTank();
}

void Team::RefreshActingTank() {
  SetActingVehicleEntity(placer_ ? placer_->GetActingEntity(vehicle_entities_) : nullptr);
  if (acting_vehicle_entity_ != nullptr && acting_vehicle_entity_->Controller() != nullptr)
    framework::CustomDebug::Log("<color=green>Acting tank</color>: " +
                                acting_vehicle_entity_->Controller()->GetGameObject().GetName());
  else
    framework::CustomDebug::Log("<color=red>All vehicles are dead</color> (team: " + alias_ + ")");
}

void Team::SetActingVehicleEntity(VehicleEntity* entity) {
  if (entity != nullptr) {
    // Checked before anything changes, so a throw leaves the previous acting vehicle, its hooks
    // and its fuel as they were.
    const bool held = std::any_of(vehicle_entities_.begin(), vehicle_entities_.end(),
                                  [&](const auto& own) { return own.get() == entity; });
    if (!held) throw TeamManagerException("The acting vehicle entity belongs to another team");
  }
  if (entity != acting_vehicle_entity_) {
    // Stays empty when nobody acted before, as at the start of a wave, and the new vehicle then
    // keeps its own fuel. Otherwise a vehicle handing over with 35 units left makes its successor
    // start with 35.
    std::optional<float> fuel;
    if (acting_vehicle_entity_ != nullptr) {
      // The old hooks go first, while the old vehicle is still the acting one; a later event from
      // it would fail RequireActing.
      UnsubscribeFromEntity();
      if (auto* controller = acting_vehicle_entity_->Controller()) fuel = controller->CurrentFuelAmount();
    }
    acting_vehicle_entity_ = entity;
    if (entity != nullptr) {
      // The side's remaining fuel goes on with the new acting vehicle.
      if (fuel)
        if (auto* controller = entity->Controller()) controller->SetCurrentFuelAmount(*fuel);
      SubscribeOnEntity(*entity);
    }
  }
  // Runs even when the acting vehicle is unchanged: a teammate may have died, so who follows and
  // at what distance is worked out anew.
  RefreshEntitiesStates();
  if (level_flow_events_ != nullptr) level_flow_events_->SendActingEntityChanged(type_, acting_vehicle_entity_);
}

void Team::RefreshEntitiesStates() {
  // Distances are keyed by entity address. Without a placer the map is empty, so a living teammate
  // of an acting vehicle makes the loop below throw.
  const auto offsets = placer_ ? placer_->GetFollowSplinePositionDeltas(vehicle_entities_)
                               : std::map<const vehicles::VehicleEntity*, float>{};
  auto* acting = acting_vehicle_entity_ != nullptr ? acting_vehicle_entity_->Controller() : nullptr;
  for (const auto& entity : vehicle_entities_) {
    auto* controller = entity->Controller();
    const bool isActing = entity.get() == acting_vehicle_entity_;
    entity->SetIsActing(isActing);
    if (controller != nullptr) {
      // Teammates never run dry following; the acting vehicle spends the side's fuel.
      controller->SetIsInfiniteFuel(!isActing);
      if (controller->IsAimVisible() != isActing) controller->SetIsAimVisible(isActing);
    }
    // Following needs an acting controller to follow and a living follower. The acting vehicle
    // itself, the dead, and the whole side when nobody acts go to the StopFollowing branch.
    if (acting != nullptr && !isActing && controller != nullptr && controller->IsAlive()) {
      const auto offset = offsets.find(entity.get());
      if (offset == offsets.end())
        throw TeamManagerException(engine::Format("Cannot find following distance for vehicle '{0}' (isAlive: {1})",
                                                  controller->GetGameObject().GetName(), controller->IsAlive()));
      entity->StartFollowing(*acting, offset->second, acting->weak_from_this());
    } else {
      entity->StopFollowing();
    }
  }
}

void Team::SubscribeOnEntity(VehicleEntity& entity) {
  auto* controller = entity.Controller();
  if (controller == nullptr) return;
  ActingHooks hooks;
  hooks.controller = std::dynamic_pointer_cast<vehicles::VehicleController>(controller->shared_from_this());
  auto& events = controller->ReadOnlyVehicleEvents();
  hooks.shotReady = events.SubscribeOnShotReady([this](vehicles::VehicleController& c) { RequestShot(c); });
  // A drive only turns the aim with the rolling vehicle: its followers copy the aim each frame they
  // follow, and the move's end copies it to every teammate (SyncTeammates).
  hooks.aimMoved = events.SubscribeOnAimMoved([this](vehicles::VehicleController& c) {
    if (!c.IsAimFollowingDrive()) UpdateAim(c);
  });
  hooks.moveFinished = events.SubscribeOnMoveFinished([this] { SyncTeammates(); });
  // The event brings no vehicle, so the controller pointer is captured. The hook is removed when
  // another vehicle takes over or the wave is torn down.
  hooks.actionFinished = events.SubscribeOnActionFinished([this, controller] { FinishAction(*controller); });
  if (auto* inventory = controller->WeaponsInventory()) {
    hooks.inventory = std::dynamic_pointer_cast<vehicles::BaseWeaponsInventory>(inventory->shared_from_this());
    hooks.weaponSelected =
        inventory->SubscribeOnWeaponSelected([this](vehicles::BaseWeaponsInventory& i) { UpdateWeapon(i); });
    hooks.refreshed = inventory->SubscribeOnRefreshed([this](vehicles::BaseWeaponsInventory& i) { RefreshWeapons(i); });
  }
  acting_hooks_ = std::move(hooks);
}

void Team::UnsubscribeFromEntity() {
  if (!acting_hooks_) return;
  // The vehicle may already be gone with the level.
  if (auto* controller = acting_hooks_->controller.Get()) {
    auto& events = controller->ReadOnlyVehicleEvents();
    events.UnsubscribeOnShotReady(acting_hooks_->shotReady);
    events.UnsubscribeOnAimMoved(acting_hooks_->aimMoved);
    events.UnsubscribeOnMoveFinished(acting_hooks_->moveFinished);
    events.UnsubscribeOnActionFinished(acting_hooks_->actionFinished);
  }
  // The inventory has its own handle. It is empty for a vehicle that had no inventory when hooked,
  // and the two inventory tokens, still 0, are then left unused.
  if (auto* inventory = acting_hooks_->inventory.Get()) {
    inventory->UnsubscribeOnWeaponSelected(acting_hooks_->weaponSelected);
    inventory->UnsubscribeOnRefreshed(acting_hooks_->refreshed);
  }
  acting_hooks_.reset();
}

void Team::TryKillVehicles() {
  for (const auto& entity : vehicle_entities_) {
    auto* controller = entity->Controller();
    if (controller != nullptr && controller->IsReadyToDie()) controller->Kill();
  }
  // Waits until the loop is done: picking after each kill could hand control and fuel to a vehicle
  // that is next to die.
  RefreshActingTank();
}

void Team::PrepareNextWave() {
  // The old vehicles must leave before AddVehiclesData brings the new ones, or their counts would
  // mix. The refresh then finds no vehicles, and the flow hub is told that nobody acts.
  DeinitializeVehicles();
  RefreshActingTank();
  // Cleared here and not in DeinitializeVehicles, so a side that is only torn down still reports
  // its last health. The kill total is not touched, as it runs on across waves.
  max_health_points_ = 0;
  health_points_ = 0;
}

void Team::SyncTeammates() {
  if (acting_vehicle_entity_ == nullptr) return;
  if (auto* controller = acting_vehicle_entity_->Controller()) UpdateAim(*controller);
}

void Team::DeinitializeVehicles() {
  // Hooks and watches are removed before the vehicles are deinitialized, so events raised during
  // the teardown cannot alter the counts or reach the teammates.
  UnsubscribeFromEntity();
  // A raw pointer to an entity that vehicle_entities_ holds, so it must be cleared before that
  // list is emptied.
  acting_vehicle_entity_ = nullptr;
  for (auto& pair : pairs_) {
    if (auto* controller = pair.VehicleEntity->Controller()) {
      if (const auto watch = watches_.find(controller); watch != watches_.end()) Unwatch(watch->second);
    }
    // One vehicle that cannot be torn down (its flow already gone) is logged; the others still are.
    try {
      pair.VehicleEntity->Deinitialize();
    } catch (...) {
      engine::LogCurrentException("team teardown: a vehicle");
    }
    // Outside the try block, so the loader releases its content even when the vehicle failed to
    // deinitialize.
    if (pair.VehicleLoader) pair.VehicleLoader->ReleaseAll();
  }
  watches_.clear();
  pairs_.clear();
  vehicle_entities_.clear();
  alive_tanks_ = 0;
}

void Team::Deinitialize() {
  // The hub is borrowed and must still exist at this point. Resetting the token keeps a second
  // call, for instance from the destructor, from unsubscribing again.
  if (player_action_token_ && level_flow_events_ != nullptr)
    level_flow_events_->UnsubscribeOnPlayerActionStarted(*player_action_token_);
  player_action_token_.reset();
  DeinitializeVehicles();
  engine::Tweens::KillTarget(this);
  uncompleted_death_vehicles_.clear();
  placer_.reset();
}

void Team::RequireActing(const vehicles::VehicleController& target) const {
  if (acting_vehicle_entity_ == nullptr || acting_vehicle_entity_->Controller() != &target)
    throw TeamManagerException();
}

void Team::UpdateAim(vehicles::VehicleController& target) {
  RequireActing(target);
  const engine::Vector2 aim = target.AimVector();
  ForEachLivingTeammate(vehicle_entities_, target, [&](vehicles::VehicleController& mate) { mate.SetAim(aim); });
}

void Team::RequestShot(vehicles::VehicleController& target) {
  RequireActing(target);
  // A teammate whose weapon is still cooling cannot fire with the side: it ends its action.
  ForEachLivingTeammate(vehicle_entities_, target,
                        [](vehicles::VehicleController& mate) { mate.RequestShotOrFinishAction(); });
  // Raised after the teammates got their orders, and once per request however many of them fire.
  OnShotRequested.Raise();
}

void Team::FinishAction(vehicles::VehicleController& target) {
  RequireActing(target);
  ForEachLivingTeammate(vehicle_entities_, target, [](vehicles::VehicleController& mate) { mate.FinishAction(); });
}

void Team::UpdateWeapon(vehicles::BaseWeaponsInventory& targetInventory) {
  const auto& selected = targetInventory.SelectedInventoryWeapon();
  for (const auto& entity : vehicle_entities_) {
    auto* controller = entity->Controller();
    if (controller == nullptr || !controller->IsAlive()) continue;
    auto* inventory = controller->WeaponsInventory();
    // The source inventory belongs to the acting vehicle, which already has the choice, so it is
    // only checked. An empty selection does not end the loop early, so this check is still
    // reached.
    if (inventory == &targetInventory) {
      RequireActing(*controller);
      continue;
    }
    if (!selected || inventory == nullptr) continue;
    // The same weapon of the same kind (a box weapon for a box weapon), else the same weapon.
    vehicles::InventoryWeaponPtr match;
    // Looks for the same id and the same box kind, and stops there. With a boxed choice and a
    // teammate holding the plain weapon first and the boxed one second, the plain one is noted as
    // a fallback, then replaced by the boxed one. With plain ones only, the first is kept.
    for (const auto& weapon : inventory->CurrentAvailableWeapons()) {
      if (!weapon || weapon->ConfigId() != selected->ConfigId()) continue;
      if (weapon->IsBox() == selected->IsBox()) {
        match = weapon;
        break;
      }
      if (!match) match = weapon;
    }
    // A teammate without that weapon available keeps its own choice.
    if (!match || match == inventory->SelectedInventoryWeapon()) continue;
    // A teammate that cannot take the weapon is logged, and the rest still get theirs.
    try {
      inventory->SelectWeaponOptimized(*match);
    } catch (const std::exception& error) {
      framework::CustomDebug::LogWarning(error.what());
    }
  }
}

void Team::RefreshWeapons(vehicles::BaseWeaponsInventory& targetInventory) {
  for (const auto& entity : vehicle_entities_) {
    auto* controller = entity->Controller();
    if (controller == nullptr || !controller->IsAlive()) continue;
    if (controller->WeaponsInventory() == &targetInventory) {
      RequireActing(*controller);
      continue;
    }
    controller->RefreshWeapons();
  }
}

void Team::OnKilled(vehicles::VehicleController& controller) {
  if (affect_events_ != nullptr)
    if (auto* affectable = controller.AffectableComponent()) affect_events_->RemoveAffectable(*affectable);
  // Later kill events of the same vehicle no longer reach the side.
  if (const auto watch = watches_.find(&controller); watch != watches_.end()) {
    auto& events = controller.ReadOnlyVehicleEvents();
    if (watch->second.killed) events.UnsubscribeOnVehicleKilled(*watch->second.killed);
    if (watch->second.damaged) events.UnsubscribeOnVehicleDamaged(*watch->second.damaged);
    // The deathCompleted token is kept, since the vehicle still has to report the end of its death
    // to OnDeathCompleted.
    watch->second.killed.reset();
    watch->second.damaged.reset();
  }
  ++total_killed_;
  --alive_tanks_;
  const bool already = std::any_of(uncompleted_death_vehicles_.begin(), uncompleted_death_vehicles_.end(),
                                   [&](const auto& handle) { return handle.Get() == &controller; });
  if (already) {
    engine::LogError(TeamManagerException("Vehicle is already killed").what());
    return;
  }
  // Stays listed until OnDeathCompleted removes it; UncompletedDeathVehicles reads this list to
  // tell whose death is still running.
  uncompleted_death_vehicles_.push_back(
      std::dynamic_pointer_cast<vehicles::VehicleController>(controller.shared_from_this()));
}

void Team::OnDeathCompleted(vehicles::VehicleController& controller) {
  if (const auto watch = watches_.find(&controller); watch != watches_.end() && watch->second.deathCompleted) {
    controller.ReadOnlyVehicleEvents().UnsubscribeOnVehicleDeathCompleted(*watch->second.deathCompleted);
    watch->second.deathCompleted.reset();
  }
  const auto found = std::find_if(uncompleted_death_vehicles_.begin(), uncompleted_death_vehicles_.end(),
                                  [&](const auto& handle) { return handle.Get() == &controller; });
  if (found == uncompleted_death_vehicles_.end()) {
    engine::LogError(TeamManagerException("Can not complete vehicle death").what());
    return;
  }
  uncompleted_death_vehicles_.erase(found);
}

void Team::OnDamaged(const weapons::DamageData& damage) {
  // Lowered before either event, so listeners read the new value. At 180 points a clamped damage
  // of 30 leaves 150, and the maximum is unchanged.
  health_points_ -= damage.ClampedDamage();
  OnHealthChanged.Raise();
  OnVehicleDamaged.Raise(damage);
}

int Team::AliveVehiclesCountPercent() const {
  // A side between waves has no vehicles: nothing of it is alive.
  if (pairs_.empty()) return 0;
  // The dead stay in pairs_ until the wave is torn down, so the divisor is the full size of the
  // wave. Two alive of three give 66.67, cut to 66; the division is done in floating point because
  // integers would give 0.
  return static_cast<int>(std::trunc(static_cast<double>(alive_tanks_) / static_cast<double>(pairs_.size()) * 100.0));
}

std::vector<vehicles::VehicleController*> Team::UncompletedDeathVehicles() const {
  std::vector<vehicles::VehicleController*> vehicles;
  for (const auto& handle : uncompleted_death_vehicles_)
    if (auto* controller = handle.Get()) vehicles.push_back(controller);
  return vehicles;
}

bool Team::HasNewDeath() const {
  return std::any_of(vehicle_entities_.begin(), vehicle_entities_.end(), [](const auto& entity) {
    auto* controller = entity->Controller();
    return controller != nullptr && controller->IsReadyToDie();
  });
}

bool Team::ContainsController(const vehicles::VehicleController& vehicle) const {
  for (const auto& entity : vehicle_entities_)
    if (entity->Controller() == &vehicle) return true;
  return false;
}

// --- extensions ---

std::vector<vehicles::VehicleController*> TeamExtensions::GetAliveTeamVehicles(const Team& team) {
  std::vector<vehicles::VehicleController*> alive;
  for (const auto& entity : team.VehicleEntities())
    if (IsAlive(entity)) alive.push_back(entity->Controller());
  return alive;
}

VehicleEntityList TeamExtensions::GetAliveTeamEntities(const Team& team) {
  // Copies the shared pointers, so the returned list keeps its vehicles in existence, unlike the
  // raw pointers from GetAliveTeamVehicles.
  VehicleEntityList alive;
  for (const auto& entity : team.VehicleEntities())
    if (IsAlive(entity)) alive.push_back(entity);
  return alive;
}

vehicles::VehicleController* TeamExtensions::GetLeftmostAliveVehicle(const Team& team) {
  vehicles::VehicleController* leftmost = nullptr;
  for (auto* controller : GetAliveTeamVehicles(team))
    if (leftmost == nullptr || controller->SplinePosition() < leftmost->SplinePosition()) leftmost = controller;
  return leftmost;
}

// --- waves ---

WavesController::WavesController(std::shared_ptr<MatchmakingData> matchmakingData, int startWavesIndex)
    : data_(std::move(matchmakingData)) {
  current_[settings::TeamType::Left] = startWavesIndex;
  current_[settings::TeamType::Right] = startWavesIndex;
}

MatchmakingWaveDataPtr WavesController::GetWaveData(settings::TeamType team, int waveIndex) const {
  auto wave = data_ ? data_->GetWaveData(team, waveIndex) : nullptr;
  // A missing line-up and a missing wave both end here, so callers can dereference the result
  // unchecked.
  if (!wave)
    throw WavesException(
        engine::Format("Can not get wave data for {0} by wave index {1}", engine::EnumToString(team), waveIndex));
  return wave;
}

MatchmakingWaveDataPtr WavesController::GetCurrentWaveData(settings::TeamType team) const {
  return GetWaveData(team, GetCurrentWaveIndex(team));
}

MatchmakingWaveDataPtr WavesController::GetNextWaveData(settings::TeamType team) const {
  // Throws after the last wave, so HasNextWaveData is to be asked first. At index 2 both look for
  // wave 3.
  return GetWaveData(team, GetCurrentWaveIndex(team) + 1);
}

bool WavesController::HasNextWaveData(settings::TeamType team) const {
  return data_ && data_->ContainsWaveData(team, GetCurrentWaveIndex(team) + 1);
}

void WavesController::SetCurrentWaveIndex(settings::TeamType team, int waveIndex) {
  if (!data_ || !data_->ContainsWaveData(team, waveIndex))
    throw WavesException(engine::Format("Wave data not found: {0}-{1}", engine::EnumToString(team), waveIndex));
  current_[team] = waveIndex;
}

}  // namespace quillmoor::teams
