#pragma once
// The reusable states of a battle's start: preparation (look, wind, line-up, charge), the clearing of
// a pool, the level's creation through the level manager, the wait for the battle's start and the
// level's destruction. Every state is made once with the game flow and entered again for every
// battle; each entry replaces the results of the previous one.
//
// - PrepareLevelState: its mode's look and line-up, then one battle charge when the mode takes one;
//   closes in its entry. The random look avoids the terrain and colour scheme of the last completed
//   battle (nothing after an exit, whose creation cleared the last result), unless the battle count
//   has its own; a developer colour scheme id the config knows wins, an unknown one is logged.
// - CreateLevelState<TInitData, TLevel>: builds the init data, has the level manager create the
//   level and closes 0.1 s of scaled game time after it runs; leaving it first cancels the rest.
// - ClearResourcesState: clears its pool (handed-out copies too), releases the textures nothing holds
//   any more, and closes.
// - DestroyLevelState: destroys the current level and closes once its scene is gone; a failed
//   destroy is logged and the state stays (the flow must not run on with a half-gone battle).

#include <functional>
#include <memory>
#include <random>
#include <string>

#include "battle/flow/levels/level.h"
#include "battle/level/levels/level_data.h"
#include "contracts/flow/level_preparation.h"
#include "contracts/flow/service_interfaces.h"
#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "flow/level/game_mode_services.h"
#include "foundation/flow/sequencer_state.h"

namespace quillmoor::settings {
class IBattleStatisticPrefs;
}

namespace quillmoor::flow {

using settings::LevelType;

class PrepareLevelState : public foundation::SequencerState {
 public:
  std::shared_ptr<level::ILevelConfigData> LevelConfigData;
  std::shared_ptr<IMatchmakingData> MatchmakingData;

  // Null: the services' (tests set their own).
  std::shared_ptr<ILevelManager> LevelManager;
  std::shared_ptr<IBattleChargesGate> ChargesGate;
  std::shared_ptr<ILevelMatchmaking> Matchmaking;
  std::shared_ptr<settings::IBattleStatisticPrefs> BattleStatistics;
  std::shared_ptr<IGameModeService> ModeServiceOverride;
  // Null: a shared engine.
  std::mt19937* Random = nullptr;

  virtual LevelType GetLevelType() const = 0;
  virtual settings::GameMode GetGameMode() const = 0;
  virtual bool ShouldTakeCharge() const = 0;
  // The mode's service; null leaves the battle without wind (logged).
  virtual std::shared_ptr<IGameModeService> ModeService() const = 0;
  virtual std::shared_ptr<IMatchmakingData> GetMatchmakingData();
  virtual std::shared_ptr<level::ILevelConfigData> GetConfigData() = 0;

  void OnEnter() override;

  std::shared_ptr<level::LevelConfigData> CreateLevelConfigDataRandom();
  // The terrain and colour scheme at those places of the level type's configs, no wind.
  std::shared_ptr<level::LevelConfigData> CreateTutorialLevelConfigDataIndex(int terrainIndex, int colorSchemeIndex);
  std::shared_ptr<level::LevelConfigData> CreateTutorialLevelConfigDataFirst() {
    return CreateTutorialLevelConfigDataIndex(0, 0);
  }

 protected:
  std::shared_ptr<ILevelManager> Manager() const;
  bool DrawWind() const;
};

// A plain mode: the random look and the mode's line-up.
template <LevelType Type, settings::GameMode Mode, bool TakesCharge, class TModeService>
class PrepareRandomLookLevelState : public PrepareLevelState {
 public:
  LevelType GetLevelType() const override { return Type; }
  settings::GameMode GetGameMode() const override { return Mode; }
  bool ShouldTakeCharge() const override { return TakesCharge; }
  std::shared_ptr<IGameModeService> ModeService() const override;
  std::shared_ptr<level::ILevelConfigData> GetConfigData() override { return CreateLevelConfigDataRandom(); }
};

std::shared_ptr<IGameModeService> FindModeService(settings::GameMode mode);

template <LevelType Type, settings::GameMode Mode, bool TakesCharge, class TModeService>
std::shared_ptr<IGameModeService> PrepareRandomLookLevelState<Type, Mode, TakesCharge, TModeService>::ModeService()
    const {
  return ModeServiceOverride ? ModeServiceOverride : FindModeService(Mode);
}

class PrepareCommonLevelState final
    : public PrepareRandomLookLevelState<LevelType::Common, settings::GameMode::Common, true, ICommonModeService> {};
class PrepareCompetitionLevelState final
    : public PrepareRandomLookLevelState<LevelType::Competition, settings::GameMode::Competition, true,
                                         ICompetitionModeService> {};
class PrepareRandomInsanityLevelState final
    : public PrepareRandomLookLevelState<LevelType::RandomInsanity, settings::GameMode::RandomInsanity, true,
                                         IRandomInsanityModeService> {};
class PrepareVersusFriendLevelState final
    : public PrepareRandomLookLevelState<LevelType::VersusFriend, settings::GameMode::VersusFriend, false,
                                         IVersusFriendModeService> {};

// The campaign: the look and line-up of its current stage, the look drawn once for both the
// prematch screen and the level; the stage has a fort when the right side's first wave holds one.
class PrepareCampaignLevelState final : public PrepareLevelState {
 public:
  // The stage played: the campaign mode service's current stage, read on entry.
  CampaignStage CurrentStage;
  // The stage's terrain and colour scheme (its location's; a stage without settings keeps these).
  std::string StageTerrainId;
  std::string StageColorSchemeId;
  std::shared_ptr<level::CampaignLevelConfigData> CampaignLevelConfigData;

