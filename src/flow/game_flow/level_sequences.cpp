/*
 * Wires battles into the transition graph. It names the transitions for modes and results, builds
 * the callbacks that fire them, assembles the common mode's chain from interstitial to exit, and
 * links the menus, the restart state and the other modes' sequences. Battle and graph meet only
 * through strings: the edges out of gameplay are added under the same names that the callbacks
 * fire, so both sides must change together. Sequences passed to the configurator need their start
 * and final states already set, as it reads them while linking.
 */
#include "flow/game_flow/level_sequences.h"

#include "engine/core/log.h"
#include "engine/core/type_enum.h"
#include "flow/crossfade/fade_states.h"
#include "flow/game_flow/menu_states.h"
#include "flow/level/interstitial_states.h"
#include "foundation/services/cached_services.h"
#include "flow/game_flow/gui_helpers.h"
#include "ui/popups/common_popup.h"

namespace quillmoor::flow {

// Configure adds the edges under these names, so code that fires a mode's transition must use the
// same ones. A new mode needs a case here as well as an entry in Configure's road list; with the
// entry alone, Configure throws once it has a state to link.
std::string TypeConverter::GetTransitionForGameMode(GameMode gameMode) {
  switch (gameMode) {
    case GameMode::Common:
      return "to_common_level";
    case GameMode::RandomInsanity:
      return "to_random_insanity_level";
    case GameMode::Campaign:
      return "to_campaign_mode";
    case GameMode::Competition:
      return "to_competition_level";
    case GameMode::VersusFriend:
      return "to_versus_friend_level";
    default:
      throw std::out_of_range("gameMode: no transition for the game mode " + engine::EnumToString(gameMode));
  }
}

std::string TypeConverter::GetTransitionForResult(LevelResultType levelResult) {
  switch (levelResult) {
    case LevelResultType::Success:
      return "to_level_win_result";
    case LevelResultType::Fail:
      return "to_level_fail_result";
    case LevelResultType::Draw:
      return "to_level_draw_result";
    // The confirmed exit in CreateSettings fires this same name as a literal. Renaming it here
    // alone would leave that request without a matching edge.
    case LevelResultType::Exit:
      return "to_level_exit";
    default:
      throw std::out_of_range("levelResult: no transition for the level result " + engine::EnumToString(levelResult));
  }
}

namespace {
// The exit asks first when the popup's template exists; without one the exit is confirmed at once.
void ShowExitConfirmation(GameMode gameMode, std::function<void()> confirmed) {
  auto uiManager = foundation::CachedServices::UiManager();
  const std::string alias = GuiHelper::GetExitConfirmationPopupType(gameMode);
  if (!uiManager) {
    confirmed();
    return;
  }
  // A second exit request while the popup is up is ignored, so the player is not asked twice.
  if (uiManager->HasActiveItem(alias)) return;
  auto settings = std::make_shared<ui::CommonPopupSettings>();
  std::weak_ptr<ui::IUiManager> weak = uiManager;
  settings->OnConfirm = [weak, alias, confirmed] {
    // The win chain's first steps hide the popup too; the exit chain leaves it to this hide.
    if (auto manager = weak.lock()) manager->Hide(alias);
    confirmed();
  };
  settings->OnCloseRequested = [weak, alias] {
    if (auto manager = weak.lock()) manager->Hide(alias);
  };
  // Only a UiException counts as a popup that cannot be shown; other exceptions pass on to the
  // caller.
  try {
    uiManager->Show<ui::CommonPopup>(alias, settings);
  } catch (const ui::UiException& error) {
    engine::LogWarning(std::string("the exit is confirmed without its popup: ") + error.what());
    confirmed();
  }
}
}  // namespace

std::shared_ptr<level::ILevelCallbackSettings> LevelCallbackSettingsHelper::CreateSettings(
    GameMode gameMode, std::function<void(const std::string&)> executeTransition, std::function<void()> hideLoaderScreen) {
  auto settings = std::make_shared<level::LevelCallbackSettings>();
  settings->FinishRequested = [executeTransition](LevelResultType result) {
    // A battle that ends without a result has no transition; throwing here would stop the level
    // hub's raise for every later listener.
    if (result == LevelResultType::None) {
      engine::LogError("FinishLevel(None): the battle ended without a result, no transition fired");
      return;
    }
    // For example, Success fires "to_level_win_result", the name under which CommonLevelSequence
    // links gameplay to its win chain.
    if (executeTransition) executeTransition(TypeConverter::GetTransitionForResult(result));
  };
  // This path does not pass through FinishRequested: once confirmed, it fires the exit transition
  // itself. The game mode only selects which popup asks.
  settings->ExitLevelRequested = [executeTransition, gameMode] {
    ShowExitConfirmation(gameMode, [executeTransition] {
      if (executeTransition) executeTransition("to_level_exit");
    });
  };
  settings->InGameScreenShown = std::move(hideLoaderScreen);
  return settings;
}

std::shared_ptr<ClearResourcesState> BaseStartLevelSequence::CreateClearResourcesState(foundation::ISequencer& sequencer,
                                                                                      const std::string& mainMenuPool,
                                                                                      const std::string& id) {
  // The id keeps the aliases of different sequences apart: "common" gives
  // "clear_main_menu_pool_common".
  auto state = sequencer.CreateState<ClearResourcesState>("clear_main_menu_pool_" + id);
  state->ClearingPool = mainMenuPool;
  return state;
}

void BaseStartLevelSequence::CreatePrematchlessSequence(const foundation::StatePtr& prepareLevelState,
                                                        const foundation::StatePtr& clearMainMenuResourcesState,
                                                        const foundation::StatePtr& createLevelState,
                                                        const foundation::StatePtr& gameplayState) {
  // The main menu's pool is cleared before the level is created, so the two sets of resources need
  // not be held together.
  prepareLevelState->GoesTo(clearMainMenuResourcesState);
  clearMainMenuResourcesState->GoesTo(createLevelState);
  createLevelState->GoesTo(gameplayState);
}

void BaseStartLevelSequence::CreatePrematchSequence(const foundation::StatePtr& prepareLevelState,
                                                    const foundation::StatePtr& showPrematchState,
                                                    const foundation::StatePtr& clearMainMenuResourcesState,
                                                    const foundation::StatePtr& createLevelState,
                                                    const foundation::StatePtr& hidePrematchState,
                                                    const foundation::StatePtr& gameplayState) {
  // The prematch screen is shown before the clearing and hidden only after the level's creation,
  // so it spans both steps.
  prepareLevelState->GoesTo(showPrematchState);
  showPrematchState->GoesTo(clearMainMenuResourcesState);
  clearMainMenuResourcesState->GoesTo(createLevelState);
  createLevelState->GoesTo(hidePrematchState);
  hidePrematchState->GoesTo(gameplayState);
}

CommonLevelSequence::CommonLevelSequence(foundation::ISequencer& sequencer, std::string mainMenuPool,
                                         std::string gameplayPool,
                                         std::shared_ptr<level::ILevelCallbackSettings> callbacks)
    : BaseLevelSequence(callbacks) {
  auto interstitial = sequencer.CreateState<StartLevelInterstitialState>("start_level_interstitial_state");
  prepare_ = sequencer.CreateState<PrepareCommonLevelState>("prepare_level_state_common");
  auto clear = BaseStartLevelSequence::CreateClearResourcesState(sequencer, mainMenuPool, "common");
  // The creation state reads the prepared data when it calls these closures, not now, so values
  // set after this constructor are seen. The weak pointer keeps it from owning the prepare state;
  // if that is gone, the closures return null.
  std::weak_ptr<PrepareCommonLevelState> prepare = prepare_;
  create_ = std::make_shared<CreateCommonLevelState>(
      [prepare]() -> std::shared_ptr<level::ILevelConfigData> {
        auto state = prepare.lock();
        return state ? state->LevelConfigData : nullptr;
      },
      [prepare]() -> std::shared_ptr<IMatchmakingData> {
        auto state = prepare.lock();
        return state ? state->MatchmakingData : nullptr;
      },
      callbacks);
  // This state is made by hand because its constructor takes arguments, so it has to be registered
  // with the sequencer separately.
  sequencer.RegisterState(create_, "level_creation_common");
  gameplay_ = sequencer.CreateState<DefaultGameplayState>("gameplay_common");
  gameplay_->Initialize(callbacks);
  interstitial->GoesTo(prepare_);
  auto [show, hide] = BaseStartLevelSequence::CreatePrematchStates(sequencer, "common",
                                                                   CreatePrematchScreenState::kCommonAlias, prepare_);
  BaseStartLevelSequence::CreatePrematchSequence(prepare_, show, clear, create_, hide, gameplay_);

  // The single end of the sequence: the three result chains and the early exit all arrive here, so
  // what follows a common battle is attached to one state.
  auto exit = sequencer.CreateState<EmptyState>("common_level_exit");
  WinResultSequence<CommonPreWinResultState, CommonPostResultState, WinResultState> win(sequencer, gameplayPool);
  FailResultSequence<CommonPreFailResultState, CommonPostResultState, FailResultState> fail(sequencer, gameplayPool);
  DrawResultSequence<CommonPreDrawResultState, CommonPostResultState, DrawResultState> draw(sequencer, gameplayPool);
  ExitLevelSequence<CommonPreExitLevelState> leave(sequencer, gameplayPool);
  // The chain helpers are locals that end with this constructor; these members keep the result
  // screens reachable afterwards.
  win_result_ = win.ResultScreen();
  fail_result_ = fail.ResultScreen();
  draw_result_ = draw.ResultScreen();
  auto tournament = sequencer.CreateState<ResultTournamentState>("result_tournament_state");
  auto postTournament = sequencer.CreateState<PostTournamentInterstitialState>("post_tournament_interstitial");
  // Gameplay does not close itself, so it leaves through these named edges. A Draw fires
  // "to_level_draw_result" and enters the draw chain.
  gameplay_->GoesTo(win.GetStartState(), TypeConverter::GetTransitionForResult(LevelResultType::Success));
  gameplay_->GoesTo(fail.GetStartState(), TypeConverter::GetTransitionForResult(LevelResultType::Fail));
  gameplay_->GoesTo(draw.GetStartState(), TypeConverter::GetTransitionForResult(LevelResultType::Draw));
  gameplay_->GoesTo(leave.GetStartState(), TypeConverter::GetTransitionForResult(LevelResultType::Exit));
  // The chains are different template types, so the loop reaches them through their common
  // interface.
  for (const foundation::IStateSequence* chain : std::initializer_list<const foundation::IStateSequence*>{&win, &fail, &draw})
    chain->GetFinalState()->GoesTo(tournament);
  tournament->GoesTo(postTournament);
  postTournament->GoesTo(exit);
  // Leaving early goes straight to the end, past the tournament and the interstitial after it.
  leave.GetFinalState()->GoesTo(exit);
  SetStates(interstitial, exit);
}

// Adds the edges between menus, modes and the restart state. A target that is null simply has its
// edges left out. The order of the calls matters, since it decides which transition a closing
// state takes.
void GameModesTransitionsConfigurator::Configure() {
  const auto& t = targets_;
  // The first state of a mode's road from a menu state: the sequence's start, or the campaign map
  // or versus-friend selection copy of that menu.
  auto roads = [&t](bool fromGameMode) {
    const auto start = [](const BaseLevelSequence* sequence) {
      return sequence ? sequence->GetStartState() : foundation::StatePtr();
    };
    foundation::StatePtr campaign = fromGameMode ? foundation::StatePtr(t.gameModeScreenCampaignMap)
                                                 : foundation::StatePtr(t.mainScreenCampaignMap);
    foundation::StatePtr versus = fromGameMode ? foundation::StatePtr(t.gameModeScreenVersusFriendSelection)
                                               : foundation::StatePtr(t.mainScreenVersusFriendSelection);
    // Without a map or selection state the road leads directly to the sequence's start. If the
    // sequence is missing too, the entry stays null and the loops below skip it.
    if (!campaign) campaign = start(t.campaign);
    if (!versus) versus = start(t.versusFriend);
    return std::vector<std::pair<GameMode, foundation::StatePtr>>{{GameMode::Common, start(t.common)},
                                                                  {GameMode::RandomInsanity, start(t.randomInsanity)},
                                                                  {GameMode::Campaign, campaign},
                                                                  {GameMode::Competition, start(t.competition)},
                                                                  {GameMode::VersusFriend, versus}};
  };
  // The flag picks the menu's own copies of the map and selection states, so that going back
  // returns to the menu the player came from.
  const std::pair<foundation::StatePtr, bool> menus[] = {{t.mainScreen, false}, {t.gameMode, true}};
  for (const auto& [from, fromGameMode] : menus) {
    if (!from) continue;
    for (const auto& [mode, to] : roads(fromGameMode))
      if (to) from->GoesTo(to, TypeConverter::GetTransitionForGameMode(mode));
  }
  // The sequences' ends (the common one's are the builder's).
  auto canRestart = t.canRestart;
  // The two conditions are opposites, asked when a sequence ends. With no canRestart function,
  // restart is false and noRestart is true, so the end leads to the main screen selector. The
  // function is copied because the conditions are kept in the graph after this call.
  auto restart = [canRestart] { return canRestart && canRestart(); };
  auto noRestart = [canRestart] { return !canRestart || !canRestart(); };
  for (const BaseLevelSequence* sequence : {t.randomInsanity, t.campaign, t.competition, t.versusFriend}) {
    if (!sequence) continue;
    if (t.restartLevel) sequence->GetFinalState()->GoesTo(t.restartLevel, {restart});
    if (t.mainScreenSelector) sequence->GetFinalState()->GoesTo(t.mainScreenSelector, {noRestart});
  }
  // Restarting uses the main screen's roads, so a restarted campaign enters the main screen's map
  // state when there is one, and otherwise the campaign sequence.
  if (t.restartLevel)
    for (const auto& [mode, to] : roads(false))
      if (to) t.restartLevel->GoesTo(to, TypeConverter::GetTransitionForGameMode(mode));
  // The map and selection states leave by closing, into their battle or back where they came from.
  auto startsLevel = [](const auto& state) {
    // The conditions are stored on edges of this very state, so a strong pointer would make the
    // state own itself. ShouldStartLevel is read when the edge is tested, after the screen has set
    // its final value. A state that is gone counts as not starting a level.
    std::weak_ptr<std::remove_reference_t<decltype(*state)>> weak = state;
    return std::pair{std::function<bool()>([weak] {
                       auto alive = weak.lock();
                       return alive && alive->ShouldStartLevel;
                     }),
                     std::function<bool()>([weak] {
                       auto alive = weak.lock();
                       return !alive || !alive->ShouldStartLevel;
                     })};
  };
  // The same state comes in twice: as a StatePtr for adding edges, and with its own type so that
  // ShouldStartLevel can be read.
  auto link = [&](const foundation::StatePtr& state, const auto& typed, const BaseLevelSequence* sequence,
                  const foundation::StatePtr& back) {
    if (!state || !sequence) return;
    const auto [starts, stays] = startsLevel(typed);
    state->GoesTo(sequence->GetStartState(), {starts});
    if (back) state->GoesTo(back, {stays});
  };
  // Closing the main screen's map with ShouldStartLevel set enters the campaign sequence;
  // otherwise it goes back to the selector, not directly to the main screen. The game mode
  // screen's copies go back to that screen itself.
  link(t.mainScreenCampaignMap, t.mainScreenCampaignMap, t.campaign, t.mainScreenSelector);
  link(t.gameModeScreenCampaignMap, t.gameModeScreenCampaignMap, t.campaign, t.gameMode);
  link(t.mainScreenVersusFriendSelection, t.mainScreenVersusFriendSelection, t.versusFriend, t.mainScreenSelector);
  link(t.gameModeScreenVersusFriendSelection, t.gameModeScreenVersusFriendSelection, t.versusFriend, t.gameMode);
}

}  // namespace quillmoor::flow
