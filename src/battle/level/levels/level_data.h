#pragma once
// What a battle starts from and what it hands back: the init data each mode's creation state
// builds, the callbacks by which a battle reaches the game flow, and the result data the level
// builds when the battle is completed. Only what the level and the level manager read so far.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "battle/level/levels/level_config_data.h"
#include "battle/level/levels/level_rewards.h"
#include "contracts/flow/level_preparation.h"
#include "contracts/settings/enums.h"
#include "settings/campaign/campaign_level_configs_container.h"
#include "settings/levels/common_level_configs_container.h"

namespace quillmoor::flow {
class ICompetitionModeService;
}

namespace quillmoor::level {

using settings::GameMode;
using settings::LevelResultType;
using settings::TeamType;

// How a battle reaches the game flow: its finish, the battle screen's exit and settings buttons
// and the moment the battle screen is shown.
class ILevelCallbackSettings {
 public:
  virtual ~ILevelCallbackSettings() = default;
  virtual void OnFinishRequested(LevelResultType result) = 0;
  virtual void OnExitLevelRequested() = 0;
  virtual void OnSettingsRequested() = 0;
  virtual void OnInGameScreenShown() = 0;
};

// Callback settings made of plain functions; an unset one does nothing.
class LevelCallbackSettings final : public ILevelCallbackSettings {
 public:
  std::function<void(LevelResultType)> FinishRequested;
  std::function<void()> ExitLevelRequested;
  std::function<void()> SettingsRequested;
  std::function<void()> InGameScreenShown;

  void OnFinishRequested(LevelResultType result) override {
    if (FinishRequested) FinishRequested(result);
  }
  void OnExitLevelRequested() override {
    if (ExitLevelRequested) ExitLevelRequested();
  }
  void OnSettingsRequested() override {
    if (SettingsRequested) SettingsRequested();
  }
  void OnInGameScreenShown() override {
    if (InGameScreenShown) InGameScreenShown();
  }
};

class ILevelInitData {
 public:
  virtual ~ILevelInitData() = default;
  // The running battle's game mode.
  virtual GameMode Mode() const = 0;
  // The look its preparation chose (null when made without one).
  virtual std::shared_ptr<ILevelConfigData> GetLevelConfigData() const = 0;
  // Who fights: the line-up the mode's matchmaking built (a teams::MatchmakingData in the game).
  // Null while a start sequence gives none.
  virtual std::shared_ptr<flow::IMatchmakingData> GetMatchmakingData() const = 0;
  virtual std::shared_ptr<ILevelCallbackSettings> GetLevelCallbackSettings() const = 0;
  virtual bool HasPredefinedDrones() const = 0;
};

class BaseLevelInitData : public ILevelInitData {
 public:
  BaseLevelInitData(GameMode mode, std::shared_ptr<ILevelCallbackSettings> callbacks)
      : mode_(mode), callbacks_(std::move(callbacks)) {}
  BaseLevelInitData(GameMode mode, std::shared_ptr<ILevelConfigData> levelConfigData,
                    std::shared_ptr<flow::IMatchmakingData> matchmakingData,
                    std::shared_ptr<ILevelCallbackSettings> callbacks)
      : mode_(mode),
        level_config_data_(std::move(levelConfigData)),
        matchmaking_data_(std::move(matchmakingData)),
        callbacks_(std::move(callbacks)) {}
  GameMode Mode() const override { return mode_; }
  std::shared_ptr<ILevelConfigData> GetLevelConfigData() const override { return level_config_data_; }
  std::shared_ptr<flow::IMatchmakingData> GetMatchmakingData() const override { return matchmaking_data_; }
  std::shared_ptr<ILevelCallbackSettings> GetLevelCallbackSettings() const override { return callbacks_; }
  bool HasPredefinedDrones() const override { return false; }
  void SetPreparedData(std::shared_ptr<ILevelConfigData> configData, std::shared_ptr<flow::IMatchmakingData> matchmaking) {
    level_config_data_ = std::move(configData);
    matchmaking_data_ = std::move(matchmaking);
  }

 private:
  GameMode mode_;
  std::shared_ptr<ILevelConfigData> level_config_data_;
  std::shared_ptr<flow::IMatchmakingData> matchmaking_data_;
  std::shared_ptr<ILevelCallbackSettings> callbacks_;
};

class CommonLevelInitData final : public BaseLevelInitData {
 public:
  explicit CommonLevelInitData(std::shared_ptr<ILevelCallbackSettings> callbacks = nullptr)
      : BaseLevelInitData(GameMode::Common, std::move(callbacks)) {}
  CommonLevelInitData(std::shared_ptr<ILevelConfigData> levelConfigData,
                      std::shared_ptr<flow::IMatchmakingData> matchmakingData,
                      std::shared_ptr<ILevelCallbackSettings> callbacks,
                      std::optional<settings::CommonLevelConfig> levelConfig)
      : BaseLevelInitData(GameMode::Common, std::move(levelConfigData), std::move(matchmakingData),
                          std::move(callbacks)),
        level_config_(std::move(levelConfig)) {}
  // The stage's prizes; none for a battle started without them.
  const std::optional<settings::CommonLevelConfig>& LevelConfig() const noexcept { return level_config_; }

