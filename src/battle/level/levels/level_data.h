#pragma once
// What a battle starts from and what it hands back: the init data each mode's creation state
// builds, the callbacks by which a battle reaches the game flow, and the result data the level
// builds when the battle is completed. Only what the level and the level manager read so far.

#include <functional>
#include <memory>

#include "battle/level/levels/level_config_data.h"
#include "contracts/flow/level_preparation.h"
#include "contracts/settings/enums.h"

namespace quillmoor::level {

using settings::GameMode;
using settings::LevelResultType;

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
  virtual std::shared_ptr<ILevelCallbackSettings> GetLevelCallbackSettings() const = 0;
  // The look its preparation chose (null when made without one).
  virtual std::shared_ptr<ILevelConfigData> GetLevelConfigData() const { return nullptr; }
  // The line-up its preparation generated (null when made without one).
  virtual std::shared_ptr<flow::IMatchmakingData> GetMatchmakingData() const { return nullptr; }
};

class BaseLevelInitData : public ILevelInitData {
 public:
  BaseLevelInitData(GameMode mode, std::shared_ptr<ILevelCallbackSettings> callbacks)
      : mode_(mode), callbacks_(std::move(callbacks)) {}
  GameMode Mode() const override { return mode_; }
  std::shared_ptr<ILevelCallbackSettings> GetLevelCallbackSettings() const override { return callbacks_; }
  std::shared_ptr<ILevelConfigData> GetLevelConfigData() const override { return config_data_; }
  std::shared_ptr<flow::IMatchmakingData> GetMatchmakingData() const override { return matchmaking_data_; }
  void SetPreparedData(std::shared_ptr<ILevelConfigData> configData, std::shared_ptr<flow::IMatchmakingData> matchmaking) {
    config_data_ = std::move(configData);
    matchmaking_data_ = std::move(matchmaking);
  }

 private:
  GameMode mode_;
  std::shared_ptr<ILevelCallbackSettings> callbacks_;
  std::shared_ptr<ILevelConfigData> config_data_;
  std::shared_ptr<flow::IMatchmakingData> matchmaking_data_;
};

class CommonLevelInitData final : public BaseLevelInitData {
 public:
  explicit CommonLevelInitData(std::shared_ptr<ILevelCallbackSettings> callbacks = nullptr)
      : BaseLevelInitData(GameMode::Common, std::move(callbacks)) {}
};

class CompetitionLevelInitData final : public BaseLevelInitData {
 public:
  explicit CompetitionLevelInitData(std::shared_ptr<ILevelCallbackSettings> callbacks = nullptr)
      : BaseLevelInitData(GameMode::Competition, std::move(callbacks)) {}
};

class ILevelResultData {
 public:
  virtual ~ILevelResultData() = default;
  virtual LevelResultType ResultType() const = 0;
  virtual std::shared_ptr<ILevelInitData> InitData() const = 0;
};

class LevelResultData : public ILevelResultData {
 public:
  LevelResultData(LevelResultType result, std::shared_ptr<ILevelInitData> initData)
      : result_(result), init_data_(std::move(initData)) {}
  LevelResultType ResultType() const override { return result_; }
  std::shared_ptr<ILevelInitData> InitData() const override { return init_data_; }

 private:
  LevelResultType result_;
  std::shared_ptr<ILevelInitData> init_data_;
};

class CommonLevelResultData final : public LevelResultData {
 public:
  using LevelResultData::LevelResultData;
};

class CompetitionLevelResultData final : public LevelResultData {
 public:
  using LevelResultData::LevelResultData;
};

}  // namespace quillmoor::level
