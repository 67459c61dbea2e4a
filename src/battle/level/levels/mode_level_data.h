#pragma once
// The init and result data of the campaign and random-insanity battles (the other modes' are in
// level_data.h).

#include <memory>
#include <optional>

#include "battle/level/levels/level_data.h"
#include "settings/campaign/campaign_level_configs_container.h"

namespace quillmoor::level {

// A campaign stage's battle: its look is the stage's, with its fort known once the line-up exists.
class CampaignLevelInitData final : public BaseLevelInitData {
 public:
  explicit CampaignLevelInitData(std::shared_ptr<ILevelCallbackSettings> callbacks = nullptr)
      : BaseLevelInitData(GameMode::Campaign, std::move(callbacks)) {}
  CampaignLevelInitData(std::shared_ptr<ICampaignLevelConfigData> levelConfigData,
                        std::shared_ptr<flow::IMatchmakingData> matchmakingData,
                        std::shared_ptr<ILevelCallbackSettings> callbacks,
                        std::optional<settings::CampaignLevelConfig> levelConfig, int currentStageIndex)
      : BaseLevelInitData(GameMode::Campaign, levelConfigData, std::move(matchmakingData), std::move(callbacks)),
        campaign_config_data_(std::move(levelConfigData)),
        level_config_(std::move(levelConfig)),
        current_stage_index_(currentStageIndex) {}
  // The stage's settings; none for a battle started without a stage.
  const std::optional<settings::CampaignLevelConfig>& LevelConfig() const noexcept { return level_config_; }
  // The same look as GetLevelConfigData, with its fort.
  const std::shared_ptr<ICampaignLevelConfigData>& CampaignLevelConfigData() const noexcept {
    return campaign_config_data_;
  }
  int CurrentStageIndex() const noexcept { return current_stage_index_; }
  bool HasPredefinedDrones() const override { return level_config_ && level_config_->HasDrones(); }

 private:
  std::shared_ptr<ICampaignLevelConfigData> campaign_config_data_;
  std::optional<settings::CampaignLevelConfig> level_config_;
  int current_stage_index_ = 0;
};

// One tank a side; the draft before the first turn picks their weapons.
class RandomInsanityLevelInitData final : public BaseLevelInitData {
 public:
  explicit RandomInsanityLevelInitData(std::shared_ptr<ILevelCallbackSettings> callbacks = nullptr)
      : BaseLevelInitData(GameMode::RandomInsanity, std::move(callbacks)) {}
  RandomInsanityLevelInitData(std::shared_ptr<ILevelConfigData> levelConfigData,
                              std::shared_ptr<flow::IMatchmakingData> matchmakingData,
                              std::shared_ptr<ILevelCallbackSettings> callbacks)
      : BaseLevelInitData(GameMode::RandomInsanity, std::move(levelConfigData), std::move(matchmakingData),
                          std::move(callbacks)) {}
};

class CampaignLevelResultData final : public LevelResultData {
 public:
  CampaignLevelResultData(LevelResultType result, const std::shared_ptr<CampaignLevelInitData>& initData,
                          std::shared_ptr<flow::IMatchmakingData> matchmakingData, WaveIndices waveIndices)
      : LevelResultData(result, initData, std::move(matchmakingData), std::move(waveIndices)),
        level_config_(initData ? initData->LevelConfig() : std::nullopt),
        current_stage_index_(initData ? initData->CurrentStageIndex() : 0) {}
  const std::optional<settings::CampaignLevelConfig>& LevelConfig() const noexcept { return level_config_; }
  int CurrentStageIndex() const noexcept { return current_stage_index_; }

 private:
  std::optional<settings::CampaignLevelConfig> level_config_;
  int current_stage_index_;
};

class RandomInsanityLevelResultData final : public LevelResultData {
 public:
  using LevelResultData::LevelResultData;
};

}  // namespace quillmoor::level
