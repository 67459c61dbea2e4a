/*
 * Keeps a ground object's health count and raises on_damaged_ for its listeners. Health is written
 * before the event is raised, so a listener that reads it sees the new value.
 */
#include "battle/terrain/objects/terrain_object_damage_receiver.h"

namespace quillmoor::terrain {

void TerrainObjectDamageReceiver::Initialize(std::int32_t maxHealthPoints) {
  max_health_points_ = maxHealthPoints;
  current_health_points_ = maxHealthPoints;
}

void TerrainObjectDamageReceiver::ApplyDamage(const weapons::DamageDataPtr& damageData) {
  // Missing or zero damage returns early, so listeners hear nothing of it.
  if (!damageData || damageData->ClampedDamage() == 0) return;
  current_health_points_ -= damageData->ClampedDamage();
  on_damaged_.Raise();
}

void TerrainObjectDamageReceiver::ApplyFatalDamage() {
  current_health_points_ = 0;
  on_damaged_.Raise();
}

// Raises the event with health unchanged, so listeners cannot take a call as proof of lost points.
void TerrainObjectDamageReceiver::ProcessDamage() { on_damaged_.Raise(); }

void TerrainObjectDamageReceiver::Describe(engine::ComponentType<TerrainObjectDamageReceiver>& type) {
  type.Operation("ApplyFatalDamage", &TerrainObjectDamageReceiver::ApplyFatalDamage)
      .Operation("ProcessDamage", &TerrainObjectDamageReceiver::ProcessDamage);
}

}  // namespace quillmoor::terrain
