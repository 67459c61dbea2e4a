/*
 * Adapts the common level content controller to campaign levels by supplying a campaign terrain
 * manager and a campaign team manager. The constructor installs the terrain manager, and
 * InitializeTerrainManager later hands it the scene fields along with the fort flag, which HasFort
 * reads from the level's init data.
 */
#include "battle/flow/levels/campaign_level_content.h"

#include "battle/terrain/controller/terrain_manager.h"
#include "teams/team_manager.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::level {

CampaignLevelContentController::CampaignLevelContentController() {
  auto manager = std::make_unique<terrain::CampaignTerrainManager>();
  // The raw pointer has to be taken before the move, which leaves manager null. It does not own
  // the object.
  campaign_terrain_manager_ = manager.get();
  UseTerrainManager(std::move(manager));
}

void CampaignLevelContentController::Describe(engine::ComponentType<CampaignLevelContentController>& type) {
  type.Inherit<CommonLevelContentController>()
      .Field("enemyTerrainHeight", &CampaignLevelContentController::enemyTerrainHeight)
      .Field("flattenStartDistance", &CampaignLevelContentController::flattenStartDistance)
      .Field("flattenEndDistance", &CampaignLevelContentController::flattenEndDistance);
}

void CampaignLevelContentController::Register() {
  CommonLevelContentController::Register();
  engine::ComponentRegistry::RegisterOnce<CampaignLevelContentController>("CampaignLevelContentController");
}

// The level:: prefix is needed because the method's own name hides the type inside the class. The
// result is null when the init data is absent or of another type, which HasFort reports as no
// fort.
std::shared_ptr<level::CampaignLevelInitData> CampaignLevelContentController::CampaignLevelInitData() const {
  return std::dynamic_pointer_cast<level::CampaignLevelInitData>(LevelInitData());
}

bool CampaignLevelContentController::HasFort() const {
  auto initData = CampaignLevelInitData();
  auto config = initData ? initData->CampaignLevelConfigData() : nullptr;
  return config != nullptr && config->HasFort();
}

std::unique_ptr<teams::TeamManager> CampaignLevelContentController::CreateTeamManager() const {
  return std::make_unique<teams::CampaignTeamManager>();
}

void CampaignLevelContentController::InitializeTerrainManager(const std::string& id,
                                                              const foundation::ReferencesStorageString& storage,
                                                              engine::Transform& levelRoot) {
  auto& manager = CampaignTerrainManager();
  // The three values are copied before Initialize so that they are in place when it runs.
  manager.enemyTerrainHeight = enemyTerrainHeight;
  manager.flattenStartDistance = flattenStartDistance;
  manager.flattenEndDistance = flattenEndDistance;
  manager.Initialize(id, storage, &levelRoot, HasFort());
}

}  // namespace quillmoor::level
