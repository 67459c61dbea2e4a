#pragma once
// The battle flow hub, one per battle. Senders get ILevelFlowEvents, listeners
// IReadOnlyLevelFlowEvents; events are raised synchronously in subscription order and a listener
// may (un)subscribe while being called. Subscribe returns the token for the matching Unsubscribe.

#include <functional>
#include <memory>
#include <vector>

#include "foundation/flow/callback_list.h"
#include "settings/conventions/enums.h"

namespace quillmoor::teams {
class VehicleEntity;
}
namespace quillmoor::weapons {
class IShotData;
}

namespace quillmoor::level {

using settings::TeamType;
using VehicleEntities = std::vector<std::shared_ptr<teams::VehicleEntity>>;
using ShotDataPtr = std::shared_ptr<weapons::IShotData>;

#define QM_LEVEL_FLOW_EVENTS(X)                           \
  X(VehiclesSpawned, const VehicleEntities&)              \
  X(TurnStarted, teams::VehicleEntity&)                   \
  X(PostTurnStarted, teams::VehicleEntity&)               \
  X(ActingEntityChanged, TeamType, teams::VehicleEntity*) \
  X(PlayerActionCompleted)                                \
  X(ShotStarted, const ShotDataPtr&)                      \
  X(ShotCompleted)                                        \
  X(ShootCompleted)

class IReadOnlyLevelFlowEvents {
 public:
  virtual ~IReadOnlyLevelFlowEvents() = default;
#define QM_DECLARE_SUBSCRIBE(name, ...)                                         \
  virtual int SubscribeOn##name(std::function<void(__VA_ARGS__)> callback) = 0; \
  virtual void UnsubscribeOn##name(int token) = 0;
  QM_LEVEL_FLOW_EVENTS(QM_DECLARE_SUBSCRIBE)
#undef QM_DECLARE_SUBSCRIBE
};

class ILevelFlowEvents : public IReadOnlyLevelFlowEvents {
 public:
  virtual void RaiseVehiclesSpawned(const VehicleEntities& entities) = 0;
  virtual void StartTurn(teams::VehicleEntity& entity) = 0;
  virtual void StartPostTurn(teams::VehicleEntity& entity) = 0;
  virtual void ChangeActingEntity(TeamType team, teams::VehicleEntity* entity) = 0;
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

#define QM_DEFINE_SUBSCRIBE(name, ...)                                              \
  int SubscribeOn##name(std::function<void(__VA_ARGS__)> callback) override {       \
    return on_##name##_.Subscribe(std::move(callback));                             \
  }                                                                                 \
  void UnsubscribeOn##name(int token) override { on_##name##_.Unsubscribe(token); } \
  std::size_t On##name##Count() const { return on_##name##_.Count(); }
  QM_LEVEL_FLOW_EVENTS(QM_DEFINE_SUBSCRIBE)
#undef QM_DEFINE_SUBSCRIBE

  void RaiseVehiclesSpawned(const VehicleEntities& entities) override { on_VehiclesSpawned_.Raise(entities); }
  void StartTurn(teams::VehicleEntity& entity) override { on_TurnStarted_.Raise(entity); }
  void StartPostTurn(teams::VehicleEntity& entity) override { on_PostTurnStarted_.Raise(entity); }
  void ChangeActingEntity(TeamType team, teams::VehicleEntity* entity) override {
    on_ActingEntityChanged_.Raise(team, entity);
  }
  void CompletePlayerAction() override { on_PlayerActionCompleted_.Raise(); }
  void StartShot(const ShotDataPtr& shotData) override { on_ShotStarted_.Raise(shotData); }
  void CompleteShot() override { on_ShotCompleted_.Raise(); }
  void CompleteShoot() override { on_ShootCompleted_.Raise(); }

 private:
#define QM_DEFINE_LIST(name, ...) foundation::CallbackList<__VA_ARGS__> on_##name##_;
  QM_LEVEL_FLOW_EVENTS(QM_DEFINE_LIST)
#undef QM_DEFINE_LIST
};

}  // namespace quillmoor::level

#undef QM_LEVEL_FLOW_EVENTS
