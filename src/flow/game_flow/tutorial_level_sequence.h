#pragma once
// The tutorial battles straight after the first launch, without the main menu:
//
//   "start_level_interstitial_state" → "prepare_level_state_tutorial" → ("tutorial_show_prematch_screen"
//   → "clear_main_menu_pool_tutorial" →) "level_creation_tutorial" → ("tutorial_hide_prematch_screen" →)
//   "unblock_banner_tutorial" → "gameplay_tutorial"
//
// The bracketed steps run only when the start screen is not skipped (the prematch screen itself is a
// stand-in until it exists). The battle's outcome leads by "to_level_win_result", "_fail_", "_draw_"
// or "to_level_exit" into its chain: the tutorial pre-result step, the cover, the level destroyed,
// the gameplay pool cleared, the uncover, the post-result step; a win goes straight into the next
// tutorial battle while the start screen is still skipped (read after the win was counted), every
// other end reaches "tutorial_level_exit". There is no result screen in these battles yet.
//
// The pre-result step completes the level for every outcome but an exit, also for a win whose
// rewards the tutorial withholds (so a later win screen finds its result data); it sends
// "match_finish" and counts the battle for the tutorial level: a win always, another outcome only
// while the tutorial counts lost battles, so an early lost battle is played again.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flow/game_flow/level_sequences.h"

namespace quillmoor::settings {
class IBattleStatisticPrefs;
}

namespace quillmoor::flow {

class PrepareTutorialLevelState final : public PrepareLevelState {
 public:
  LevelType GetLevelType() const override { return LevelType::Tutorial; }
  settings::GameMode GetGameMode() const override { return settings::GameMode::Common; }
  bool ShouldTakeCharge() const override { return false; }
  std::shared_ptr<IGameModeService> ModeService() const override { return nullptr; }
  std::shared_ptr<level::ILevelConfigData> GetConfigData() override { return CreateTutorialLevelConfigDataIndex(0, 0); }
};

class TutorialPreResultState : public foundation::SequencerState {
 public:
  virtual LevelResultType ResultType() const = 0;
  virtual bool ShouldApplyRewards() const = 0;
  void OnEnter() override;

  // Null: the services' (tests set their own).
  std::shared_ptr<ILevelManager> LevelManager;
  std::shared_ptr<ITutorialService> TutorialService;
  std::shared_ptr<settings::IBattleStatisticPrefs> BattleStatistics;
  std::shared_ptr<ICommonModeService> CommonModeService;
  static constexpr const char* kEventSource = "tutorial_level";

 protected:
  std::shared_ptr<ITutorialService> Tutorial() const;
};

class TutorialPreWinResultState final : public TutorialPreResultState {
 public:
  LevelResultType ResultType() const override { return LevelResultType::Success; }
  bool ShouldApplyRewards() const override;
};
class TutorialPreFailResultState final : public TutorialPreResultState {
 public:
  LevelResultType ResultType() const override { return LevelResultType::Fail; }
  bool ShouldApplyRewards() const override { return true; }
};
class TutorialPreDrawResultState final : public TutorialPreResultState {
 public:
  LevelResultType ResultType() const override { return LevelResultType::Draw; }
  bool ShouldApplyRewards() const override { return true; }
};
class TutorialPreExitResultState final : public TutorialPreResultState {
 public:
  LevelResultType ResultType() const override { return LevelResultType::Exit; }
  bool ShouldApplyRewards() const override { return false; }
};

class TutorialPostResultState final : public foundation::SequencerState {
 public:
  void OnEnter() override;
};

class TutorialLevelSequence final : public BaseLevelSequence {
 public:
  // `shouldSkipStartScreen` is read whenever a transition is chosen.
  TutorialLevelSequence(foundation::ISequencer& sequencer, std::string mainMenuPool, std::string gameplayPool,
                        std::shared_ptr<level::ILevelCallbackSettings> callbacks,
                        std::function<bool()> shouldSkipStartScreen);
  const std::shared_ptr<PrepareTutorialLevelState>& PrepareState() const noexcept { return prepare_; }
  const std::shared_ptr<DefaultGameplayState>& GameplayState() const noexcept { return gameplay_; }
  // The pre-result steps, in the order exit, win, fail, draw.
  const std::vector<std::shared_ptr<TutorialPreResultState>>& PreResultStates() const noexcept { return pre_results_; }

 private:
  std::shared_ptr<PrepareTutorialLevelState> prepare_;
  std::shared_ptr<DefaultGameplayState> gameplay_;
  std::vector<std::shared_ptr<TutorialPreResultState>> pre_results_;
};

}  // namespace quillmoor::flow
