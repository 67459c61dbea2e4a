#pragma once
// The campaign level's content: the common content with the campaign's terrain load. The terrain is
// the stage's (the prepared look carries the stage location's id); when the stage's first enemy
// wave holds a fort, the right part of the ground is flattened and the vehicles' motion ends at the
// terrain's fort position, where the stage's fort stands. Without campaign init data (a test's plain
// look) the terrain loads as in the other modes.
//
// Scene fields: those of CommonLevelContentController, and "enemyTerrainHeight" (-30),
// "flattenStartDistance" (0.5), "flattenEndDistance" (0.75) for the fort's ground.

#include <memory>
#include <string>

#include "battle/flow/levels/level_content.h"
#include "battle/level/levels/mode_level_data.h"

namespace quillmoor::terrain {
class CampaignTerrainManager;
}

namespace quillmoor::level {

class CampaignLevelContentController final : public CommonLevelContentController {
 public:
  float enemyTerrainHeight = -30.0f;
  float flattenStartDistance = 0.5f;
  float flattenEndDistance = 0.75f;

  CampaignLevelContentController();
  static void Describe(engine::ComponentType<CampaignLevelContentController>& type);
  static void Register();

  terrain::CampaignTerrainManager& CampaignTerrainManager() noexcept { return *campaign_terrain_manager_; }
  // The init data as the campaign's (null outside a campaign battle).
  std::shared_ptr<level::CampaignLevelInitData> CampaignLevelInitData() const;
  // Whether the running battle's stage has a fort (false without campaign init data).
  bool HasFort() const;

 protected:
  void InitializeTerrainManager(const std::string& id, const foundation::ReferencesStorageString& storage,
                                engine::Transform& levelRoot) override;
  // A fort of the stage stands at the terrain's fort position.
  std::unique_ptr<teams::TeamManager> CreateTeamManager() const override;

 private:
  terrain::CampaignTerrainManager* campaign_terrain_manager_ = nullptr;
};

}  // namespace quillmoor::level
