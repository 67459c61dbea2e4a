/*
 * Places ground objects at random points, tracks them while they live and lets them go through one
 * shared exit. A placement call first builds a list of allowed points in ascending distance, then
 * repeatedly draws a point, picks a template for it, spawns an object and strikes out the points
 * around it. SpawnTracked and Destroy are the pair that keeps the object list and the subscription
 * token list in step: index i in one belongs to index i in the other. The paths differ in what
 * they do before Destroy: a ready-to-destroy callback reports and counts, Release corrects just
 * the animal count, and shutdown does neither.
 */
#include "battle/terrain/objects/terrain_objects_manager.h"

#include <algorithm>
#include <cmath>

#include "foundation/overrides/override_dev_content_properties.h"
#include "battle/terrain/motion/terrain_motion.h"
#include "battle/terrain/motion_resolver.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/serialization.h"
#include "foundation/creation/object_creator.h"
#include "foundation/creation/pool_holder.h"

namespace quillmoor::terrain {
namespace {

// Shared by the template draw and the candidate filter: a weight below this counts as zero, while
// exactly 0.01 still takes part.
constexpr float kMinimumWeight = 0.01f;
// How far past a motion bound a candidate point may lie (the clamp's own rounding).
constexpr float kOutsideBounds = 1e-3f;

// A closed stretch of ground distance: a point exactly on either end is inside, so it is refused.
struct Interval {
  float min;
  float max;
  bool Contains(float d) const noexcept { return d >= min && d <= max; }
};

// A missing key gives the fallback without a range check. A value that is present must be a number
// and is checked against the range, with the source and key passed on for the error.
float ReadNumber(const nlohmann::json& json, const char* key, float fallback, const engine::ValueRange& range,
                 const std::string& source) {
  const auto found = json.find(key);
  if (found == json.end()) return fallback;
  if (!found->is_number()) throw engine::ContentError(source, std::string(key) + " must be a number");
  const float value = found->get<float>();
  engine::CheckRange(value, range, source, key);
  return value;
}

}  // namespace

// ---- Spawn config

TerrainObjectSpawnConfig TerrainObjectSpawnConfig::Load(const std::string& contentName) {
  const auto file = engine::GetContentRoot() / contentName;
  return FromJson(engine::ReadContentJson(file), file.string());
}

TerrainObjectSpawnConfig TerrainObjectSpawnConfig::FromJson(const nlohmann::json& json, const std::string& source) {
  if (!json.is_object()) throw engine::ContentError(source, "a spawn config must be an object");
  TerrainObjectSpawnConfig config;
  try {
    // The try block covers the curve and template reading, so a JSON type error or missing key
    // there is rethrown as a ContentError carrying the source. ReadNumber raises its own.
    if (json.contains("chanceCurve")) json.at("chanceCurve").get_to(config.chanceCurve);
    for (const auto& entry : json.value("templates", nlohmann::json::array())) {
      WeightedTemplate weighted;
      entry.at("weight").get_to(weighted.Weight);
      weighted.TemplateName = entry.at("template").get<std::string>();
      config.templates.push_back(std::move(weighted));
    }
  } catch (const nlohmann::json::exception& error) {
    throw engine::ContentError(source, error.what());
  }
  // The cast drops any fraction, so 2.7 in the file becomes 2.
  config.minAmount = static_cast<int>(ReadNumber(json, "minAmount", 0, engine::kNonNegative, source));
  config.maxAmount = static_cast<int>(ReadNumber(json, "maxAmount", 10, engine::Between(0, 1000), source));
  // A step of 0 (or less) would never reach the end of the ground.
  config.pointGenerationStepX =
      ReadNumber(json, "pointGenerationStepX", 2.0f, engine::ValueRange{1e-3, engine::kUnbounded}, source);
  if (const auto range = json.find("tfRange"); range != json.end()) {
    if (!range->is_array() || range->size() != 2) throw engine::ContentError(source, "tfRange must be [min, max]");
    config.tfRangeMin = (*range)[0].get<float>();
    config.tfRangeMax = (*range)[1].get<float>();
  }
  config.tankNoSpawnExtentsX = ReadNumber(json, "tankNoSpawnExtentsX", 10.0f, engine::kNonNegative, source);
  config.nearbyNoSpawnExtentsX = ReadNumber(json, "nearbyNoSpawnExtentsX", 5.0f, engine::kNonNegative, source);
  config.maxSlopeAngle = ReadNumber(json, "maxSlopeAngle", 30.0f, engine::Between(0, 90), source);
  // Templates are loaded here, not at the first spawn, so a wrong name or an object of another
  // sort stops the load with the template named in the error.
  for (auto& weighted : config.templates) {
    weighted.Template = engine::LoadTemplate(weighted.TemplateName);
    if (!weighted.Template || !weighted.Template->GetComponent<BaseTerrainObject>())
      throw engine::ContentError(source, "template '" + weighted.TemplateName + "' is not a ground object");
  }
  return config;
}

// Draws by running down the weights. With weights 1 and 3 the total is 4; a pick of 2.5 is above
// 1, so 1 is taken off, and the remaining 1.5 is within 3, giving the second template. Weights are
// evaluated at tf, so the odds can change along the ground.
std::shared_ptr<engine::GameObject> TerrainObjectSpawnConfig::GetNextTemplate(float tf) const {
  struct Entry {
    float Weight;
    const WeightedTemplate* Template;
  };
  float total = 0.0f;
  // The entries point into the templates vector, which stays unchanged during this const call.
  std::vector<Entry> entries;
  for (const auto& weighted : templates) {
    const float weight = weighted.Weight.Evaluate(tf);
    if (weight < kMinimumWeight) continue;
    entries.push_back({weight, &weighted});
    total += weight;
  }
  if (entries.empty()) return nullptr;
  float pick = engine::Random::Range(0.0f, total);
  for (const auto& entry : entries) {
    if (pick <= entry.Weight) return entry.Template->Template;
    pick -= entry.Weight;
  }
  // Reached when rounding in the subtractions leaves the pick slightly above the last weight.
  return entries.back().Template->Template;
}

// ---- Manager

void TerrainObjectsManager::Initialize(TerrainObjectsManagerConfig config) {
  // Starting again while running first destroys the old objects and zeroes the counters, so
  // nothing from the previous setup is carried over.
  if (IsInitialized()) Deinitialize();
  config_ = std::move(config);
  active_objects_.clear();
  tokens_.clear();
}

// Each Destroy call erases one entry, which is what ends the loop. The configuration goes last,
// because the released callback may still ask for the motion resolver, and clearing it is what
// makes IsInitialized false.
void TerrainObjectsManager::Deinitialize(bool returnToPool) {
  while (!active_objects_.empty()) Destroy(0, returnToPool);
  total_destroyed_ = 0;
  active_animals_ = 0;
  config_ = {};
}

void TerrainObjectsManager::OnDestroy() {
  // The objects are in this object's tree and go with it: no hand-back to the pool mid-teardown.
  while (!active_objects_.empty()) Destroy(active_objects_.size() - 1, false);
}

// Walks the ground in fixed steps and keeps the points that pass the filters. Without a resolver,
// or with ground of no length, the list is empty, and callers then place nothing.
TerrainObjectsManager::Candidates TerrainObjectsManager::PrepareRandomPositions(
    const TerrainObjectSpawnConfig& spawnConfig,
    const std::vector<const ITerrainMotion*>* additionalMotionsToExclude) const {
  Candidates candidates;
  const IMotionResolver* resolver = config_.MotionResolver;
  if (resolver == nullptr) return candidates;
  const float total = resolver->TotalSplineDistance();
  if (total <= 0.0f) return candidates;
  const float start = resolver->GetSplinePosition(spawnConfig.tfRangeMin);
  const float end = resolver->GetSplinePosition(spawnConfig.tfRangeMax);

  std::vector<Interval> excluded;
  for (const ITerrainMotion* motion : config_.VehicleMotions) {
    if (motion == nullptr) continue;
    const float at = motion->SplinePosition();
    excluded.push_back({at - spawnConfig.tankNoSpawnExtentsX, at + spawnConfig.tankNoSpawnExtentsX});
  }
  // Zones come as world X ranges, while candidates are measured along the ground, so both ends are
  // projected onto the spline before the margin is added.
  if (config_.GetAffectPositionsCallback) {
    const auto distanceAt = [&](float x) {
      const engine::Vector2 p = resolver->GetPositionOnSplineFromPositionX(x);
      return resolver->GetNearestSplinePosition({p.x, p.y, 0.0f});
    };
    for (const engine::Vector2 range : config_.GetAffectPositionsCallback())
      excluded.push_back({distanceAt(range.x) - spawnConfig.nearbyNoSpawnExtentsX,
                          distanceAt(range.y) + spawnConfig.nearbyNoSpawnExtentsX});
  }
  if (additionalMotionsToExclude != nullptr) {
    for (const ITerrainMotion* motion : *additionalMotionsToExclude) {
      if (motion == nullptr) continue;
      const float at = motion->SplinePosition();
      excluded.push_back({at - spawnConfig.nearbyNoSpawnExtentsX, at + spawnConfig.nearbyNoSpawnExtentsX});
    }
  }

  const float step = spawnConfig.pointGenerationStepX;
  if (!(step > 0.0f)) return candidates;  // refused at load; never loop for ever on a bad config
  // Both ends count, hence the extra one: from 2 to 98 in steps of 2 there are 48 steps and 49
  // points. The small addend keeps a quotient such as 47.99999 from losing the last point. A
  // reversed range gives no points.
  const int count = start <= end ? static_cast<int>(std::floor((end - start) / step + 1e-4f)) + 1 : 0;
  for (int i = 0; i < count; ++i) {
    const float position = start + step * static_cast<float>(i);
    const float weight = spawnConfig.chanceCurve.Evaluate(position / total);
    if (weight < kMinimumWeight) continue;
    if (std::any_of(excluded.begin(), excluded.end(),
                    [&](const Interval& interval) { return interval.Contains(position); }))
      continue;
    // Beyond the motion bounds an object would be clamped onto the bound, which on a fort's stage
    // stands against the fort.
    if (std::fabs(resolver->ClampPosition(position) - position) > kOutsideBounds) continue;
    // The ground's rotation is measured from up (the resolver's offset).
    if (std::fabs(resolver->ResolveRotation(position)) >= spawnConfig.maxSlopeAngle) continue;
    // Points are added in ascending distance. RemoveNearbyPositions relies on this order, since it
    // removes one contiguous run.
    candidates.Add({position, weight});
  }
  return candidates;
}

// Grows a run outwards from the chosen point until the neighbour on each side is far enough away.
// With points 10, 12, 14, 16 and 18, the point 14 chosen and an extent of 4, it removes 12, 14 and
// 16; 10 and 18 lie exactly 4 away and stay. Even an extent of 0 removes the chosen point itself,
// so it can't be drawn twice.
void TerrainObjectsManager::RemoveNearbyPositions(int positionIndex, Candidates& positions, float extentsToRemove) {
  const float d = positions[positionIndex].Distance;
  int first = positionIndex, last = positionIndex;
  bool grew = true;
  while (grew) {
    grew = false;
    if (first > 0 && std::fabs(positions[first - 1].Distance - d) < extentsToRemove) {
      --first;
      grew = true;
    }
    if (last + 1 < positions.Count() && std::fabs(positions[last + 1].Distance - d) < extentsToRemove) {
      ++last;
      grew = true;
    }
  }
  positions.RemoveRange(first, last - first + 1);
}

void TerrainObjectsManager::MultipleSpawnObjects(const TerrainObjectSpawnConfig& spawnConfig, int amount,
                                                 const std::function<void(BaseTerrainObject&, float)>& initialize,
                                                 const std::vector<const ITerrainMotion*>* additionalMotionsToExclude,
                                                 const std::shared_ptr<engine::GameObject>& overrideTemplate) {
  Candidates candidates = PrepareRandomPositions(spawnConfig, additionalMotionsToExclude);
  const float total = config_.MotionResolver != nullptr ? config_.MotionResolver->TotalSplineDistance() : 0.0f;
  // The development override replaces the spacing between newly placed objects; the zones and
  // other motions excluded above still use the config's own extent.
  const float nearby = foundation::OverrideDevContentProperties::NoSpawnExtent()
                          ? static_cast<float>(*foundation::OverrideDevContentProperties::NoSpawnExtent())
                          : spawnConfig.nearbyNoSpawnExtentsX;
  bool placed = false;
  // The amount limits attempts. A pass that finds no template or object is spent but leaves its
  // candidate in the list, so fewer objects may be placed, and the loop still ends.
  for (int pass = 0; pass < amount && !candidates.IsEmpty(); ++pass) {
    const int index = candidates.RandomIndex();
    const float d = candidates[index].Distance;
    const float tf = total > 0.0f ? d / total : 0.0f;
    const auto objectTemplate = overrideTemplate ? overrideTemplate : spawnConfig.GetNextTemplate(tf);
    if (!objectTemplate) continue;
    auto object = SpawnTracked(objectTemplate);
    if (!object) continue;
    placed = true;
    // The initializer runs before the width is read, so a size it sets counts in the spacing. With
    // a nearby extent of 5 and a width of 3, points closer than 6.5 are removed.
    if (initialize) initialize(*object, tf);
    RemoveNearbyPositions(index, candidates, nearby + object->BoundsSize().x * 0.5f);
  }
  // One synchronisation for the whole call: the new colliders take part in this step's overlaps.
  if (placed) engine_sync();
}

// The object's kind is asked here and again when it leaves, so the kind function must be set
// before the first spawn and give the same answer both times, or the animal count drifts.
std::shared_ptr<BaseTerrainObject> TerrainObjectsManager::SpawnTracked(
    const std::shared_ptr<engine::GameObject>& objectTemplate) {
  if (!objectTemplate) return nullptr;
  auto object = foundation::ObjectCreator::CreateObject<BaseTerrainObject>(objectTemplate, &GetTransform(),
                                                                           foundation::PoolHolder::GameplayPool());
  if (!object) return nullptr;
  // The callback captures this manager, so the token is kept for Destroy to unsubscribe with.
  tokens_.push_back(object->SubscribeOnReadyToDestroy([this](BaseTerrainObject& target) { OnReadyToDestroy(target); }));
  active_objects_.push_back(object);
  if (kind_of_ && kind_of_(*object) == TerrainObjectKind::Animal) ++active_animals_;
  return object;
}

void TerrainObjectsManager::engine_sync() { engine::PhysicsWorld::SyncTransforms(); }

// Kind and position are read before Destroy deinitialises the object. Objects of the kind Other go
// back to the pool without an event and without counting as destroyed. A target that isn't tracked
// is ignored.
void TerrainObjectsManager::OnReadyToDestroy(BaseTerrainObject& target) {
  for (std::size_t i = 0; i < active_objects_.size(); ++i) {
    if (active_objects_[i].get() != &target) continue;
    const TerrainObjectKind kind = kind_of_ ? kind_of_(target) : TerrainObjectKind::Other;
    if (kind == TerrainObjectKind::Animal) {
      if (config_.TerrainObjectEvents)
        config_.TerrainObjectEvents->DestroyAnimal(target.GetTransform().GetPosition().XY());
      ++total_destroyed_;
      --active_animals_;
    } else if (kind == TerrainObjectKind::StaticObject) {
      if (config_.TerrainObjectEvents) config_.TerrainObjectEvents->DestroyStaticObject();
      ++total_destroyed_;
    }
    Destroy(i, true);
    return;
  }
}

void TerrainObjectsManager::Release(BaseTerrainObject& object) {
  for (std::size_t i = 0; i < active_objects_.size(); ++i) {
    if (active_objects_[i].get() == &object) {
      // The live count must drop here because Destroy doesn't touch it; the destroyed total stays
      // as it is.
      if (kind_of_ && kind_of_(object) == TerrainObjectKind::Animal) --active_animals_;
      Destroy(i, true);
      return;
    }
  }
}

// The local shared pointer keeps the object alive after its list entry is erased. Both lists are
// updated before outside code runs, so the released callback already sees a list without this
// object.
void TerrainObjectsManager::Destroy(std::size_t index, bool giveBack) {
  auto object = active_objects_[index];
  const int token = tokens_[index];
  active_objects_.erase(active_objects_.begin() + static_cast<std::ptrdiff_t>(index));
  tokens_.erase(tokens_.begin() + static_cast<std::ptrdiff_t>(index));
  object->UnsubscribeOnReadyToDestroy(token);
  if (on_released_) {
    // An exception from the callback is logged and goes no further, so the object is still
    // deinitialised and handed back.
    try {
      on_released_(*object);
    } catch (...) {
      engine::LogCurrentException("terrain objects manager: releasing an object");
    }
  }
  // Deinitialised before the pool gets it, so no object is handed back still set up.
  object->Deinitialize();
  if (auto* scene = object->TryGetGameObject(); giveBack && scene != nullptr && !scene->IsDestroyed())
    foundation::ObjectCreator::DestroyObject(scene->GetPtr(), foundation::PoolHolder::GameplayPool());
}

// With a minimum of 3, a maximum of 6 and 2 alive, the range is 1 to 4.
int TerrainObjectsManager::AnimalsToRespawn(int minAnimals, int maxAnimals, int activeAnimals) {
  // With the maximum at or below the live count the range would run backwards: nothing to add.
  const int high = maxAnimals - activeAnimals;
  if (high <= 0) return 0;
  // The lower end is capped by the upper one, so a minimum above the maximum still gives a valid
  // range: 8 and 5 with 2 alive always adds 3.
  const int low = std::min(std::max(0, minAnimals - activeAnimals), high);
  // The integer range leaves out its upper end, hence the added one.
  return engine::Random::Range(low, high + 1);
}

}  // namespace quillmoor::terrain
