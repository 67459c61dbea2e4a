/*
 * Builds the tutorial battle's state graph once, in the sequence constructor, and books a finished
 * battle when a pre-result state is entered. The gameplay result picks one of four parallel
 * chains; the first state of a chain records the outcome before it closes, so guards evaluated
 * further down already see the new progress. Level data passes from the prepare state to level
 * creation through lambdas that look it up when called.
 */
#include "flow/game_flow/tutorial_level_sequence.h"

#include "contracts/teams/service_interfaces.h"
#include "engine/core/log.h"
#include "flow/crossfade/fade_states.h"
#include "flow/game_flow/menu_states.h"
#include "flow/level/interstitial_states.h"
#include "flow/tutorial/tutorial_battle_flow.h"
#include "foundation/services/cached_services.h"
#include "settings/saved/service/player_prefs_service.h"
#include "settings/saved/statistics/battle_statistic_prefs.h"

namespace quillmoor::flow {

std::shared_ptr<ITutorialService> TutorialPreResultState::Tutorial() const {
  return TutorialService ? TutorialService : foundation::CachedServices::TutorialService();
}

// Without a tutorial service a win still gives its rewards.
bool TutorialPreWinResultState::ShouldApplyRewards() const {
  auto tutorial = Tutorial();
  return !tutorial || tutorial->IntroduceGameTutorialModule().ShouldApplyRewards();
}

void TutorialPreResultState::OnEnter() {
  SequencerState::OnEnter();
  const LevelResultType result = ResultType();
  auto manager = LevelManager ? LevelManager : foundation::CachedServices::LevelManager();
  // A win completes its level even when its rewards are withheld: the win screen reads the result.
  const bool complete = ShouldApplyRewards() || result == LevelResultType::Success;
  // An exit skips this block; a fail or draw completes the level and applies rewards; a win
  // completes it but applies rewards only if the tutorial agrees. ApplyRewards sits inside so that
  // it cannot run without a current level that was just completed.
  if (complete && manager && manager->CurrentLevel()) {
    manager->CompleteLevel(result);
    if (ShouldApplyRewards()) UserProgressHelper::ApplyRewards(kEventSource, manager);
  }
  TutorialEventDefineHelper::Send("match_finish");

  auto tutorial = Tutorial();
  // Without a tutorial service the second half is false, so only a win counts.
  const bool counted = result == LevelResultType::Success ||
                       (tutorial && tutorial->IntroduceGameTutorialModule().ShouldIncrementBattleStatisticsOnFailOrExit());
  if (counted) {
    auto statistics = BattleStatistics;
    if (!statistics)
      if (auto prefs = foundation::CachedServices::PlayerPrefs()) statistics = prefs->BattleStatistic();
    // Without a tanks service the battle is still counted, with an empty vehicle id.
    auto tanks = foundation::CachedServices::Tanks();
    if (statistics)
      statistics->IncrementBattleStatistics(tanks ? tanks->CurrentPlayerVehicleId() : std::string(), result,
                                            LevelType::Tutorial);
    else
      engine::LogError("TutorialPreResultState: no battle statistics to count the tutorial battle in");
  } else {
    engine::LogInfo("Tutorial battle not counted: it is played again");
  }
  // Reached for every outcome, also for a battle left uncounted above.
  UserProgressHelper::TryIncrementUnlockTankModeBattle();
  if (result == LevelResultType::Success) {
    auto common = CommonModeService ? CommonModeService : foundation::CachedServices::CommonModeService();
    if (common)
      common->IncrementStage();
    else
      engine::LogError("TutorialPreResultState: no common mode service to advance the stage of");
  }
  // Last, so that the level, the statistics and the stage are updated before the sequence moves
  // on.
  CloseState();
}

// A junction with no work of its own: it closes at once, and the edges leaving it decide what
// follows.
void TutorialPostResultState::OnEnter() {
  SequencerState::OnEnter();
  CloseState();
}

TutorialLevelSequence::TutorialLevelSequence(foundation::ISequencer& sequencer, std::string mainMenuPool,
                                             std::string gameplayPool,
                                             std::shared_ptr<level::ILevelCallbackSettings> callbacks,
                                             std::function<bool()> shouldSkipStartScreen)
    : BaseLevelSequence(callbacks) {
  // An unset function counts as not skipping, which selects the path through the prematch and
  // clearing states.
  auto skip = [shouldSkipStartScreen] { return shouldSkipStartScreen && shouldSkipStartScreen(); };
  auto noSkip = [skip] { return !skip(); };

  auto interstitial = sequencer.CreateState<StartLevelInterstitialState>("start_level_interstitial_state");
  prepare_ = sequencer.CreateState<PrepareTutorialLevelState>("prepare_level_state_tutorial");
  // The prematch screen's two states rest on empty ones until the screen exists.
  auto showPrematch = sequencer.CreateState<EmptyState>("tutorial_show_prematch_screen");
  auto clear = BaseStartLevelSequence::CreateClearResourcesState(sequencer, mainMenuPool, "tutorial");
  // Held weakly so that the create state's lambdas do not keep the prepare state alive; once it is
  // gone they return null. The data cannot be captured here, because the prepare state has not run
  // while the graph is being built.
  std::weak_ptr<PrepareTutorialLevelState> prepare = prepare_;
  auto create = std::make_shared<CreateCommonLevelState>(
      [prepare]() -> std::shared_ptr<level::ILevelConfigData> {
        auto state = prepare.lock();
        return state ? state->LevelConfigData : nullptr;
      },
      [prepare]() -> std::shared_ptr<IMatchmakingData> {
        auto state = prepare.lock();
        return state ? state->MatchmakingData : nullptr;
      },
      callbacks);
  sequencer.RegisterState(create, "level_creation_tutorial");
  auto hidePrematch = sequencer.CreateState<EmptyState>("tutorial_hide_prematch_screen");
  auto unblockBanner = sequencer.CreateState<ChangeAdsBlockingState>("unblock_banner_tutorial");
  unblockBanner->Placement = "GUI";
  unblockBanner->IsBlocking = false;
  gameplay_ = sequencer.CreateState<DefaultGameplayState>("gameplay_tutorial");
  gameplay_->Initialize(callbacks);

  interstitial->GoesTo(prepare_);
  prepare_->GoesTo(showPrematch, {noSkip});
  prepare_->GoesTo(create, {skip});
  showPrematch->GoesTo(clear);
  clear->GoesTo(create);
  create->GoesTo(hidePrematch, {noSkip});
  create->GoesTo(unblockBanner, {skip});
  hidePrematch->GoesTo(unblockBanner);
  unblockBanner->GoesTo(gameplay_);

  auto exit = sequencer.CreateState<EmptyState>("tutorial_level_exit");
  // This order becomes that of pre_results_, which PreResultStates() promises to its callers.
  const std::pair<std::shared_ptr<TutorialPreResultState>, const char*> outcomes[] = {
      {std::make_shared<TutorialPreExitResultState>(), "level_exit"},
      {std::make_shared<TutorialPreWinResultState>(), "win_result"},
      {std::make_shared<TutorialPreFailResultState>(), "fail_result"},
      {std::make_shared<TutorialPreDrawResultState>(), "draw_result"}};
  for (const auto& [pre, name] : outcomes) {
    // For "win_result" the suffix is "win_result_tutorial", giving "pre_win_result_tutorial",
    // "win_result_tutorial_fade_in" and "post_win_result_tutorial".
    const std::string suffix = std::string(name) + "_tutorial";
    sequencer.RegisterState(pre, "pre_" + suffix);
    pre_results_.push_back(pre);
    auto fadeIn = sequencer.CreateState<FadeInState>(suffix + "_fade_in");
    auto destroy = sequencer.CreateState<DestroyLevelState>(suffix + "_destroy_level");
    auto clearGameplay = sequencer.CreateState<ClearResourcesState>(suffix + "_clear_gameplay_pool");
    clearGameplay->ClearingPool = gameplayPool;
    auto fadeOut = sequencer.CreateState<FadeOutState>(suffix + "_fade_out");
    auto post = sequencer.CreateState<TutorialPostResultState>("post_" + suffix);
    // The transition is derived from the state's own ResultType(), so the chain entered and the
    // result it books cannot differ.
    gameplay_->GoesTo(pre, TypeConverter::GetTransitionForResult(pre->ResultType()));
    pre->GoesTo(fadeIn);
    fadeIn->GoesTo(destroy);
    destroy->GoesTo(clearGameplay);
    clearGameplay->GoesTo(fadeOut);
    fadeOut->GoesTo(post);
    // The next tutorial battle follows a win at once while the start screen is still skipped.
    if (pre->ResultType() == LevelResultType::Success) post->GoesTo(interstitial, {skip});
    // Unguarded, so it serves the other outcomes and a win once skip answers false; for a win it
    // is added after the guarded edge.
    post->GoesTo(exit);
  }
  // A win that loops re-enters at the interstitial, so the next battle is prepared again without
  // passing through the exit state.
  SetStates(interstitial, exit);
}

}  // namespace quillmoor::flow