  LevelType GetLevelType() const override { return LevelType::Campaign; }
  settings::GameMode GetGameMode() const override { return settings::GameMode::Campaign; }
  bool ShouldTakeCharge() const override { return true; }
  std::shared_ptr<IGameModeService> ModeService() const override;
  std::shared_ptr<level::ILevelConfigData> GetConfigData() override;
  // The mode's line-up, then the fort check; throws teams::MatchmakingException "WaveData is null"
  // when the right side has no first wave.
  std::shared_ptr<IMatchmakingData> GetMatchmakingData() override;
  void OnEnter() override;

 private:
  std::shared_ptr<level::CampaignLevelConfigData> GetCampaignConfigData();
};

// The base of every mode's creation state.
class CreateLevelStateBase : public foundation::SequencerState {
 public:
  static constexpr double PostLoadDelay = 0.1;
  using ConfigDataCallback = std::function<std::shared_ptr<level::ILevelConfigData>()>;
  using MatchmakingDataCallback = std::function<std::shared_ptr<IMatchmakingData>()>;

  CreateLevelStateBase(ConfigDataCallback getLevelConfigDataCallback,
                       MatchmakingDataCallback getMatchmakingDataCallback,
                       std::shared_ptr<level::ILevelCallbackSettings> levelCallbackSettings)
      : get_config_data_(std::move(getLevelConfigDataCallback)),
        get_matchmaking_data_(std::move(getMatchmakingDataCallback)),
        level_callback_settings_(std::move(levelCallbackSettings)) {}

  std::shared_ptr<level::ILevelConfigData> ConfigData() const { return get_config_data_ ? get_config_data_() : nullptr; }
  std::shared_ptr<IMatchmakingData> MatchmakingData() const {
    return get_matchmaking_data_ ? get_matchmaking_data_() : nullptr;
  }
  const std::shared_ptr<level::ILevelCallbackSettings>& LevelCallbackSettings() const noexcept {
    return level_callback_settings_;
  }
  // Null: the services'.
  std::shared_ptr<ILevelManager> LevelManager;

  void OnEnter() override;
  void OnExit() override;

 protected:
  virtual engine::Task<void> CreateLevel(engine::CancellationToken token) = 0;
  std::shared_ptr<ILevelManager> Manager() const;

 private:
  engine::Task<void> Run(engine::CancellationToken token);

  ConfigDataCallback get_config_data_;
  MatchmakingDataCallback get_matchmaking_data_;
  std::shared_ptr<level::ILevelCallbackSettings> level_callback_settings_;
  std::unique_ptr<engine::CancellationTokenSource> token_source_;
};

template <class TInitData, class TLevel>
class CreateLevelState : public CreateLevelStateBase {
 public:
  using CreateLevelStateBase::CreateLevelStateBase;
  const std::shared_ptr<TLevel>& CreatedLevel() const noexcept { return created_level_; }

 protected:
  virtual std::shared_ptr<TInitData> CreateLevelInitData() = 0;
  engine::Task<void> CreateLevel(engine::CancellationToken token) override {
    auto initData = CreateLevelInitData();
    auto manager = Manager();
    if (!manager) throw std::runtime_error("CreateLevelState: no level manager");
    auto creating = manager->template CreateLevel<TLevel, TInitData>(initData, token);
    auto created = co_await creating;
    created_level_ = created;
  }

 private:
  std::shared_ptr<TLevel> created_level_;
};

class CreateCommonLevelState final : public CreateLevelState<level::CommonLevelInitData, level::CommonLevel> {
 public:
  using CreateLevelState::CreateLevelState;

 protected:
  std::shared_ptr<level::CommonLevelInitData> CreateLevelInitData() override;
};

class WaitForLevelStartState final : public foundation::SequencerState {
 public:
  std::shared_ptr<ILevelManager> LevelManager;
  void OnEnter() override;
  void OnExit() override;

 private:
  level::ILevelFlowEvents* events_ = nullptr;
  std::weak_ptr<level::ILevel> level_;
  int token_ = 0;
};

class ClearResourcesState final : public foundation::SequencerState {
 public:
  // The pool's name; empty clears none.
  std::string ClearingPool;
  void OnEnter() override;
};

class DestroyLevelState final : public foundation::SequencerState {
 public:
  std::shared_ptr<ILevelManager> LevelManager;
  void OnEnter() override;

 private:
  engine::Task<void> Destroy(std::shared_ptr<ILevelManager> manager);
};

}  // namespace quillmoor::flow
