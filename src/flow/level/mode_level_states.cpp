/*
 * Turns the look and line-up a battle's preparation left behind into the init data of its mode's
 * level. The base state's CreateLevel calls these builders first and only then looks for the level
 * manager, so no level may be used here. Look and line-up come through callbacks on every call,
 * which lets a reused state pick up the newest preparation.
 */
#include "flow/level/mode_level_states.h"

#include "foundation/services/cached_services.h"

namespace quillmoor::flow {

std::shared_ptr<level::CampaignLevelInitData> CreateCampaignLevelState::CreateLevelInitData() {
  auto config = ConfigData();
  auto campaign = std::dynamic_pointer_cast<level::ICampaignLevelConfigData>(config);
  // A plain look is wrapped with its colour scheme, terrain and wind kept, because the campaign
  // init data takes only a campaign config. A null config is not wrapped and goes on as null.
  if (!campaign && config)
    campaign = std::make_shared<level::CampaignLevelConfigData>(level::LevelConfigData(
        config->CurrentColorSchemeId(), config->CurrentTerrainId(), config->ColorSchemesConfig(),
        config->TerrainsConfig(), config->HasWind()));
  if (StageCallback) {
    const CampaignStage stage = StageCallback();
    return std::make_shared<level::CampaignLevelInitData>(campaign, MatchmakingData(), LevelCallbackSettings(),
                                                          stage.config, stage.index);
  }
  return std::make_shared<level::CampaignLevelInitData>(campaign, MatchmakingData(), LevelCallbackSettings(),
                                                        std::nullopt, 0);
}

std::shared_ptr<level::CompetitionLevelInitData> CreateCompetitionLevelState::CreateLevelInitData() {
  // The mode service and the level config are read anew for each creation, not kept in the state.
  return std::make_shared<level::CompetitionLevelInitData>(ConfigData(), MatchmakingData(), LevelCallbackSettings(),
                                                           foundation::CachedServices::CompetitionModeService(),
                                                           CurrentCompetitionLevelConfig());
}

std::shared_ptr<level::VersusFriendLevelInitData> CreateVersusFriendLevelState::CreateLevelInitData() {
  return std::make_shared<level::VersusFriendLevelInitData>(ConfigData(), MatchmakingData(), LevelCallbackSettings());
}

std::shared_ptr<level::RandomInsanityLevelInitData> CreateRandomInsanityLevelState::CreateLevelInitData() {
  return std::make_shared<level::RandomInsanityLevelInitData>(ConfigData(), MatchmakingData(),
                                                              LevelCallbackSettings());
}

}  // namespace quillmoor::flow
