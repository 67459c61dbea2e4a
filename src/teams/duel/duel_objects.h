#pragma once
// The battlefield objects of the duel, as the level's content sets them up: the terrain objects
// manager with its modules (graves for the tanks, the colour scheme's foliage, interactable
// objects) and the debris manager, made from the template "level/battlefield_objects" under the
// duel once its tanks stand, and torn down before them; the interactable objects' manager with
// the general config "terrain/interactables/general_config.json", the map's presets (the
// terrain's InteractableObjectsSpawner) and, until the turn flow exists, its steps: the random
// ground objects before the first turn and the hub's turn count at every turn start; and the map's
// permanent status-effect zones (the terrain's PermanentAffectSpawner), spawned first. Randomly
// placed objects keep away from the status-effect zones active when they are placed.
// Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "battle/level/feedback_events.h"
#include "battle/level/level_flow_events.h"
#include "battle/terrain/debris/debris_manager.h"
#include "battle/terrain/interactables/interactable_data.h"
#include "battle/terrain/objects/terrain_object_modules.h"
#include "battle/terrain/objects/terrain_objects_manager.h"
#include "battle/vehicles/ai/ai_behaviour.h"
#include "contracts/device/game_service_interfaces.h"
#include "engine/scene/game_object.h"
#include "foundation/ranges/min_max_float_boolean_operations.h"

namespace quillmoor::terrain {
class BattleGround;
class TerrainController;
class TerrainEvents;
class ColorScheme;
}
namespace quillmoor::weapons {
class IExternalAffectEvents;
class IAffectablesRegistry;
class PermanentAffectAlgorithm;
}
namespace quillmoor::teams {
class TeamManager;
class TerrainInteractableObjectsManager;
}

namespace quillmoor::vehicles {

class GraveModule;

class DuelBattlefieldObjects {
 public:
  static constexpr const char* TemplateName = "level/battlefield_objects";

  struct Services {
    // The ground and its hubs; a level gives its terrain and hubs instead (they win when set).
    terrain::BattleGround* ground = nullptr;
    terrain::TerrainController* terrain = nullptr;
    level::LevelFlowEvents* levelFlowEvents = nullptr;
    terrain::TerrainEvents* terrainEvents = nullptr;
    const terrain::ColorScheme* colorScheme = nullptr;
    engine::Transform* parent = nullptr;
    level::VehicleEntities vehicles;
    level::IFeedbackEvents* feedbackEvents = nullptr;
    device::ISoundManager* soundManager = nullptr;
    device::ITapticService* tapticService = nullptr;
    teams::TeamManager* teamManager = nullptr;
    // The battle's affect hub, for the map's permanent zones (none without it).
    weapons::IExternalAffectEvents* affectEvents = nullptr;
    // Where animals register with the status effects (none without it).
    weapons::IAffectablesRegistry* affectables = nullptr;
    // The world-X ranges of the status-effect zones active now (the affect manager's); random
    // placements keep away from them. None without it.
    std::function<foundation::MinMaxFloatList()> affectRanges;
    // The turn flow's steps for a battle without one (the duel): the random objects before the
    // first turn, the hub's turn count at each turn start. A level's turn flow takes them.
    bool runFlowSteps = true;
  };
  static constexpr const char* InteractablesConfigName = "terrain/interactables/general_config.json";

  DuelBattlefieldObjects();
  ~DuelBattlefieldObjects();

  // Throws what loading the template or the scheme's spawn configs throws.
  void Build(const Services& services);
  // With `levelGoing` (the duel's own destruction) the objects are not given back to the pool:
  // they go with the duel's tree.
  void Teardown(bool levelGoing = false);

  terrain::TerrainObjectsManager* Manager() const noexcept { return manager_.get(); }
  // The objects' root under the parent; null before Build and after Teardown.
  const std::shared_ptr<engine::GameObject>& Root() const noexcept { return root_; }
  terrain::DebrisManager* Debris() const noexcept { return debris_.get(); }
  GraveModule* Graves() const noexcept { return graves_; }
  terrain::TerrainObjectEvents& ObjectEvents() noexcept { return object_events_; }
  terrain::TerrainInteractableObjectEvents& InteractableEvents() noexcept { return interactable_events_; }
  teams::TerrainInteractableObjectsManager* Interactables() const noexcept { return interactables_.get(); }
  // The map's permanent zones spawned at Build.
  int PermanentAffectsSpawned() const;
  // The distances along the ground of the live barrels, mines, resources or heal packs, for the
  // computer's moving plan; bonus boxes are the level's (none here), as is everything after Teardown.
  std::vector<float> AiMapItems(AiMapItemKind kind) const;
  // Turns started since Build (the number the hub was sent last).
  int TurnsStarted() const noexcept { return turns_started_; }

 private:
  std::shared_ptr<engine::GameObject> root_;
  std::shared_ptr<terrain::TerrainObjectsManager> manager_;
  std::shared_ptr<terrain::DebrisManager> debris_;
  terrain::TerrainObjectEvents object_events_;
  terrain::TerrainInteractableObjectEvents interactable_events_;
  std::unique_ptr<teams::TerrainInteractableObjectsManager> interactables_;
  level::LevelFlowEvents* level_flow_ = nullptr;
  int turn_token_ = 0;
  int turns_started_ = 0;
  std::unique_ptr<weapons::PermanentAffectAlgorithm> permanent_affects_;
  std::vector<std::unique_ptr<terrain::ITerrainObjectManagerModule>> modules_;
  GraveModule* graves_ = nullptr;
};

// Registers the component types the battlefield objects' templates use; safe to call again.
void RegisterBattlefieldObjectComponents();

}  // namespace quillmoor::vehicles
