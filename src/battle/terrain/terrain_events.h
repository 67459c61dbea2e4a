#pragma once
// The battle's hub for what happens to the ground. Senders get ITerrainEvents, listeners
// IReadOnlyTerrainEvents. Each sender calls its event's subscribers synchronously in subscription
// order; a subscriber that (un)subscribes during a call does not disturb that call. Subscribe
// returns a token for the matching Unsubscribe; subscribing twice registers twice.
//
// The TerrainRefreshData of OnTerrainRefreshed is borrowed: a listener that keeps it beyond the
// call takes TerrainRefreshDataPool::IncreaseReferenceCount and holds the returned handle.

#include <functional>

#include "battle/terrain/terrain_event_payloads.h"
#include "engine/core/math.h"
#include "foundation/flow/event_hub.h"

namespace quillmoor::terrain {

#define QM_TERRAIN_EVENTS(X)                                                  \
  X(ExplosionCreated, Explosion&)                                             \
  X(ExplosionExcluded, Explosion&)                                            \
  X(TerrainRefreshed, TerrainRefreshData&)                                    \
  X(ObjectMoved, const engine::Vector3&, float, const TerrainSmoothSettings&) \
  X(ObjectLanded, const engine::Vector3&, const TerrainSmoothSettings&)       \
  X(DecalCreated, const DecalData&)                                           \
  X(LineDecalStarted, const LineDecalStartData&)                              \
  X(LineDecalEnded, const LineDecalEndData&)                                  \
  X(DebrisSpawnRequested, const DebrisSpawnData&)

class IReadOnlyTerrainEvents {
 public:
  virtual ~IReadOnlyTerrainEvents() = default;
  QM_HUB_DECLARE_SUBSCRIPTIONS(QM_TERRAIN_EVENTS)
};

class ITerrainEvents : public IReadOnlyTerrainEvents {
 public:
  virtual void CreateExplosion(Explosion& explosion) = 0;
  virtual void ExcludeExplosion(Explosion& explosion) = 0;
  virtual void CompleteTerrainRefresh(TerrainRefreshData& refreshData) = 0;
  virtual void ProcessObjectMovement(const engine::Vector3& position, float deltaTime,
                                     const TerrainSmoothSettings& smoothSettings) = 0;
  virtual void ProcessObjectLanding(const engine::Vector3& position, const TerrainSmoothSettings& smoothSettings) = 0;
  virtual void CreateDecal(const DecalData& decalData) = 0;
  virtual void StartLineDecal(const LineDecalStartData& decalData) = 0;
  virtual void EndLineDecal(const LineDecalEndData& decalData) = 0;
  virtual void RequestDebrisSpawn(const DebrisSpawnData& debrisSpawnData) = 0;
};

class TerrainEvents final : public ITerrainEvents {
 public:
  TerrainEvents() = default;
  TerrainEvents(const TerrainEvents&) = delete;
  TerrainEvents& operator=(const TerrainEvents&) = delete;

  QM_HUB_DEFINE_SUBSCRIPTIONS(QM_TERRAIN_EVENTS)

  void CreateExplosion(Explosion& explosion) override { on_ExplosionCreated_.Raise(explosion); }
  void ExcludeExplosion(Explosion& explosion) override { on_ExplosionExcluded_.Raise(explosion); }
  void CompleteTerrainRefresh(TerrainRefreshData& refreshData) override { on_TerrainRefreshed_.Raise(refreshData); }
  void ProcessObjectMovement(const engine::Vector3& position, float deltaTime,
                             const TerrainSmoothSettings& smoothSettings) override {
    on_ObjectMoved_.Raise(position, deltaTime, smoothSettings);
  }
  void ProcessObjectLanding(const engine::Vector3& position, const TerrainSmoothSettings& smoothSettings) override {
    on_ObjectLanded_.Raise(position, smoothSettings);
  }
  void CreateDecal(const DecalData& decalData) override { on_DecalCreated_.Raise(decalData); }
  void StartLineDecal(const LineDecalStartData& decalData) override { on_LineDecalStarted_.Raise(decalData); }
  void EndLineDecal(const LineDecalEndData& decalData) override { on_LineDecalEnded_.Raise(decalData); }
  void RequestDebrisSpawn(const DebrisSpawnData& debrisSpawnData) override {
    on_DebrisSpawnRequested_.Raise(debrisSpawnData);
  }

 private:
  QM_HUB_DEFINE_LISTS(QM_TERRAIN_EVENTS)
};

}  // namespace quillmoor::terrain

#undef QM_TERRAIN_EVENTS
