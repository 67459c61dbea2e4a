#pragma once
// One side of a battle during one wave: the vehicles of its current wave with their loaders, its
// acting vehicle (the middle alive one), its hit-point totals and its deaths. Only the acting
// vehicle acts; every other alive vehicle follows it along the ground at the placer's spacing,
// copies its aim, weapon choice and weapon refresh, and is asked to fire when it fires. The
// remaining fuel passes to the new acting vehicle. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/vehicles/data/vehicle_enums.h"
#include "engine/core/object.h"
#include "foundation/flow/callback_list.h"
#include "teams/matchmaking/matchmaking_data.h"
#include "teams/placement/team_placer.h"
#include "teams/placement/vehicle_creator.h"

namespace quillmoor::vehicles {
class BaseWeaponsInventory;
class VehicleController;
class VehicleEntity;
}  // namespace quillmoor::vehicles
namespace quillmoor::weapons {
class IExternalAffectEvents;
class DamageData;
}  // namespace quillmoor::weapons
namespace quillmoor::level {
class ILevelFlowEvents;
}

namespace quillmoor::teams {

using vehicles::VehicleEntity;
using VehicleEntityList = std::vector<std::shared_ptr<VehicleEntity>>;

// How the battle screen reads a side's health bar.
class IHealthInfo {
 public:
  virtual ~IHealthInfo() = default;
  virtual int MaxHealthPoints() const = 0;
  virtual int HealthPoints() const = 0;
  virtual VehicleEntity* ActingVehicleEntity() const = 0;
};

// How the battle screen reads a side's commander panel.
class ICommanderInfo {
 public:
  virtual ~ICommanderInfo() = default;
  virtual const std::string& Alias() const = 0;
  virtual int AliveVehiclesCount() const = 0;
  // Whole percent of the wave still alive; 0 for a side without vehicles.
  virtual int AliveVehiclesCountPercent() const = 0;
  virtual VehicleEntity* ActingVehicleEntity() const = 0;
  virtual bool ContainsController(const vehicles::VehicleController& vehicle) const = 0;
};

class Team final : public IHealthInfo, public ICommanderInfo {
 public:
  // Hubs borrowed, either may be null; subscribes to the flow's player-action start.
  Team(weapons::IExternalAffectEvents* affectEvents, level::ILevelFlowEvents* levelFlowEvents,
       std::shared_ptr<TeamPlacer> placer, std::string alias, settings::TeamType type = settings::TeamType::None);
  ~Team() override;
  Team(const Team&) = delete;
  Team& operator=(const Team&) = delete;

  // Events.
  foundation::CallbackList<> OnHealthChanged;
  foundation::CallbackList<> OnShotRequested;
  foundation::CallbackList<Team&> OnWaveSwitched;
  foundation::CallbackList<const weapons::DamageData&> OnVehicleDamaged;

  settings::TeamType Type() const noexcept { return type_; }

  // Only on a team without vehicles: counts and watches the wave's vehicles.
  void AddVehiclesData(std::vector<VehicleEntityLoaderPair> pairs);
  // A vehicle made elsewhere, without a loader.
  void AddVehicleEntity(std::shared_ptr<VehicleEntity> entity);
  // Loads every vehicle's weapons, initializes it, applies its bonuses; then picks the acting one.
  void InitializeVehicles();
  // The middle alive vehicle acts (none when none is alive).
  void RefreshActingTank();

  VehicleEntity* ActingVehicleEntity() const override { return acting_vehicle_entity_; }
  // Moves the acting subscriptions and the remaining fuel to `entity`, refreshes every entity's
  // state (acting, following) and reports the acting entity on the flow hub. Throws
  // TeamManagerException for an entity of another side.
  void SetActingVehicleEntity(VehicleEntity* entity);

  // Kills, in order, every vehicle ready to die; then picks the acting vehicle again.
  void TryKillVehicles();
  void PrepareNextWave();
  void SendWaveSwitched() { OnWaveSwitched.Raise(*this); }
  // The teammates take over the acting vehicle's aim.
  void SyncTeammates();
  // Unhooks, deinitializes and releases the wave's vehicles and forgets them.
  void DeinitializeVehicles();
  // Stops listening to the flow and lets go of everything.
  void Deinitialize();

  // Mirroring: each throws TeamManagerException when the vehicle is not the acting one.
  void UpdateAim(vehicles::VehicleController& target);
  void RequestShot(vehicles::VehicleController& target);
  // The acting vehicle ended its action without a shot (a kamikaze unit's drive, a failed act):
  // its living teammates end theirs, so the turn waits for nobody.
  void FinishAction(vehicles::VehicleController& target);
  void UpdateWeapon(vehicles::BaseWeaponsInventory& targetInventory);
  void RefreshWeapons(vehicles::BaseWeaponsInventory& targetInventory);

