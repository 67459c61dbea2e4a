#pragma once
// Puts a battle's props on the ground through the battle's TerrainObjectsManager (on this object,
// added when missing): at Start (unless "spawnOnStart" is false: the duel starts it once its tanks
// stand) each authored placement at its ground parameter, then the foliage of
// "foliageSpawnConfig" on random ground points away from the vehicles. Each prop is initialised
// with the battle ground's terrain hub and lighting and registered with the affect manager; a
// prop that breaks is reported by the manager, unregistered and given back to the pool. The
// spawner steps the props' motion itself (its own updater, every frame).
//
// Scene file type "GroundPropsSpawner", fields "battleGround" (the BattleGround; the one on this
// object when unset), "affectManager" (optional), "vfxRoot" (where destruction effects go; this
// object when unset), "props": [{"template": "props/crate", "splineTf": 0.4, "z": 0}, …],
// "foliageSpawnConfig" (a spawn config file name, optional), "spawnOnStart" (true).
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "battle/contracts/weapons/affect_contracts.h"
#include "battle/terrain/controller/battle_ground.h"
#include "battle/terrain/objects/terrain_objects_manager.h"
#include "battle/terrain/props/ground_prop.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"

namespace quillmoor::foundation {
class UpdaterService;
}

namespace quillmoor::terrain {

struct GroundPropPlacement {
  std::string templateName;
  float splineTf = 0.5f;
  float z = 0.0f;
};

class GroundPropsSpawner : public engine::Component {
 public:
  static void Describe(engine::ComponentType<GroundPropsSpawner>& type);

  std::vector<GroundPropPlacement> props;
  std::string foliageSpawnConfig;
  bool spawnOnStart = true;

  GroundPropsSpawner();
  ~GroundPropsSpawner() override;

  // Builds the ground when needed and places every authored prop; safe to repeat (places once).
  // Throws TerrainException without a battle ground.
  void SpawnAll();
  // One prop from a template at a ground parameter. Throws what loading the template throws and
  // TerrainException when the template has no GroundProp.
  std::shared_ptr<GroundProp> Spawn(const std::string& templateName, float splineTf, float z = 0.0f);
  // Deinitialises and unregisters the prop and gives its object back to the pool; unknown props
  // are ignored.
  void Remove(GroundProp& prop);
  // Every prop (e.g. when the battle ends). Destroying the spawner deinitialises its props, which
  // go with its object.
  void RemoveAll();

  // The props in use, in spawn order.
  std::vector<std::shared_ptr<GroundProp>> Props() const;
  // How many props broke and were given back.
  int BrokenCount() const;
  // Random props of a spawn config, away from the vehicles.
  void SpawnFoliage(const TerrainObjectSpawnConfig& config);
  // The vehicles' ground motions the placement keeps away from (before SpawnAll).
  void SetVehicleMotions(std::vector<const ITerrainMotion*> motions);
  // The manager that owns the props (made and initialised on first use).
  TerrainObjectsManager& Manager();
  TerrainObjectEvents& ObjectEvents() noexcept { return object_events_; }
  BattleGround* Ground() const;

 protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  GroundPropServices Services();
  void InitializeProp(GroundProp& prop, float splineTf, float z);
  weapons::IAffectablesRegistry* AffectablesRegistry() const {
    return dynamic_cast<weapons::IAffectablesRegistry*>(affect_manager_.Get());
  }

  engine::Handle<BattleGround> battle_ground_;
  // The affect manager (any component that is an affectables registry).
  engine::Handle<engine::Component> affect_manager_;
  engine::Handle<engine::Transform> vfx_root_;
  std::shared_ptr<foundation::UpdaterService> updater_;
  engine::Handle<TerrainObjectsManager> manager_;
  TerrainObjectEvents object_events_;
  std::vector<const ITerrainMotion*> vehicle_motions_;
  bool spawned_ = false;
};

// Registers "GroundProp" and "GroundPropsSpawner" with the ground-object and ground-motion types
// they are built from; safe to call again.
void RegisterTerrainPropsComponents();

}  // namespace quillmoor::terrain
