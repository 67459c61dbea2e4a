#pragma once
// Puts a battle's authored props on the ground: at Start each placement's template is taken from
// the gameplay pool, seated at its ground parameter through the ground's motion resolver,
// initialised with the battle ground's terrain hub and lighting, and registered with the affect
// manager; a prop that breaks is deinitialised, unregistered and given back to the pool. The
// spawner steps the props' motion itself (its own updater, every frame).
//
// Scene file type "GroundPropsSpawner", fields "battleGround" (the BattleGround; the one on this
// object when unset), "affectManager" (optional), "vfxRoot" (where destruction effects go; this
// object when unset), "props": [{"template": "props/crate", "splineTf": 0.4, "z": 0}, …].
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "battle/terrain/controller/battle_ground.h"
#include "battle/terrain/props/ground_prop.h"
#include "battle/contracts/weapons/affect_contracts.h"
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
  const std::vector<std::shared_ptr<GroundProp>>& Props() const noexcept { return active_; }
  // How many props broke and were given back.
  int BrokenCount() const noexcept { return broken_count_; }
  BattleGround* Ground() const;

 protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  struct Entry {
    std::shared_ptr<GroundProp> prop;
    int readyToDestroyToken = 0;
  };
  void Release(std::size_t index, bool broken, bool giveBack);
  weapons::IAffectablesRegistry* AffectablesRegistry() const {
    return dynamic_cast<weapons::IAffectablesRegistry*>(affect_manager_.Get());
  }

  engine::Handle<BattleGround> battle_ground_;
  // The affect manager (any component that is an affectables registry).
  engine::Handle<engine::Component> affect_manager_;
  engine::Handle<engine::Transform> vfx_root_;
  std::shared_ptr<foundation::UpdaterService> updater_;
  std::vector<Entry> entries_;
  std::vector<std::shared_ptr<GroundProp>> active_;
  bool spawned_ = false;
  int broken_count_ = 0;
};

// Registers "GroundProp" and "GroundPropsSpawner" with the ground-object and ground-motion types
// they are built from; safe to call again.
void RegisterTerrainPropsComponents();

}  // namespace quillmoor::terrain
