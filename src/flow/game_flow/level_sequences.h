#pragma once
// The six level sequences of the game flow and what ties them to it. GameModesTransitionsConfigurator
// adds the five mode roads from "main_screen", "game_mode" and "restart_level_state" to the
// sequences' start states.
//
// The common sequence runs a battle: "start_level_interstitial_state" → "prepare_level_state_common"
// → "common_show_prematch_screen" → "clear_main_menu_pool_common" → "level_creation_common" (behind
// the prematch screen) → "common_hide_prematch_screen" → "gameplay_common", and from the gameplay state's four outcome transitions the result chains (result_sequences.h)
// with the common states; the win, fail and draw chains go on through "result_tournament_state" (the
// tournament screen while a tournament runs) and "post_tournament_interstitial", all four end
// in "common_level_exit". The battle's exit button asks through "Common_Exit_Confirmation_Popup"
// when its template exists. The other modes' sequences are in mode_level_sequences.h, the
// tutorial's in its own file.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "battle/level/levels/level_data.h"
#include "contracts/settings/enums.h"
#include "flow/game_flow/gameplay_states.h"
#include "flow/game_flow/menu_states.h"
#include "flow/game_flow/prematch_states.h"
#include "flow/game_flow/result_sequences.h"
#include "flow/level/level_states.h"
#include "foundation/flow/flow_sequencer.h"
#include "foundation/flow/state_sequence.h"
#include "framework/events/multicast_event.h"

namespace quillmoor::flow {

using settings::GameMode;
using settings::LevelResultType;

// The one place that turns a mode into the transition that starts it and an outcome into the
// transition that leaves the battle.
class TypeConverter {
 public:
  // Throws std::out_of_range naming "gameMode" and the value for a mode without a road (None).
  static std::string GetTransitionForGameMode(GameMode gameMode);
  // Throws std::out_of_range naming "levelResult" and the value for None.
  static std::string GetTransitionForResult(LevelResultType levelResult);
};

// The default callbacks of a battle: its finish fires the result's transition, the battle screen's
// exit button fires "to_level_exit" and its showing hides the loader.
class LevelCallbackSettingsHelper {
 public:
  static std::shared_ptr<level::ILevelCallbackSettings> CreateSettings(GameMode gameMode,
                                                                       std::function<void(const std::string&)> executeTransition,
                                                                       std::function<void()> hideLoaderScreen);
};

class BaseLevelSequence : public foundation::IStateSequence {
 public:
  foundation::StatePtr GetStartState() const override { return start_; }
  foundation::StatePtr GetFinalState() const override { return final_; }
  const std::shared_ptr<level::ILevelCallbackSettings>& LevelCallbackSettings() const noexcept { return callbacks_; }

 protected:
  explicit BaseLevelSequence(std::shared_ptr<level::ILevelCallbackSettings> callbacks)
      : callbacks_(std::move(callbacks)) {}
  void SetStates(foundation::StatePtr start, foundation::StatePtr final) {
    start_ = std::move(start);
    final_ = std::move(final);
  }

