/*
 * Builds the affects that the spawn algorithms ask for, in two ways. A zone spawner turns ready
 * ranges, or the ground within a radius of a centre, into an affect over those ranges. An
 * explosion spawner queries the ground too, but also asks the physics world what lies in the same
 * circle and tries the affect on each target found before returning it. The frost spawner uses its
 * chain of opponents to change who counts as a target.
 */
#include "battle/weapons/affects/affect_spawners.h"

#include <algorithm>

#include "battle/terrain/motion_resolver.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "foundation/effects/collision_reporters.h"

namespace quillmoor::weapons {

namespace {

// The route runs from the collider to the reporter on the same object and on to the reporter's
// target, which may itself be the affectable or only share a game object with one. A gap anywhere
// on the way gives null.
IAffectable* AffectableOf(const engine::Collider2D* collider) {
  if (collider == nullptr || collider->IsDestroyed() || collider->TryGetGameObject() == nullptr) return nullptr;
  const auto reporter = collider->GetGameObject().GetComponent<foundation::CollisionReporter2D>();
  if (!reporter) return nullptr;
  engine::Component* target = reporter->Target();
  if (!engine::IsAlive(target)) return nullptr;
  if (auto* direct = dynamic_cast<IAffectable*>(target)) return direct;
  if (auto* object = target->TryGetGameObject()) return object->GetComponent<IAffectable>().get();
  return nullptr;
}

}  // namespace

MinMaxFloatList GetGroundRangesX(const terrain::IMotionResolver& motionResolver, engine::Vector2 center, float radius) {
  MinMaxFloatList ranges;
  for (const auto& range : motionResolver.GetAffectedZoneRangesX(center, radius)) {
    ranges.push_back(std::make_shared<foundation::MinMaxFloat>(range));
  }
  return ranges;
}

// --- AffectZoneSpawner ---

AffectZoneSpawner::AffectZoneSpawner(int level, int lifetimeRounds, std::optional<engine::Vector2> center,
                                     std::optional<float> radius)
    : AffectSpawner(level, lifetimeRounds), center_(center), radius_(radius) {}

AffectZoneSpawner::AffectZoneSpawner(int level, int lifetimeRounds, MinMaxFloatList rangesX)
    : AffectSpawner(level, lifetimeRounds), ranges_x_(std::move(rangesX)) {}

// Given ranges win and are returned as they are, even when the list is empty; the ground is
// queried only without them. A centre without a radius, or the reverse, throws.
MinMaxFloatList AffectZoneSpawner::GetSpawnZones(const terrain::IMotionResolver& motionResolver) const {
  if (ranges_x_) return *ranges_x_;
  if (center_ && radius_) return GetGroundRangesX(motionResolver, *center_, *radius_);
  throw AffectException("Affect spawner not created correctly for spawn");
}

AffectPtr AffectZoneSpawner::Spawn(const terrain::IMotionResolver& motionResolver) {
  return CreateAffectZone(GetSpawnZones(motionResolver));
}

AffectPtr ColdAffectSpawner::CreateAffectZone(MinMaxFloatList rangesX) {
  return std::make_shared<ColdAffectZone>(std::move(rangesX), Level(), LifetimeRounds(), speed_multiplier_);
}

// --- ExplosionAffectSpawner ---

ExplosionAffectSpawner::ExplosionAffectSpawner(engine::Vector2 center, float radius, int level, int lifetimeRounds,
                                               engine::ContactFilter2D contactFilter)
    : AffectSpawner(level, lifetimeRounds), center_(center), radius_(radius), contact_filter_(contactFilter) {}

// The affect has to exist before targets can be tried, and they are tried before it is returned,
// so the caller receives an affect whose first contact is already over.
AffectPtr ExplosionAffectSpawner::Spawn(const terrain::IMotionResolver& motionResolver) {
  auto affect = CreateAffect(GetGroundRangesX(motionResolver, center_, radius_));
  for (IAffectable* affectable : GetAffectableObjects()) affect->TryAffectOnSpawn(*affectable);
  return affect;
}

// Gives one entry per collider that leads to an affectable, so a target with two colliders appears
// twice.
std::vector<IAffectable*> ExplosionAffectSpawner::GetAffectableObjects() const {
  std::vector<engine::Collider2D*> results;
  results.reserve(OverlapResultsCapacity);
  engine::PhysicsWorld::OverlapCircle(center_, radius_, contact_filter_, results);
  std::vector<IAffectable*> affectables;
  for (const engine::Collider2D* collider : results) {
    if (IAffectable* affectable = AffectableOf(collider)) affectables.push_back(affectable);
  }
  return affectables;
}

// --- FrostAffectSpawner ---

FrostAffectSpawner::FrostAffectSpawner(engine::Vector2 center, float radius, int level, int lifetimeRounds,
                                       engine::ContactFilter2D contactFilter,
                                       std::optional<AffectablesChain> additionalAffectablesChain)
    : ExplosionAffectSpawner(center, radius, level, lifetimeRounds, contactFilter),
      additional_affectables_chain_(std::move(additionalAffectablesChain)) {}

std::shared_ptr<ExplosionAffect> FrostAffectSpawner::CreateAffect(MinMaxFloatList spawnRangesX) {
  return std::make_shared<FrostAffect>(std::move(spawnRangesX), Level(), LifetimeRounds());
}

// Catching one member of the chain brings in the living members wherever they stand, while a dead
// or dying one is left out even if caught itself. With a false, b true and c false in the chain, a
// blast that catches only b gives a and c. Targets outside the chain count only when caught.
std::vector<IAffectable*> FrostAffectSpawner::GetAffectableObjects() const {
  const std::vector<IAffectable*> caught = ExplosionAffectSpawner::GetAffectableObjects();
  if (!additional_affectables_chain_) return caught;
  const AffectablesChain& chain = *additional_affectables_chain_;
  std::vector<IAffectable*> result;
  for (IAffectable* affectable : caught) {
    // Skips a target that is already in the result, whether through another of its colliders or
    // through a chain member handled earlier.
    if (std::find(result.begin(), result.end(), affectable) != result.end()) continue;
    const bool inChain =
        std::any_of(chain.begin(), chain.end(), [affectable](const auto& entry) { return entry.first == affectable; });
    if (!inChain) {
      result.push_back(affectable);
      continue;
    }
    for (const auto& [opponent, isDeadOrDying] : chain) {
      if (!isDeadOrDying && opponent != nullptr) result.push_back(opponent);
    }
  }
  return result;
}

}  // namespace quillmoor::weapons