  // Where the side's kills leave the affects (borrowed, may be null).
  void SetAffectEvents(weapons::IExternalAffectEvents* affectEvents) noexcept { affect_events_ = affectEvents; }

  int TotalKilledVehiclesCount() const noexcept { return total_killed_; }
  int AliveVehiclesCount() const override { return alive_tanks_; }
  int AliveVehiclesCountPercent() const override;
  bool IsReadyToDie() const noexcept { return health_points_ < 1; }
  bool IsTeamDead() const noexcept { return alive_tanks_ == 0; }
  int MaxHealthPoints() const override { return max_health_points_; }
  int HealthPoints() const override { return health_points_; }
  const std::string& Alias() const override { return alias_; }
  TeamPlacer* GetTeamPlacer() const noexcept { return placer_.get(); }
  const VehicleEntityList& VehicleEntities() const noexcept { return vehicle_entities_; }
  const std::vector<VehicleEntityLoaderPair>& VehicleEntityLoaderPairs() const noexcept { return pairs_; }
  std::vector<vehicles::VehicleController*> UncompletedDeathVehicles() const;
  bool HasNewDeath() const;
  bool ContainsController(const vehicles::VehicleController& vehicle) const override;

 private:
  struct Watch {
    engine::Handle<vehicles::VehicleController> controller;
    std::optional<int> killed, deathCompleted, damaged;
  };
  struct ActingHooks {
    engine::Handle<vehicles::VehicleController> controller;
    engine::Handle<vehicles::BaseWeaponsInventory> inventory;
    int shotReady = 0, aimMoved = 0, moveFinished = 0, weaponSelected = 0, refreshed = 0, actionFinished = 0;
  };

  void Subscribe(const std::shared_ptr<VehicleEntity>& entity);
  void Unwatch(Watch& watch);
  void SubscribeOnEntity(VehicleEntity& entity);
  void UnsubscribeFromEntity();
  void RefreshEntitiesStates();
  void OnKilled(vehicles::VehicleController& controller);
  void OnDeathCompleted(vehicles::VehicleController& controller);
  void OnDamaged(const weapons::DamageData& damage);
  void RequireActing(const vehicles::VehicleController& target) const;

  weapons::IExternalAffectEvents* affect_events_;
  level::ILevelFlowEvents* level_flow_events_;
  std::shared_ptr<TeamPlacer> placer_;
  std::string alias_;
  settings::TeamType type_;
  std::optional<int> player_action_token_;
  std::vector<VehicleEntityLoaderPair> pairs_;
  VehicleEntityList vehicle_entities_;
  std::map<const vehicles::VehicleController*, Watch> watches_;
  std::vector<engine::Handle<vehicles::VehicleController>> uncompleted_death_vehicles_;
  VehicleEntity* acting_vehicle_entity_ = nullptr;
  std::optional<ActingHooks> acting_hooks_;
  int total_killed_ = 0;
  int alive_tanks_ = 0;
  int max_health_points_ = 0;
  int health_points_ = 0;
};

struct TeamExtensions {
  // The controllers of the side's alive vehicles, in team order.
  static std::vector<vehicles::VehicleController*> GetAliveTeamVehicles(const Team& team);
  static VehicleEntityList GetAliveTeamEntities(const Team& team);
  // The alive vehicle with the smallest ground distance (the earlier on a tie); null when none is
  // alive.
  static vehicles::VehicleController* GetLeftmostAliveVehicle(const Team& team);
};

// The current wave index of each side, over the line-up.
class WavesException : public std::runtime_error {
 public:
  explicit WavesException(const std::string& message) : std::runtime_error(message) {}
};

class WavesController {
 public:
  WavesController(std::shared_ptr<MatchmakingData> matchmakingData, int startWavesIndex);

  int GetCurrentWaveIndex(settings::TeamType team) const { return current_.at(team); }
  int LeftTeamWaveIndex() const { return current_.at(settings::TeamType::Left); }
  int RightTeamWaveIndex() const { return current_.at(settings::TeamType::Right); }
  const std::map<settings::TeamType, int>& CurrentWaveIndices() const noexcept { return current_; }
  // Throw WavesException "Can not get wave data for {0} by wave index {1}".
  MatchmakingWaveDataPtr GetCurrentWaveData(settings::TeamType team) const;
  MatchmakingWaveDataPtr GetNextWaveData(settings::TeamType team) const;
  MatchmakingWaveDataPtr GetWaveData(settings::TeamType team, int waveIndex) const;
  bool HasNextWaveData(settings::TeamType team) const;
  // Throws WavesException "Wave data not found: {0}-{1}" and keeps the old index.
  void SetCurrentWaveIndex(settings::TeamType team, int waveIndex);

 private:
  std::shared_ptr<MatchmakingData> data_;
  std::map<settings::TeamType, int> current_;
};

}  // namespace quillmoor::teams
