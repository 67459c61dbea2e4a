#pragma once
// A map's status-effect zones that exist from the battle's start: a component of the terrain listing
// settings entries, turned into zones by the affect system's algorithm (given at start) in list
// order. The zones then act like any other of their kind, with no shooter and level 0.
//
// File type "PermanentAffectSpawner", field "affectSettings": a list of
//   {"kind": "Damage", "affectType": "FireZone" | "RadiationZone" | "ElectricityZone",
//    "lifeTimeRounds": n, "damage": n, "ranges": [[minX, maxX], …]},
//   {"kind": "Movement", "affectType": "ColdZone", "lifeTimeRounds": n, "speedMultiplier": f, "ranges": […]},
//   {"kind": "Explosion", "affectType": "FrostExplosion", "lifeTimeRounds": n, "radius": r,
//    "center": [x, y], "contactFilter": {…}}.
// A kind, type, range or number that cannot be read fails at load naming the field; a kind and
// type that do not go together are left to the algorithm (logged, skipped).

#include <cstdint>
#include <vector>

#include "contracts/settings/enums.h"
#include "engine/core/math.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::terrain {

struct PermanentAffectSettings {
  enum class Kind { Damage, Movement, Explosion };
  Kind SettingsKind = Kind::Damage;
  settings::AffectType AffectType = settings::AffectType::None;
  std::int32_t LifeTimeRounds = 1;
  std::int32_t Damage = 0;
  float SpeedMultiplier = 1.0f;
  std::vector<engine::Vector2> Ranges;  // (min x, max x)
  engine::ContactFilter2D ContactFilter;
  float Radius = 0.0f;
  engine::Vector2 Center;

  // The affect types the kind accepts.
  std::vector<settings::AffectType> RequiredAffectTypes() const;
};

class IPermanentAffectAlgorithm {
 public:
  virtual ~IPermanentAffectAlgorithm() = default;
  virtual void Spawn(const PermanentAffectSettings& settings) = 0;
};

class PermanentAffectSpawner : public engine::Component {
 public:
  static void Describe(engine::ComponentType<PermanentAffectSpawner>& type);

  std::vector<PermanentAffectSettings> affectSettings;

  const std::vector<PermanentAffectSettings>& AffectSettings() const noexcept { return affectSettings; }
  // Every entry through the algorithm, in list order.
  void Initialize(IPermanentAffectAlgorithm& affectAlgorithm) const;
};

void RegisterPermanentAffectSpawner();

}  // namespace quillmoor::terrain
