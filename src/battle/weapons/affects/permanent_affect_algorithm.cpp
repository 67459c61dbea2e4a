/*
 * Picks a spawner for one settings entry by its kind and affect type together, then passes it to
 * the affect hub. Spawn first settles whether the pair is supported and only then looks for the
 * hub, so an unsupported entry logs its error even when no hub is set. Initialize has to come
 * before Spawn for anything to appear.
 */
#include "battle/weapons/affects/permanent_affect_algorithm.h"

#include <memory>

#include "battle/terrain/terrain_exceptions.h"
#include "battle/weapons/affects/affect_spawners.h"
#include "engine/core/log.h"
#include "engine/core/type_enum.h"

namespace quillmoor::weapons {
namespace {

// Keeps the order of the settings, with x as the first bound and y as the second; no ranges give
// an empty list.
MinMaxFloatList RangesOf(const terrain::PermanentAffectSettings& settings) {
  MinMaxFloatList ranges;
  for (const auto& range : settings.Ranges) ranges.push_back(std::make_shared<foundation::MinMaxFloat>(range.x, range.y));
  return ranges;
}

}  // namespace

void PermanentAffectAlgorithm::Spawn(const terrain::PermanentAffectSettings& settings) {
  using Kind = terrain::PermanentAffectSettings::Kind;
  using settings::AffectType;
  // Stays null unless one branch matches both values: Damage with FireZone gets a spawner, Damage
  // with ColdZone falls through to the error below.
  std::unique_ptr<IAffectSpawner> spawner;
  const int rounds = settings.LifeTimeRounds;
  if (settings.SettingsKind == Kind::Movement && settings.AffectType == AffectType::ColdZone) {
    spawner = std::make_unique<ColdAffectSpawner>(0, rounds, RangesOf(settings), settings.SpeedMultiplier);
  } else if (settings.SettingsKind == Kind::Explosion && settings.AffectType == AffectType::FrostExplosion) {
    spawner = std::make_unique<FrostAffectSpawner>(settings.Center, settings.Radius, 0, rounds, settings.ContactFilter,
                                                   std::nullopt);
  } else if (settings.SettingsKind == Kind::Damage && settings.AffectType == AffectType::FireZone) {
    spawner = std::make_unique<FireAffectSpawner>(0, rounds, RangesOf(settings), settings.Damage, nullptr);
  } else if (settings.SettingsKind == Kind::Damage && settings.AffectType == AffectType::RadiationZone) {
    spawner = std::make_unique<RadiationAffectSpawner>(0, rounds, RangesOf(settings), settings.Damage, nullptr);
  } else if (settings.SettingsKind == Kind::Damage && settings.AffectType == AffectType::ElectricityZone) {
    spawner = std::make_unique<ElectricityAffectSpawner>(0, rounds, RangesOf(settings), settings.Damage, nullptr);
  }
  if (!spawner) {
    // Built for its message only and not thrown, so the caller can go on with its next entry.
    const terrain::TerrainException error("AffectType : " + engine::EnumToString(settings.AffectType) +
                                          " is not supported!");
    engine::LogError(error.what());
    return;
  }
  if (affect_events_ == nullptr) {
    engine::LogWarning("Permanent affects: no affect hub, nothing spawned");
    return;
  }
  // The spawner is passed by reference and destroyed when this method returns. The counter counts
  // requests made to the hub, not affects that came to life.
  affect_events_->SpawnAffect(*spawner);
  ++spawned_;
}

}  // namespace quillmoor::weapons
