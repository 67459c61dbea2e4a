/*
 * Turns turn-flow events and Act calls into running AI behaviours. UpdateAiVehicles fills
 * team_ai_vehicles_ side by side, with CreateBehaviour choosing each vehicle's behaviour; Act
 * looks the acting vehicle up there, remembers it in last_acting_ and starts it with a token from
 * token_source_. last_acting_ points into the map's vectors, so code that drops a vector must
 * clear it too. Initialize has to come first, as it supplies parts_ and the subscriptions;
 * Deinitialize, which the destructor also runs, takes both away.
 */
#include "teams/ai/ai_manager.h"

#include "battle/level/level_flow_events.h"
#include "battle/vehicles/actors/ai_actor.h"
#include "battle/vehicles/ai/ai_exceptions.h"
#include "battle/vehicles/ai/tank_ai_behaviour.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/data/vehicle_config.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/entities/vehicle_creation_data.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "battle/vehicles/special/fort.h"
#include "battle/vehicles/special/kamikadze.h"
#include "contracts/teams/service_interfaces.h"
#include "engine/async/task_utils.h"
#include "engine/core/log.h"
#include "teams/team_manager.h"

namespace quillmoor::teams {

using vehicles::AiVehicleException;
using vehicles::VehicleController;

// The handles do not keep the list current: a vehicle that is gone yields null and is left out,
// but one that died and still exists stays in.
std::vector<VehicleController*> AiManager::AiVehicle::Opponents() const {
  std::vector<VehicleController*> opponents;
  if (OpponentVehicles)
    for (const auto& handle : *OpponentVehicles)
      if (VehicleController* opponent = handle.Get()) opponents.push_back(opponent);
  return opponents;
}

void AiManager::AiVehicle::Act(engine::CancellationToken token) {
  // The flag is raised before the behaviour starts, so that a completion arriving at once is not
  // overwritten. The completion callback holds its own copies of the handle and the flag and never
  // touches this AiVehicle, which a rebuild may have destroyed by then.
  engine::Task<> task;
  *Running = true;
  try {
    task = AiBehaviour->Act(Opponents(), std::move(token));
  } catch (...) {
    // A throw while the act is being started becomes a failed task, so it takes the same path as a
    // failure later on.
    task = engine::Task<>::FromException(std::current_exception());
  }
  // A failure is logged with its cause and ends the vehicle's action, so the turn goes on.
  task.OnCompleted([task, vehicle = OwnVehicle, running = Running] {
    *running = false;
    const std::exception_ptr error = task.Exception();
    // Success and cancellation both stop here: FinishAction below is called for failures alone.
    if (!error || task.IsCanceled()) return;
    engine::LogExceptionPtr(error, "AI act of " + (vehicle.Get() ? vehicle.Get()->VehicleId() : std::string("?")));
    if (VehicleController* own = vehicle.Get()) {
      // A select that failed mid-act left nothing selected: without a weapon the vehicle's next
      // turn could not start at all.
      if (auto* inventory = own->WeaponsInventory()) {
        // Guarded separately, so that a failed selection still lets FinishAction run.
        try {
          inventory->EnsureSelection();
        } catch (...) {
          engine::LogCurrentException("AI act of " + own->VehicleId() + ": selecting a weapon again");
        }
      }
      own->FinishAction();
    }
  });
}

AiManager::AiManager(vehicles::AiConfigsContainers defaultContainers,
                     std::map<settings::GameMode, vehicles::AiConfigsContainers> overrideContainers)
    : default_containers_(std::move(defaultContainers)), override_containers_(std::move(overrideContainers)) {}

AiManager::~AiManager() { Deinitialize(); }

void AiManager::Initialize(AiManagerParts parts) {
  if (initialized_) Deinitialize();
  parts_ = std::move(parts);
  token_source_ = std::make_unique<engine::CancellationTokenSource>();
  gizmos_.Initialize();
  // Set before subscribing and building, because UpdateAiVehicles can throw: Deinitialize does
  // nothing without this flag and could not remove the subscriptions.
  initialized_ = true;
  if (level::ILevelFlowEvents* events = parts_.levelFlowEvents) {
    spawned_token_ = events->SubscribeOnVehiclesSpawned([this](const level::VehicleEntities&) { UpdateAiVehicles(); });
    acting_changed_token_ =
        events->SubscribeOnActingEntityChanged([this](settings::TeamType, vehicles::VehicleEntity* entity) {
          // A change to another vehicle leaves the token alone; just the change to no entity
          // cancels. last_acting_ stays set here and is released when the player action completes.
          if (entity == nullptr) ResetTokenSource();
        });
    action_completed_token_ = events->SubscribeOnPlayerActionCompleted([this] {
      ResetTokenSource();
      last_acting_ = nullptr;
    });
  }
  UpdateAiVehicles();
  last_acting_ = nullptr;
}

// A cancelled source cannot serve the next act, so a fresh one replaces it each time.
void AiManager::ResetTokenSource() {
  if (token_source_) {
    if (!token_source_->IsDisposed()) token_source_->Cancel();
    token_source_->Dispose();
  }
  token_source_ = std::make_unique<engine::CancellationTokenSource>();
}

// The reference is good until the next rebuild or Deinitialize; a side without an entry gets the
// shared empty list.
const std::vector<AiManager::AiVehicle>& AiManager::TeamAiVehicles(settings::TeamType team) const {
  static const std::vector<AiVehicle> none;
  auto it = team_ai_vehicles_.find(team);
  return it == team_ai_vehicles_.end() ? none : it->second;
}

void AiManager::UpdateAiVehicles() {
  if (parts_.teamManager == nullptr) return;
  for (const auto& [type, team] : parts_.teamManager->Teams()) {
    if (auto it = team_ai_vehicles_.find(type); it != team_ai_vehicles_.end()) {
      for (auto& vehicle : it->second)
        if (vehicle.AiBehaviour) vehicle.AiBehaviour->Deinitialize();
      // Must come before the erase, which would leave last_acting_ pointing at a destroyed
      // element.
      if (last_acting_ != nullptr)
        for (const auto& vehicle : it->second)
          if (&vehicle == last_acting_) last_acting_ = nullptr;
      team_ai_vehicles_.erase(it);
    }
    auto opponents = std::make_shared<std::vector<engine::Handle<VehicleController>>>();
    // Needs the opposing side to be present in Teams() as well.
    const Team& other = *parts_.teamManager->Teams().at(TeamManager::GetOpponentTeamForTeam(type));
    for (const auto& entity : other.VehicleEntities())
      if (VehicleController* controller = entity ? entity->Controller() : nullptr; controller && !controller->IsDead())
        opponents->push_back(std::dynamic_pointer_cast<VehicleController>(controller->shared_from_this()));
    // An override replaces the defaults entirely for its game mode; the two are not merged.
    const auto& containers = [&]() -> const vehicles::AiConfigsContainers& {
      auto found = override_containers_.find(parts_.gameMode);
      return found != override_containers_.end() ? found->second : default_containers_;
    }();
    std::shared_ptr<const vehicles::AiConfigsContainer> container;
    std::vector<AiVehicle> created;
    for (const auto& entity : team->VehicleEntities()) {
      VehicleController* controller = entity ? entity->Controller() : nullptr;
      if (controller == nullptr || controller->IsDead()) continue;
      // The actor decides who drives: a living vehicle with any other kind of actor gets no entry.
      auto* actor = dynamic_cast<vehicles::AiActor*>(&entity->Actor());
      if (actor == nullptr) continue;
      // One draw per side, and only for a side with a computer-driven vehicle.
      if (!container) container = containers.GetRandomContainer();
      if (!container) throw vehicles::AiConfigException(actor->AiDifficulty());
      AiVehicle vehicle;
      vehicle.OwnVehicle = std::dynamic_pointer_cast<VehicleController>(controller->shared_from_this());
      vehicle.AiBehaviour = CreateBehaviour(*entity, *container, actor->AiDifficulty());
      vehicle.OpponentVehicles = opponents;
      created.push_back(std::move(vehicle));
    }
    // Stored once complete, so the vector no longer grows and last_acting_ may point at its
    // elements. If building throws midway, this side is left without an entry.
    team_ai_vehicles_[type] = std::move(created);
  }
}

// Picks the three configs for the difficulty, all of them required, then tries the vehicle kinds
// in order: kamikadze, fort, tank, and finally a custom source.
std::shared_ptr<vehicles::IAiBehaviour> AiManager::CreateBehaviour(vehicles::VehicleEntity& entity,
                                                                   const vehicles::AiConfigsContainer& container,
                                                                   int difficulty) {
  const auto* ai = vehicles::GetConfigForDifficulty(container.aiConfigs, difficulty);
  const auto* move = vehicles::GetConfigForDifficulty(container.aiMoveConfigs, difficulty);
  const auto* aim = vehicles::GetConfigForDifficulty(container.aiAimConfigs, difficulty);
  if (ai == nullptr || move == nullptr || aim == nullptr) throw vehicles::AiConfigException(difficulty);
  vehicles::AiBehaviourParameters parameters;
  // The behaviour gets its own copies, so it does not depend on how long the container lives.
  parameters.aiConfig = std::make_shared<const vehicles::AiConfig>(*ai);
  parameters.moveConfigs = std::make_shared<const vehicles::AiMoveConfig>(*move);
  parameters.aimConfigs = std::make_shared<const vehicles::AiAimConfig>(*aim);
  parameters.LevelFlowEvents = parts_.levelFlowEvents;
  VehicleController* controller = entity.Controller();
  parameters.OwnVehicle = std::dynamic_pointer_cast<VehicleController>(controller->shared_from_this());
  parameters.TerrainSpline = parts_.terrainSpline;
  parameters.MotionBounds = parts_.motionBounds;
  parameters.WeaponsManager = parts_.weaponsManager;
  parameters.AffectManager = parts_.affectManager;
  parameters.MapItems = parts_.mapItems;
  // Points into this manager, which must therefore outlive the use of the behaviour's drawer.
  parameters.GizmosDrawer = &gizmos_;
  parameters.WindPowerCalculator = parts_.windPowerCalculator;
  parameters.AimSolver = parts_.aimSolver;
  // The special kinds by their controllers, while their configs come without a behaviour.
  if (dynamic_cast<vehicles::KamikadzeController*>(controller) != nullptr)
    return std::make_shared<vehicles::KamikadzeAiBehaviour>(std::move(parameters));
  if (dynamic_cast<vehicles::FortController*>(controller) != nullptr)
    return std::make_shared<vehicles::FortAiBehaviour>(std::move(parameters));
  if (dynamic_cast<vehicles::TankEntity*>(&entity) != nullptr)
    return std::make_shared<vehicles::TankAiBehaviour>(std::move(parameters));
  std::shared_ptr<vehicles::IAiBehaviour> behaviour;
  // With a service and creation data present, the service's answer is final: if it returns null,
  // the vehicle's own config is not tried and the throw below follows.
  if (parts_.customVehicles != nullptr && entity.CreationData()) {
    behaviour = parts_.customVehicles->GetAiBehaviour(entity.CreationData()->Id, parameters);
  } else if (controller->Data() && controller->Data()->Config()) {
    behaviour = controller->Data()->Config()->GetAiBehaviour(parameters);
  }
  if (!behaviour) throw std::runtime_error("Unknown vehicle type");
  return behaviour;
}

void AiManager::Act(VehicleController& actingVehicle) {
  // Repeated calls for the same vehicle are ignored until last_acting_ is cleared, even if its act
  // has already ended.
  if (last_acting_ != nullptr && last_acting_->OwnVehicle.Get() == &actingVehicle) return;
  const AiVehicle* found = nullptr;
  for (const auto& [type, vehicles] : team_ai_vehicles_) {
    for (const auto& vehicle : vehicles)
      if (vehicle.OwnVehicle.Get() == &actingVehicle) {
        found = &vehicle;
        break;
      }
    if (found != nullptr) break;
  }
  if (found == nullptr) throw AiVehicleException("AiVehicle is missing from AiManager list");
  // Checked before last_acting_ is set, so a refused vehicle is not taken for one that has acted
  // and can be tried again.
  if (!found->AiBehaviour->IsActAvailable()) throw AiVehicleException("Ai vehicle can not act");
  if (!token_source_) token_source_ = std::make_unique<engine::CancellationTokenSource>();
  // Set before the start, so a nested call for the same vehicle during its act returns early.
  last_acting_ = found;
  // The element lives in this manager's non-const map, which makes casting away the const valid.
  const_cast<AiVehicle*>(found)->Act(token_source_->GetToken());
}

void AiManager::Deinitialize() {
  if (!initialized_) return;
  // Cleared first, so a second call returns at once.
  initialized_ = false;
  if (level::ILevelFlowEvents* events = parts_.levelFlowEvents) {
    events->UnsubscribeOnVehiclesSpawned(spawned_token_);
    events->UnsubscribeOnActingEntityChanged(acting_changed_token_);
    events->UnsubscribeOnPlayerActionCompleted(action_completed_token_);
  }
  // Cancelled first: a running act ends at its next check while its behaviour still stands.
  if (token_source_) {
    if (!token_source_->IsDisposed()) token_source_->Cancel();
    token_source_->Dispose();
  }
  token_source_.reset();
  for (auto& [type, vehicles] : team_ai_vehicles_)
    for (auto& vehicle : vehicles)
      if (vehicle.AiBehaviour) vehicle.AiBehaviour->Deinitialize();
  team_ai_vehicles_.clear();
  last_acting_ = nullptr;
  // Dropped after unsubscribing, which still needs the event hub from these parts.
  parts_ = {};
  gizmos_.Deinitialize();
}

}  // namespace quillmoor::teams