 private:
  foundation::StatePtr start_;
  foundation::StatePtr final_;
  std::shared_ptr<level::ILevelCallbackSettings> callbacks_;
};

// Links prepare → clear → create → gameplay with default transitions; prepare starts, gameplay ends.
// The prematch form puts the show state after prepare and the hide state after create.
class BaseStartLevelSequence {
 public:
  static std::shared_ptr<ClearResourcesState> CreateClearResourcesState(foundation::ISequencer& sequencer,
                                                                        const std::string& mainMenuPool,
                                                                        const std::string& id);
  static void CreatePrematchlessSequence(const foundation::StatePtr& prepareLevelState,
                                         const foundation::StatePtr& clearMainMenuResourcesState,
                                         const foundation::StatePtr& createLevelState,
                                         const foundation::StatePtr& gameplayState);
  static void CreatePrematchSequence(const foundation::StatePtr& prepareLevelState,
                                     const foundation::StatePtr& showPrematchState,
                                     const foundation::StatePtr& clearMainMenuResourcesState,
                                     const foundation::StatePtr& createLevelState,
                                     const foundation::StatePtr& hidePrematchState,
                                     const foundation::StatePtr& gameplayState);
  // "<id>_show_prematch_screen" and "<id>_hide_prematch_screen" for the screen `alias`, shown with
  // what `prepare` chose.
  template <class TPrepare>
  static std::pair<std::shared_ptr<CreatePrematchScreenState>, std::shared_ptr<HidePrematchScreenState>>
  CreatePrematchStates(foundation::ISequencer& sequencer, const std::string& id, const std::string& alias,
                       const std::shared_ptr<TPrepare>& prepare) {
    auto show = std::make_shared<CreatePrematchScreenState>(alias);
    sequencer.RegisterState(show, id + "_show_prematch_screen");
    std::weak_ptr<TPrepare> weak = prepare;
    show->Initialize(
        [weak]() -> std::shared_ptr<level::ILevelConfigData> {
          auto state = weak.lock();
          return state ? state->LevelConfigData : nullptr;
        },
        [weak]() -> std::shared_ptr<IMatchmakingData> {
          auto state = weak.lock();
          return state ? state->MatchmakingData : nullptr;
        });
    auto hide = std::make_shared<HidePrematchScreenState>(alias);
    sequencer.RegisterState(hide, id + "_hide_prematch_screen");
    return {show, hide};
  }
};

class CommonLevelSequence final : public BaseLevelSequence {
 public:
  CommonLevelSequence(foundation::ISequencer& sequencer, std::string mainMenuPool, std::string gameplayPool,
                      std::shared_ptr<level::ILevelCallbackSettings> callbacks);
  const std::shared_ptr<PrepareCommonLevelState>& PrepareState() const noexcept { return prepare_; }
  const std::shared_ptr<CreateCommonLevelState>& CreateState() const noexcept { return create_; }
  const std::shared_ptr<DefaultGameplayState>& GameplayState() const noexcept { return gameplay_; }
  const std::shared_ptr<WinResultState>& WinResult() const noexcept { return win_result_; }
  const std::shared_ptr<FailResultState>& FailResult() const noexcept { return fail_result_; }
  const std::shared_ptr<DrawResultState>& DrawResult() const noexcept { return draw_result_; }

 private:
  std::shared_ptr<PrepareCommonLevelState> prepare_;
  std::shared_ptr<CreateCommonLevelState> create_;
  std::shared_ptr<DefaultGameplayState> gameplay_;
  std::shared_ptr<WinResultState> win_result_;
  std::shared_ptr<FailResultState> fail_result_;
  std::shared_ptr<DrawResultState> draw_result_;
};


// The mode roads: "main_screen", "game_mode" and "restart_level_state" each get one named transition
// per mode (the campaign through its map state, versus friend through its selection state, the
// copies reached from "game_mode" returning there when no battle starts, the others through
// "pre_main_screen_state"); the four sequences other than the common one end in
// "restart_level_state" when a restart of the same mode was asked, else in "pre_main_screen_state".
class GameModesTransitionsConfigurator {
 public:
  struct Targets {
    foundation::StatePtr mainScreen, gameMode, restartLevel;
    const BaseLevelSequence* common = nullptr;
    const BaseLevelSequence* randomInsanity = nullptr;
    const BaseLevelSequence* campaign = nullptr;
    const BaseLevelSequence* competition = nullptr;
    const BaseLevelSequence* versusFriend = nullptr;
    foundation::StatePtr mainScreenSelector;
    std::shared_ptr<CampaignMapScreenState> mainScreenCampaignMap, gameModeScreenCampaignMap;
    std::shared_ptr<VersusFriendSelectionScreenState> mainScreenVersusFriendSelection,
        gameModeScreenVersusFriendSelection;
    // Whether a sequence's end restarts its mode; unset: never.
    std::function<bool()> canRestart;
  };
  explicit GameModesTransitionsConfigurator(Targets targets) : targets_(std::move(targets)) {}
  void Configure();

 private:
  Targets targets_;
};

}  // namespace quillmoor::flow