 private:
  std::optional<settings::CommonLevelConfig> level_config_;
};

class CompetitionLevelInitData final : public BaseLevelInitData {
 public:
  explicit CompetitionLevelInitData(std::shared_ptr<ILevelCallbackSettings> callbacks = nullptr)
      : BaseLevelInitData(GameMode::Competition, std::move(callbacks)) {}
  CompetitionLevelInitData(std::shared_ptr<ILevelConfigData> levelConfigData,
                           std::shared_ptr<flow::IMatchmakingData> matchmakingData,
                           std::shared_ptr<ILevelCallbackSettings> callbacks,
                           std::shared_ptr<flow::ICompetitionModeService> modeService = nullptr,
                           std::optional<settings::CompetitionLevelConfig> levelConfig = std::nullopt)
      : BaseLevelInitData(GameMode::Competition, std::move(levelConfigData), std::move(matchmakingData),
                          std::move(callbacks)),
        mode_service_(std::move(modeService)),
        level_config_(std::move(levelConfig)) {}
  // The mode's service (null in a battle started without one).
  const std::shared_ptr<flow::ICompetitionModeService>& ModeService() const noexcept { return mode_service_; }
  // The prize of the stage played; none for a stage without one.
  const std::optional<settings::CompetitionLevelConfig>& LevelConfig() const noexcept { return level_config_; }

 private:
  std::shared_ptr<flow::ICompetitionModeService> mode_service_;
  std::optional<settings::CompetitionLevelConfig> level_config_;
};

class VersusFriendLevelInitData final : public BaseLevelInitData {
 public:
  VersusFriendLevelInitData(std::shared_ptr<ILevelConfigData> levelConfigData,
                            std::shared_ptr<flow::IMatchmakingData> matchmakingData,
                            std::shared_ptr<ILevelCallbackSettings> callbacks)
      : BaseLevelInitData(GameMode::VersusFriend, std::move(levelConfigData), std::move(matchmakingData),
                          std::move(callbacks)) {}
};

using WaveIndices = std::map<TeamType, int>;

class ILevelResultData {
 public:
  virtual ~ILevelResultData() = default;
  virtual LevelResultType ResultType() const = 0;
  virtual std::shared_ptr<ILevelInitData> InitData() const = 0;
  // The line-up the battle was fought with (the init data's) and each side's wave at its end.
  virtual std::shared_ptr<flow::IMatchmakingData> GetMatchmakingData() const = 0;
  virtual const WaveIndices& CurrentWaveIndices() const = 0;
  // What the battle earned; null for a result built without the level's reward generator.
  virtual std::shared_ptr<ILevelResultRewards> Rewards() const = 0;
};

class LevelResultData : public ILevelResultData {
 public:
  LevelResultData(LevelResultType result, std::shared_ptr<ILevelInitData> initData)
      : result_(result),
        init_data_(std::move(initData)),
        matchmaking_data_(init_data_ ? init_data_->GetMatchmakingData() : nullptr) {}
  LevelResultData(LevelResultType result, std::shared_ptr<ILevelInitData> initData,
                  std::shared_ptr<flow::IMatchmakingData> matchmakingData, WaveIndices waveIndices)
      : result_(result),
        init_data_(std::move(initData)),
        matchmaking_data_(std::move(matchmakingData)),
        wave_indices_(std::move(waveIndices)) {}
  LevelResultType ResultType() const override { return result_; }
  std::shared_ptr<ILevelInitData> InitData() const override { return init_data_; }
  std::shared_ptr<flow::IMatchmakingData> GetMatchmakingData() const override { return matchmaking_data_; }
  const WaveIndices& CurrentWaveIndices() const override { return wave_indices_; }
  std::shared_ptr<ILevelResultRewards> Rewards() const override { return rewards_; }
  void SetRewards(std::shared_ptr<ILevelResultRewards> rewards) { rewards_ = std::move(rewards); }

 private:
  LevelResultType result_;
  std::shared_ptr<ILevelInitData> init_data_;
  std::shared_ptr<flow::IMatchmakingData> matchmaking_data_;
  WaveIndices wave_indices_;
  std::shared_ptr<ILevelResultRewards> rewards_;
};

class CommonLevelResultData final : public LevelResultData {
 public:
  using LevelResultData::LevelResultData;
};

class CompetitionLevelResultData final : public LevelResultData {
 public:
  CompetitionLevelResultData(LevelResultType result, std::shared_ptr<ILevelInitData> initData)
      : LevelResultData(result, initData), level_config_(ConfigOf(initData)) {}
  CompetitionLevelResultData(LevelResultType result, std::shared_ptr<ILevelInitData> initData,
                             std::shared_ptr<flow::IMatchmakingData> matchmakingData, WaveIndices waveIndices)
      : LevelResultData(result, initData, std::move(matchmakingData), std::move(waveIndices)),
        level_config_(ConfigOf(initData)) {}
  // The played stage's prize, as the init data had it.
  const std::optional<settings::CompetitionLevelConfig>& LevelConfig() const noexcept { return level_config_; }

 private:
  static std::optional<settings::CompetitionLevelConfig> ConfigOf(const std::shared_ptr<ILevelInitData>& initData) {
    const auto* competition = dynamic_cast<const CompetitionLevelInitData*>(initData.get());
    return competition ? competition->LevelConfig() : std::nullopt;
  }
  std::optional<settings::CompetitionLevelConfig> level_config_;
};

class VersusFriendLevelResultData final : public LevelResultData {
 public:
  using LevelResultData::LevelResultData;
};

}  // namespace quillmoor::level
