#pragma once
// The battle flow hub, one per battle, made by the level before anything else of the battle.
// Senders get ILevelFlowEvents, listeners IReadOnlyLevelFlowEvents; the level manager holds only
// IBaseLevelEvents (the battle's end). Each sending operation raises its one event synchronously,
// in subscription order, on the list as it was when the raise began: a listener that removes itself
// is still called in that raise, one added during it only from the next. A throwing listener ends
// the raise and the exception reaches the sender. The hub never filters or remembers an event:
// FinishLevel twice reaches every listener twice (the level manager keeps only the first).
//
// Who sends what:
//   StartLevel               the random-insanity "start_level" state (other modes never send it)
//   SpawnVehicles            TeamManager, for the battle's vehicles and each later wave
//   StartTurn                "pre_turn" with the acting vehicle
//   StartPlayerAction        "player_action" on entry, with the acting team and its vehicle
//   SendActingEntityChanged  a team each time it assigns its acting vehicle (also the same again)
//   CompletePlayerAction     "player_action" on exit
//   StartShot                every shooter when a shot begins; the weapons manager creates the
//                            shot's first weapon on it
//   CompleteShot             the weapons manager once no weapon of the shot is left to wait for
//   StartPostTurn            "post_turn" with the acting vehicle
//   SwitchPlayerState        "switch_player" after the acting team switched
//   FinishLevel              "final" with the team manager's result; the developer tools too
// Subscribe returns the token for the matching Unsubscribe; subscribing the same callback twice
// adds two entries, and removing one token leaves the other.

#include <functional>
#include <memory>
#include <vector>

#include "contracts/settings/enums.h"
#include "foundation/flow/event_hub.h"

namespace quillmoor::vehicles {
class VehicleEntity;
}
namespace quillmoor::weapons {
class IShotData;
}
namespace quillmoor::teams {
class Team;
}

namespace quillmoor::level {

using settings::LevelResultType;
using settings::TeamType;
using VehicleEntities = std::vector<std::shared_ptr<vehicles::VehicleEntity>>;
using ShotDataPtr = std::shared_ptr<weapons::IShotData>;

#define QM_BASE_LEVEL_EVENTS(X) X(LevelFinished, LevelResultType)

#define QM_LEVEL_FLOW_EVENTS(X)                              \
  X(LevelStarted)                                            \
  X(VehiclesSpawned, const VehicleEntities&)                 \
  X(TurnStarted, vehicles::VehicleEntity&)                   \
  X(PostTurnStarted, vehicles::VehicleEntity&)               \
  X(PlayerActionStarted, teams::Team&, vehicles::VehicleEntity&) \
  X(ActingEntityChanged, TeamType, vehicles::VehicleEntity*) \
  X(PlayerActionCompleted)                                   \
  X(ShotStarted, const ShotDataPtr&)                         \
  X(ShootCompleted)                                          \
  X(SwitchPlayerState)

// What the level manager sees of a battle: its end.
class IBaseLevelEvents {
 public:
  virtual ~IBaseLevelEvents() = default;
  QM_HUB_DECLARE_SUBSCRIPTIONS(QM_BASE_LEVEL_EVENTS)
  virtual void FinishLevel(LevelResultType result) = 0;
};

class IReadOnlyLevelFlowEvents : public IBaseLevelEvents {
 public:
  QM_HUB_DECLARE_SUBSCRIPTIONS(QM_LEVEL_FLOW_EVENTS)
};

class ILevelFlowEvents : public IReadOnlyLevelFlowEvents {
 public:
  virtual void StartLevel() = 0;
  virtual void SpawnVehicles(const VehicleEntities& vehicleEntities) = 0;
  virtual void StartTurn(vehicles::VehicleEntity& vehicleEntity) = 0;
  virtual void StartPostTurn(vehicles::VehicleEntity& vehicleEntity) = 0;
  virtual void StartPlayerAction(teams::Team& team, vehicles::VehicleEntity& vehicleEntity) = 0;
  virtual void SendActingEntityChanged(TeamType team, vehicles::VehicleEntity* vehicleEntity) = 0;
  virtual void CompletePlayerAction() = 0;
  virtual void StartShot(const ShotDataPtr& shotData) = 0;
  virtual void CompleteShot() = 0;
  virtual void SwitchPlayerState() = 0;
};

class LevelFlowEvents final : public ILevelFlowEvents {
 public:
  LevelFlowEvents() = default;
  LevelFlowEvents(const LevelFlowEvents&) = delete;
  LevelFlowEvents& operator=(const LevelFlowEvents&) = delete;

  QM_HUB_DEFINE_SUBSCRIPTIONS(QM_BASE_LEVEL_EVENTS)
  QM_HUB_DEFINE_SUBSCRIPTIONS(QM_LEVEL_FLOW_EVENTS)

  void FinishLevel(LevelResultType result) override { on_LevelFinished_.Raise(result); }
  void StartLevel() override { on_LevelStarted_.Raise(); }
  void SpawnVehicles(const VehicleEntities& vehicleEntities) override { on_VehiclesSpawned_.Raise(vehicleEntities); }
  void StartTurn(vehicles::VehicleEntity& vehicleEntity) override { on_TurnStarted_.Raise(vehicleEntity); }
  void StartPostTurn(vehicles::VehicleEntity& vehicleEntity) override { on_PostTurnStarted_.Raise(vehicleEntity); }
  void StartPlayerAction(teams::Team& team, vehicles::VehicleEntity& vehicleEntity) override {
    on_PlayerActionStarted_.Raise(team, vehicleEntity);
  }
  void SendActingEntityChanged(TeamType team, vehicles::VehicleEntity* vehicleEntity) override {
    on_ActingEntityChanged_.Raise(team, vehicleEntity);
  }
  void CompletePlayerAction() override { on_PlayerActionCompleted_.Raise(); }
  void StartShot(const ShotDataPtr& shotData) override { on_ShotStarted_.Raise(shotData); }
  void CompleteShot() override { on_ShootCompleted_.Raise(); }
  void SwitchPlayerState() override { on_SwitchPlayerState_.Raise(); }

 private:
  QM_HUB_DEFINE_LISTS(QM_BASE_LEVEL_EVENTS)
  QM_HUB_DEFINE_LISTS(QM_LEVEL_FLOW_EVENTS)
};

}  // namespace quillmoor::level

#undef QM_BASE_LEVEL_EVENTS
#undef QM_LEVEL_FLOW_EVENTS
