#pragma once
// Picks the battle's terrain template and creates it under the level's root. The developer
// override (foundation::OverrideDevContentProperties::PreAssembledTerrainId) wins over the level's
// terrain id when it names a template of the registry. In campaign levels with a fort,
// CampaignTerrainManager then flattens the right part of the authored curve to a fixed height and
// ends the vehicles' motion bounds at the fort.

#include <memory>
#include <string>

#include "battle/terrain/controller/terrain_controller.h"
#include "foundation/assets/asset_link.h"
#include "foundation/assets/concrete_registries.h"

namespace quillmoor::engine {
class Transform;
}

namespace quillmoor::terrain {

class TerrainManager {
 public:
  virtual ~TerrainManager();

  // Throws foundation::AssetReferenceNotFoundException for an id the registry lacks, TerrainException
  // when the template has no TerrainController, and what loading the template throws.
  void Initialize(const std::string& terrainId, const foundation::ReferencesStorageString& terrainsStorage,
                  engine::Transform* root);
  // Releases the template link (the created terrain stays with the level's root).
  void Deinitialize();

  const std::string& TerrainId() const noexcept { return terrain_id_; }
  const std::shared_ptr<TerrainController>& GetTerrainController() const noexcept { return terrain_controller_; }
  const std::shared_ptr<foundation::AssetLink>& SelectedTerrainLink() const noexcept { return link_; }

 private:
  const foundation::ReferencesStorageString* terrains_storage_ = nullptr;
  std::shared_ptr<foundation::AssetLink> link_;
  std::string terrain_id_;
  std::shared_ptr<TerrainController> terrain_controller_;
};

class CampaignTerrainManager : public TerrainManager {
 public:
  float enemyTerrainHeight = -30.0f;
  // Fractions of the curve's width.
  float flattenStartDistance = 0.5f;
  float flattenEndDistance = 0.75f;

  void Initialize(const std::string& terrainId, const foundation::ReferencesStorageString& terrainsStorage,
                  engine::Transform* root, bool hasFort);

  // The flattening alone, on any curve: every control point after the first at a fraction t of
  // the curve's width at or above flattenStartDistance moves k = min(1, (t − start) / (end − start))
  // of the way to enemyTerrainHeight (X, Z and handles kept). The curve is refreshed.
  void FlattenCurve(engine::BezierCurve& curve) const;
  // Flattens the terrain's curve, resamples it and ends its motion bounds at the fort.
  void ApplyFort(TerrainController& terrain) const;
};

}  // namespace quillmoor::terrain
