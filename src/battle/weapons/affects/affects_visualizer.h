#pragma once
// The level's zone visuals: one AffectUnitsController per zone type draws every active zone of
// its type as a row of batched particle emitters standing on the ground along the zone's ranges,
// spaced 2 × unitRadius and centred in each range. The rows are rebuilt whenever the active
// affects change and dropped onto the new ground after every terrain refresh. Main thread only.
//
// With "useDecal" every unit also lays a ground decal (an AffectDecal from a pool of its own);
// when the zone changes the old decals fade out and go back to the pool.
//
// Scene file types "AffectsVisualizer" (field "affectUnitControllers": references),
// "AffectUnitsController" (fields "affectType", "unitRadius" (> 0), "unitsCapacity",
// "vfxBatcherTemplate" (a template whose root is a ParticleSystemBatcher), "vfxEmitterAnchorType",
// "useDecal", "decalTemplate" (a decal template), "decalAnchorType", "decalsPoolCapacity" (40)) and
// "AffectDecal" (the fields of "Decal").

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/level/anchors.h"
#include "battle/weapons/affects/affect_presentation.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

#include "battle/terrain/decals/decal.h"
#include "battle/terrain/motion_resolver.h"

namespace quillmoor::foundation {
class BatchedParticleSystemEmitter;
class ParticleSystemBatcher;
}  // namespace quillmoor::foundation
namespace quillmoor::framework {
class Pool;
}

namespace quillmoor::weapons {

// The spline positions of the units of one range whose ends, moved in by unitRadius, lie at
// spline positions s1 and s2: one unit in the middle when they are closer than 2 × unitRadius,
// else floor((s2 − s1) / d) + 1 units d apart, centred. Throws std::invalid_argument for a
// radius that is not a positive number (it would never end).
std::vector<float> AffectUnitSplinePositions(float s1, float s2, float unitRadius);

// A zone's ground decal: every time it is laid it takes back the colours it was first laid with,
// so one that faded out in the pool comes back whole.
class AffectDecal : public terrain::Decal {
 public:
  static void Describe(engine::ComponentType<AffectDecal>& type);
  void Initialize(terrain::TerrainFxController* fxController) override;

 private:
  std::vector<engine::Color> default_colors_;
  bool colors_recorded_ = false;
};

class AffectUnitsController : public engine::Component {
 public:
  static constexpr std::int32_t kDefaultUnitsCapacity = 20;
  static constexpr std::int32_t kDefaultDecalsPoolCapacity = 40;

  static void Describe(engine::ComponentType<AffectUnitsController>& type);

  // What the last drop onto the ground read and set, so a later one over unchanged ground and an
  // unmoved chain can be passed by.
  struct Seat {
    std::uint64_t chainStamp = 0;  // the transform chain's after it; 0: never dropped
    float x = 0.0f;                // the X it read
    engine::Vector3 placed;        // the world position it set
    bool settled = false;          // setting it left the local position as it was
  };
  struct Unit {
    std::shared_ptr<foundation::BatchedParticleSystemEmitter> emitter;
    std::shared_ptr<terrain::Decal> decal;
    Seat emitterSeat;
    Seat decalSeat;
  };

  // Makes the batcher from its template under this object, and with decals their pool (pre-filled
  // with decalsPoolCapacity). Anchors are optional (Z 0 without); the lighting goes to the decals.
  void Initialize(const level::AnchorsContainer* anchors = nullptr, terrain::TerrainFxController* fxController = nullptr);
  void Deinitialize();
  bool IsInitialized() const noexcept { return initialized_; }

  // A unit of the last rows that stands where the new rows would lay one, in the same order, is
  // kept as it is; the others go (as ClearUnits lets them) and the missing ones are laid.
  void RefreshZones(const AffectList& activeAffects, const terrain::IMotionResolver& motionResolver);
  // Units whose last drop still holds and whose X the change left untouched are passed by.
  void RefreshPositions(const terrain::IMotionResolver& motionResolver, const terrain::UntouchedX& untouched = {});

  const std::vector<Unit>& SpawnedUnits() const noexcept { return spawned_units_; }
  // Decals of earlier rows still fading out.
  const std::vector<std::shared_ptr<terrain::Decal>>& FadingDecals() const noexcept { return fading_decals_; }
  const std::shared_ptr<framework::Pool>& DecalsPool() const noexcept { return decals_pool_; }
  const std::string& DecalsPoolId() const noexcept { return decals_pool_id_; }
  const std::shared_ptr<foundation::ParticleSystemBatcher>& Batcher() const noexcept { return batcher_; }
  // A template object used instead of loading vfxBatcherTemplate by name (built in code).
  void SetBatcherTemplate(std::shared_ptr<engine::GameObject> batcherTemplate) {
    batcher_template_ = std::move(batcherTemplate);
  }

