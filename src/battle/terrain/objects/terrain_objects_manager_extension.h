#pragma once
// What the computer's moving planner asks of the ground objects: the live barrels, mines and packs
// of the terrain objects manager, each by its distance along the ground, in the manager's order.
// A manager that is not running answers empty lists. Main thread only.

#include <vector>

#include "battle/terrain/interactables/interactable_data.h"

namespace quillmoor::terrain {

class TerrainObjectsManager;
class TerrainInteractableObject;

class TerrainObjectsManagerExtension {
 public:
  TerrainObjectsManagerExtension() = delete;

  static std::vector<const TerrainInteractableObject*> GetActiveInteractableObjects(
      const TerrainObjectsManager* manager, TerrainInteractableObjectType targetType);
  static std::vector<float> GetActiveBarrelsSplinePositions(const TerrainObjectsManager* manager);
  static std::vector<float> GetActiveInteractableMinesSplinePositions(const TerrainObjectsManager* manager);
  static std::vector<float> GetActiveResourcesPacksSplinePositions(const TerrainObjectsManager* manager);
  static std::vector<float> GetActiveHealPacksSplinePositions(const TerrainObjectsManager* manager);
  // The distances of one kind's live objects (the four above by type).
  static std::vector<float> GetActiveSplinePositions(const TerrainObjectsManager* manager,
                                                     TerrainInteractableObjectType targetType);
};

}  // namespace quillmoor::terrain
