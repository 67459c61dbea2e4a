/*
 * Answers questions about the manager's live objects by walking its active list afresh on each
 * call, keeping no state. The queries by kind differ just in the type they pass down.
 */
#include "battle/terrain/objects/terrain_objects_manager_extension.h"

#include "battle/terrain/interactables/terrain_interactable_object.h"
#include "battle/terrain/objects/terrain_objects_manager.h"

namespace quillmoor::terrain {

// The pointers are borrowed from the manager, which may release an object at any later destroy.
// Use them at once and don't store them across frames.
std::vector<const TerrainInteractableObject*> TerrainObjectsManagerExtension::GetActiveInteractableObjects(
    const TerrainObjectsManager* manager, TerrainInteractableObjectType targetType) {
  std::vector<const TerrainInteractableObject*> found;
  if (manager == nullptr || !manager->IsInitialized()) return found;
  for (const auto& object : manager->ActiveObjects()) {
    // Ground objects that aren't interactable give null here and are skipped.
    const auto* interactable = dynamic_cast<const TerrainInteractableObject*>(object.get());
    // One being torn down has no data and no type any more.
    if (interactable != nullptr && interactable->Type() == targetType) found.push_back(interactable);
  }
  return found;
}

// Takes its filtering and its order from GetActiveInteractableObjects, so a stopped manager gives
// an empty list here too. Positions are a snapshot and don't follow an object that moves
// afterwards.
std::vector<float> TerrainObjectsManagerExtension::GetActiveSplinePositions(const TerrainObjectsManager* manager,
                                                                            TerrainInteractableObjectType targetType) {
  std::vector<float> positions;
  for (const TerrainInteractableObject* object : GetActiveInteractableObjects(manager, targetType))
    positions.push_back(object->SplinePosition());
  return positions;
}

std::vector<float> TerrainObjectsManagerExtension::GetActiveBarrelsSplinePositions(const TerrainObjectsManager* manager) {
  return GetActiveSplinePositions(manager, TerrainInteractableObjectType::Barrel);
}

std::vector<float> TerrainObjectsManagerExtension::GetActiveInteractableMinesSplinePositions(
    const TerrainObjectsManager* manager) {
  return GetActiveSplinePositions(manager, TerrainInteractableObjectType::Mine);
}

std::vector<float> TerrainObjectsManagerExtension::GetActiveResourcesPacksSplinePositions(
    const TerrainObjectsManager* manager) {
  return GetActiveSplinePositions(manager, TerrainInteractableObjectType::ResourcesPack);
}

std::vector<float> TerrainObjectsManagerExtension::GetActiveHealPacksSplinePositions(
    const TerrainObjectsManager* manager) {
  return GetActiveSplinePositions(manager, TerrainInteractableObjectType::HealPack);
}

}  // namespace quillmoor::terrain
