/*
 * Records which affects currently touch a ground object, as pointers it does not own: a list for
 * damage, and one slot each for cold and frost, where a newer contact replaces the older. Each
 * setter stores the affect before raising the contact event, so listeners already see it.
 */
#include "battle/terrain/objects/affectable_terrain_object.h"

#include <algorithm>

#include "engine/scene/transform.h"

namespace quillmoor::terrain {

void AffectableTerrainObject::Initialize(float radius, weapons::IDamageReceiver* damageReceiver) {
  radius_ = radius;
  damage_receiver_ = damageReceiver;
  damage_affects_.clear();
}

void AffectableTerrainObject::Deinitialize() {
  // A pooled object must not come back holding affects of an earlier battle.
  cold_affect_ = nullptr;
  frost_affect_ = nullptr;
  damage_affects_.clear();
  // clear() keeps the capacity; this asks the vector to release that memory too.
  damage_affects_.shrink_to_fit();
}

void AffectableTerrainObject::SetDamageAffected(weapons::IDamageAffect& affect) {
  // No duplicate check: an affect set twice is held twice and takes two stops to remove.
  damage_affects_.push_back(&affect);
  on_affect_contacted_.Raise();
}

// Drops only the oldest affect of the type: from fire, radiation, fire, stopping fire leaves
// radiation, fire. No match changes nothing. The search calls into held affects, so they must
// still be alive.
void AffectableTerrainObject::StopCurrentDamageAffect(weapons::AffectType currentAffectType) {
  const auto found = std::find_if(
      damage_affects_.begin(), damage_affects_.end(),
      [currentAffectType](weapons::IDamageAffect* held) { return held->AffectType() == currentAffectType; });
  if (found != damage_affects_.end()) damage_affects_.erase(found);
}

engine::Vector2 AffectableTerrainObject::WorldPosition2D() const {
  const engine::Vector3 position = GetTransform().GetPosition();
  return {position.x, position.y};
}

void AffectableTerrainObject::SetColdAffected(weapons::IColdAffect& affect) {
  cold_affect_ = &affect;
  on_affect_contacted_.Raise();
}

void AffectableTerrainObject::SetFrostAffected(weapons::IFrostAffect& frostAffect) {
  frost_affect_ = &frostAffect;
  on_affect_contacted_.Raise();
}

void AffectableTerrainObject::Describe(engine::ComponentType<AffectableTerrainObject>& type) {
  type.Operation("UpdateState", &AffectableTerrainObject::UpdateState);
}

}  // namespace quillmoor::terrain
