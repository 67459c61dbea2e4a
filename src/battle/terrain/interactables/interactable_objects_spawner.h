#pragma once
// A map's preset hazards and pick-ups: a component of the terrain listing placements, sent to the
// interactable-object hub once the battle's content is set up.
//
// File type "InteractableObjectsSpawner", field "interactableObjectSettings": [{"type": "Barrel"
// (a kind's name or number), "id": config id, "positions": [ground parameters 0…1]}]. A kind
// that is not known or a position outside 0…1 is refused at load, naming the field.

#include <vector>

#include <nlohmann/json.hpp>

#include "battle/terrain/interactables/interactable_data.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::terrain {

class InteractableObjectsSpawner : public engine::Component {
 public:
  static void Describe(engine::ComponentType<InteractableObjectsSpawner>& type);

  std::vector<InteractableObjectsSpawnSettings> interactableObjectSettings;

  // ProcessSettingsAndSpawn for every placement, in list order.
  void Spawn(ITerrainInteractableObjectExternalEvents& externalEvents) const;
};

void RegisterInteractableObjectsSpawner();

}  // namespace quillmoor::terrain