  AffectType affectType = AffectType::FireZone;
  float unitRadius = 0.5f;
  std::int32_t unitsCapacity = kDefaultUnitsCapacity;
  std::string vfxBatcherTemplate;
  level::AnchorType vfxEmitterAnchorType = level::AnchorType::OverTerrain;
  bool useDecal = false;
  std::string decalTemplate;
  level::AnchorType decalAnchorType = level::AnchorType::OverTerrain;
  std::int32_t decalsPoolCapacity = kDefaultDecalsPoolCapacity;

 protected:
  void OnDisable() override;

 private:
  // Emitters back to the batch; decals fade out first unless forced.
  void ClearUnits(bool force = false);
  void RetireUnit(const Unit& unit, bool force, bool batcherAlive);
  // The ground point under each unit of the zones of this type, in laying order (into planned_).
  void PlanUnits(const AffectList& activeAffects, const terrain::IMotionResolver& motionResolver);
  // The ground point a unit stands on when it is whole (every part this row lays, alive, under
  // this object) and all its parts stand on the same point at their depths; false otherwise.
  bool StandingGround(const Unit& unit, bool batcherAlive, float emitterZ, float decalZ,
                      engine::Vector2& ground) const;
  void ReturnDecal(const std::shared_ptr<terrain::Decal>& decal);
  float Depth(level::AnchorType anchor) const;
  // RefreshPositions past the quiet row's test: each unit dropped unless its seat stays.
  void DropUnits(const terrain::IMotionResolver& motionResolver, const terrain::UntouchedX& untouched, float emitterZ,
                 float decalZ);
  // Drops a transform onto the ground under its X at depth z, as RefreshZones placed it.
  static void Reseat(engine::Transform& transform, Seat& seat, float z, const terrain::IMotionResolver& motionResolver,
                     const terrain::UntouchedX& untouched);

  // A row whose last pass left every unit settled, each a direct child of this object: while the
  // scenes' structure stays, nothing moved this object's chain or its subtree and the depths are
  // the same, a change that leaves every unit's X untouched would pass each unit by, so the pass
  // is not made. `xs`: the seats' X, sorted.
  struct Quiet {
    bool valid = false;
    std::uint64_t structure = 0, chain = 0, subtree = 0;
    float emitterZ = 0.0f, decalZ = 0.0f;
    std::vector<float> xs;
    bool Holds(const engine::Transform& row, float emitterDepth, float decalDepth,
               const terrain::UntouchedX& untouched) const;
  };

  bool initialized_ = false;
  Quiet quiet_;
  // This object's chain stamp after the last RefreshZones: a unit laid then under a chain that
  // has not moved since has the local rotation and scale a unit laid now would get.
  std::uint64_t laid_chain_ = 0;
  // Scratch of RefreshZones.
  std::vector<engine::Vector2> planned_;
  std::vector<Unit> previous_;
  std::vector<std::size_t> kept_;  // per planned unit, its unit of previous_ (or none)
  const level::AnchorsContainer* anchors_ = nullptr;
  std::shared_ptr<engine::GameObject> batcher_template_;
  std::shared_ptr<foundation::ParticleSystemBatcher> batcher_;
  std::vector<Unit> spawned_units_;
  terrain::TerrainFxController* fx_controller_ = nullptr;
  std::shared_ptr<terrain::Decal> decal_template_;
  std::string decals_pool_id_;
  std::shared_ptr<framework::Pool> decals_pool_;
  std::vector<std::shared_ptr<terrain::Decal>> fading_decals_;
};

class AffectsVisualizer : public engine::Component, public IAffectsVisualizer {
 public:
  static void Describe(engine::ComponentType<AffectsVisualizer>& type);

  void SetAnchors(const level::AnchorsContainer* anchors) noexcept { anchors_ = anchors; }

  void Initialize(terrain::IReadOnlyTerrainEvents& terrainEvents, const terrain::IMotionResolver& motionResolver,
                  terrain::TerrainFxController* fxController) override;
  void Deinitialize() override;
  void Refresh(const AffectList& activeAffects) override;
  void RefreshPositions();
  // After a ground change: the units over ground it left untouched stay as they are.
  void RefreshPositions(const terrain::TerrainRefreshData& change);

  std::vector<std::shared_ptr<AffectUnitsController>> affectUnitControllers;

 protected:
  void OnDestroy() override;

 private:
  terrain::IReadOnlyTerrainEvents* terrain_events_ = nullptr;
  const terrain::IMotionResolver* motion_resolver_ = nullptr;
  const level::AnchorsContainer* anchors_ = nullptr;
  int refreshed_token_ = 0;
};

void RegisterAffectsVisualizerComponents();

}  // namespace quillmoor::weapons
