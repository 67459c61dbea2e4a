#pragma once
// The battle flow hub, one per battle. Senders get ILevelFlowEvents, listeners
// IReadOnlyLevelFlowEvents; events are raised synchronously in subscription order and a listener
// may (un)subscribe while being called. Subscribe returns the token for the matching Unsubscribe.

#include <functional>
#include <memory>
#include <vector>

#include "foundation/flow/event_hub.h"
#include "contracts/settings/enums.h"

namespace quillmoor::vehicles {
class VehicleEntity;
}
namespace quillmoor::weapons {
class IShotData;
}

namespace quillmoor::level {

using settings::TeamType;
using VehicleEntities = std::vector<std::shared_ptr<vehicles::VehicleEntity>>;
using ShotDataPtr = std::shared_ptr<weapons::IShotData>;

#define QM_LEVEL_FLOW_EVENTS(X)                           \
  X(VehiclesSpawned, const VehicleEntities&)              \
  X(TurnStarted, vehicles::VehicleEntity&)                   \
  X(PostTurnStarted, vehicles::VehicleEntity&)               \
  X(ActingEntityChanged, TeamType, vehicles::VehicleEntity*) \
  X(PlayerActionCompleted)                                \
  X(ShotStarted, const ShotDataPtr&)                      \
  X(ShotCompleted)                                        \
  X(ShootCompleted)

class IReadOnlyLevelFlowEvents {
 public:
  virtual ~IReadOnlyLevelFlowEvents() = default;
  QM_HUB_DECLARE_SUBSCRIPTIONS(QM_LEVEL_FLOW_EVENTS)
};

class ILevelFlowEvents : public IReadOnlyLevelFlowEvents {
 public:
  virtual void RaiseVehiclesSpawned(const VehicleEntities& entities) = 0;
  virtual void StartTurn(vehicles::VehicleEntity& entity) = 0;
  virtual void StartPostTurn(vehicles::VehicleEntity& entity) = 0;
  virtual void ChangeActingEntity(TeamType team, vehicles::VehicleEntity* entity) = 0;
  virtual void CompletePlayerAction() = 0;
  // Whoever fires raises it; the weapons manager creates the shot's first weapon on it.
  virtual void StartShot(const ShotDataPtr& shotData) = 0;
  // Tells the turn flow that the shot is over.
  virtual void CompleteShot() = 0;
  // Every shot of the turn has completed.
  virtual void CompleteShoot() = 0;
};

class LevelFlowEvents final : public ILevelFlowEvents {
 public:
  LevelFlowEvents() = default;
  LevelFlowEvents(const LevelFlowEvents&) = delete;
  LevelFlowEvents& operator=(const LevelFlowEvents&) = delete;

  QM_HUB_DEFINE_SUBSCRIPTIONS(QM_LEVEL_FLOW_EVENTS)

  void RaiseVehiclesSpawned(const VehicleEntities& entities) override { on_VehiclesSpawned_.Raise(entities); }
  void StartTurn(vehicles::VehicleEntity& entity) override { on_TurnStarted_.Raise(entity); }
  void StartPostTurn(vehicles::VehicleEntity& entity) override { on_PostTurnStarted_.Raise(entity); }
  void ChangeActingEntity(TeamType team, vehicles::VehicleEntity* entity) override {
    on_ActingEntityChanged_.Raise(team, entity);
  }
  void CompletePlayerAction() override { on_PlayerActionCompleted_.Raise(); }
  void StartShot(const ShotDataPtr& shotData) override { on_ShotStarted_.Raise(shotData); }
  void CompleteShot() override { on_ShotCompleted_.Raise(); }
  void CompleteShoot() override { on_ShootCompleted_.Raise(); }

 private:
  QM_HUB_DEFINE_LISTS(QM_LEVEL_FLOW_EVENTS)
};

}  // namespace quillmoor::level

#undef QM_LEVEL_FLOW_EVENTS
