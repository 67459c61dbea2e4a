/*
 * Builds the whole state graph of a mode's battle, from its opening interstitial to its level
 * exit, out of one class template and a traits struct per mode. The traits choose state types,
 * names and compile-time branches; the sequence constructor creates the states and links them,
 * with gameplay fanning out by result into four chains. Prepared values reach the create state
 * through callbacks that read them when called, so the preparation has to run before the level is
 * created. The pre-result and post-result classes fix their mode, and the former also their
 * result, as compile-time constants.
 */
#pragma once
// The level sequences of the campaign, competition, versus-friend and random-insanity modes, each
// built like the common one (level_sequences.h) from its mode's states:
//
// - start: "start_level_interstitial_state" ("start_level_interstitial_state_dummy", closing at
//   once, for the competition) → the mode's preparation → "<prematch>_show_prematch_screen" →
//   "clear_main_menu_pool_<id>" → "level_creation_<id>" → "<prematch>_hide_prematch_screen" →
//   (random insanity: "wait_for_level_start_state", until the battle's level-started event) →
//   "gameplay_<id>"; the prematch prefix is the id, but "common" for the campaign, and random
//   insanity shows "Prematch_Screen_Random_Insanity";
// - the four outcome chains of result_sequences.h with the mode's pre-result, post-result and
//   result screen states; the competition's win, fail and draw chains go on through
//   "result_tournament_state" and "post_tournament_interstitial", the others' straight to
//   "<id>_level_exit", where every exit chain ends too.
//
// A mode's pre-result state completes the level with its result (not after an exit) and grants the
// battle's rewards under the mode's event source ("campaign_mode", "competition_mode",
// "versus_friend_mode", "shell_draft_mode"). The campaign, competition and versus-friend states then
// send "match_finish" (the campaign also "match_finish_campaign"), count the battle for the battle
// statistics, and on a win move the campaign or the competition to its next stage (the saved
// stage). The random-insanity states keep the mode's own battle record instead (no "match_finish",
// no general statistics); its exit, and its post-result states, reset the battle's experience bonus.
// Until the modes' own result screens exist, every mode shows the common ones ("Result_Screen_Win",
// "Result_Screen_Lose", "Result_Screen_Draw") with its own result data.

#include <memory>
#include <string>
#include <type_traits>

#include "battle/flow/levels/mode_levels.h"
#include "flow/game_flow/level_sequences.h"
#include "flow/level/interstitial_states.h"
#include "flow/level/mode_level_states.h"

namespace quillmoor::flow {

// The mode pre-result step.
class ModePreResultState : public foundation::SequencerState {
 public:
  // Optional: when left null, OnEnter takes the manager from the cached services instead.
  std::shared_ptr<ILevelManager> LevelManager;
  virtual LevelResultType ResultType() const = 0;
  virtual GameMode Mode() const = 0;
  void OnEnter() override;
  // The event source the mode's rewards are granted under.
  static std::string EventSource(GameMode mode);
};

// Turns a mode and a result into constants of the type, so a concrete state needs no constructor
// arguments and the result chains can take it as a plain template argument.
template <GameMode TMode, LevelResultType TResult>
class ModePreResultStateOf : public ModePreResultState {
 public:
  LevelResultType ResultType() const override { return TResult; }
  GameMode Mode() const override { return TMode; }
};

// Mode and Result are bare enumerator names that the macro pastes behind GameMode:: and
// LevelResultType::, so a misspelt one fails to compile. ClassName is the stringized class name
// and follows a rename by itself.
#define QM_MODE_PRE_STATE(Class, Mode, Result)                                          \
  class Class final : public ModePreResultStateOf<GameMode::Mode, LevelResultType::Result> { \
   public:                                                                              \
    static constexpr const char* ClassName = #Class;                                    \
  };
// Each of the four modes needs all four results here, because its traits struct names one class
// for each outcome chain. A new mode therefore means four more lines, plus a post-result state
// below.
QM_MODE_PRE_STATE(CampaignLevelPreWinResult, Campaign, Success)
QM_MODE_PRE_STATE(CampaignLevelPreFailResult, Campaign, Fail)
QM_MODE_PRE_STATE(CampaignLevelPreDrawResult, Campaign, Draw)
QM_MODE_PRE_STATE(CampaignLevelPreExitState, Campaign, Exit)
QM_MODE_PRE_STATE(CompetitionPreWinResultState, Competition, Success)
QM_MODE_PRE_STATE(CompetitionPreFailResultState, Competition, Fail)
QM_MODE_PRE_STATE(CompetitionPreDrawResultState, Competition, Draw)
QM_MODE_PRE_STATE(CompetitionPreExitResultState, Competition, Exit)
QM_MODE_PRE_STATE(VersusFriendPreWinResultState, VersusFriend, Success)
QM_MODE_PRE_STATE(VersusFriendPreFailResultState, VersusFriend, Fail)
QM_MODE_PRE_STATE(VersusFriendPreDrawResultState, VersusFriend, Draw)
QM_MODE_PRE_STATE(VersusFriendPreExitResultState, VersusFriend, Exit)
QM_MODE_PRE_STATE(RandomInsanityPreWinResultState, RandomInsanity, Success)
QM_MODE_PRE_STATE(RandomInsanityPreFailResultState, RandomInsanity, Fail)
QM_MODE_PRE_STATE(RandomInsanityPreDrawResultState, RandomInsanity, Draw)
QM_MODE_PRE_STATE(RandomInsanityPreExitResultState, RandomInsanity, Exit)
#undef QM_MODE_PRE_STATE

// Closes at once; the random-insanity one first resets the battle's experience bonus.
class ModePostResultState : public foundation::SequencerState {
 public:
  // Mode is the only input of the shared OnEnter; the result is not available here, so anything
  // that depends on it belongs in the pre-result state.
  virtual GameMode Mode() const = 0;
  void OnEnter() override;
};

// The parameter is called TMode rather than Mode because the body declares a method named Mode,
// and the preprocessor would replace that name as well.
#define QM_MODE_POST_STATE(Class, TMode)                               \
  class Class final : public ModePostResultState {                     \
   public:                                                             \
    static constexpr const char* ClassName = #Class;                   \
    GameMode Mode() const override { return GameMode::TMode; }         \
  };
QM_MODE_POST_STATE(CampaignPostResultState, Campaign)
QM_MODE_POST_STATE(CompetitionPostResultState, Competition)
QM_MODE_POST_STATE(VersusFriendPostResultState, VersusFriend)
QM_MODE_POST_STATE(RandomInsanityPostResultState, RandomInsanity)
#undef QM_MODE_POST_STATE

// A mode's result screen state over the common screens.
template <class TSettings, class TLevelResultData, GameMode TMode, const char* TAlias>
class ModeResultScreenState final : public ResultScreenState<TSettings, TLevelResultData> {
 public:
  std::string UiItemAlias() const override { return TAlias; }
  // The return type is written settings::GameMode because inside this class the plain name
  // GameMode means this method, not the enum.
  settings::GameMode GameMode() const override { return TMode; }
};

// These are named arrays because a string literal cannot be a template argument. Being inline,
// each has a single address across the program, so a screen state type built on it is the same
// type in every source file that includes this header.
inline constexpr char kWinResultScreen[] = "Result_Screen_Win";
inline constexpr char kFailResultScreen[] = "Result_Screen_Lose";
inline constexpr char kDrawResultScreen[] = "Result_Screen_Draw";

// Ties each outcome's settings type to its screen alias in one place, so a mode supplies just its
// result data and its GameMode. Settings and alias must stay paired: the alias decides which
// screen is named, the settings type what it is given.
template <class TLevelResultData, GameMode TMode>
struct ModeResultScreens {
  using Win = ModeResultScreenState<ui::WinResultScreenSettings, TLevelResultData, TMode, kWinResultScreen>;
  using Fail = ModeResultScreenState<ui::FailResultScreenSettings, TLevelResultData, TMode, kFailResultScreen>;
  using Draw = ModeResultScreenState<ui::DrawResultScreenSettings, TLevelResultData, TMode, kDrawResultScreen>;
};

// The traits must supply the names, flags and state types used below; a missing one is a compile
// error. All wiring happens in the constructor, and the object afterwards serves to hand out the
// start and exit states and the typed states that callers may want to reach.
template <class TTraits>
class ModeLevelSequence : public BaseLevelSequence {
 public:
  using Prepare = typename TTraits::Prepare;
  using Create = typename TTraits::Create;
  using Screens = ModeResultScreens<typename TTraits::ResultData, TTraits::kMode>;

  // Creates the states in roughly the order they run, links the start part up to gameplay, then
  // attaches the outcome chains and joins their ends at the exit. The main menu pool is cleared on
  // the way into the battle, the gameplay pool is handed to the result chains.
  ModeLevelSequence(foundation::ISequencer& sequencer, std::string mainMenuPool, std::string gameplayPool,
                    std::shared_ptr<level::ILevelCallbackSettings> callbacks)
      : BaseLevelSequence(callbacks) {
    const std::string id = TTraits::kId;
    foundation::StatePtr interstitial;
    // Both branches fill the same StatePtr, so the linking below does not care which kind of state
    // opens the sequence.
    if constexpr (TTraits::kStartInterstitial)
      interstitial = sequencer.CreateState<StartLevelInterstitialState>("start_level_interstitial_state");
    else
      interstitial = sequencer.CreateState<EmptyState>("start_level_interstitial_state_dummy");
    prepare_ = sequencer.CreateState<Prepare>(TTraits::kPrepareAlias);
    auto clear = BaseStartLevelSequence::CreateClearResourcesState(sequencer, mainMenuPool, id);
    // The getters below hold the prepare state weakly, so the create state does not keep it alive.
    // If it is gone they return null, or an empty CampaignStage for the stage.
    std::weak_ptr<Prepare> prepare = prepare_;
    // Built by hand and registered afterwards because it takes constructor arguments. The level
    // config and matchmaking data are passed as getters, not values: nothing has been prepared
    // while this constructor runs, so copying the fields here would freeze them as they are before
    // the preparation.
    create_ = std::make_shared<Create>(
        [prepare]() -> std::shared_ptr<level::ILevelConfigData> {
          auto state = prepare.lock();
          return state ? state->LevelConfigData : nullptr;
        },
        [prepare]() -> std::shared_ptr<IMatchmakingData> {
          auto state = prepare.lock();
          return state ? state->MatchmakingData : nullptr;
        },
        callbacks);
    // Only the campaign's create state is given a stage. As the condition is a compile-time one
    // inside a template, the branch is dropped for the other modes, whose create states then need
    // no StageCallback member.
    if constexpr (std::is_same_v<Create, CreateCampaignLevelState>)
      create_->StageCallback = [prepare] {
        auto state = prepare.lock();
        return state ? state->CurrentStage : CampaignStage{};
      };
    sequencer.RegisterState(create_, "level_creation_" + id);
    gameplay_ = sequencer.CreateState<DefaultGameplayState>("gameplay_" + id);
    // Gameplay gets the same callback settings object as the create state and the base sequence,
    // so all three share it.
    gameplay_->Initialize(callbacks);
    interstitial->GoesTo(prepare_);
    // The prematch states are named from kPrematchId, not from id, and the two differ for the
    // campaign. Changing one does not rename the states built from the other.
    auto [show, hide] =
        BaseStartLevelSequence::CreatePrematchStates(sequencer, TTraits::kPrematchId, TTraits::kPrematchAlias, prepare_);
    // The last argument of CreatePrematchSequence is the state that follows hiding the screen.
    // With the flag set that is the wait state, which must then be linked to gameplay by hand;
    // otherwise it is gameplay itself.
    if constexpr (TTraits::kWaitForLevelStart) {
      auto wait = sequencer.CreateState<WaitForLevelStartState>("wait_for_level_start_state");
      BaseStartLevelSequence::CreatePrematchSequence(prepare_, show, clear, create_, hide, wait);
      wait->GoesTo(gameplay_);
    } else {
      BaseStartLevelSequence::CreatePrematchSequence(prepare_, show, clear, create_, hide, gameplay_);
    }

    // The single end of the sequence: all four outcomes meet here, so whatever follows the battle
    // has to be linked only once.
    auto exit = sequencer.CreateState<EmptyState>(id + "_level_exit");
    using Post = typename TTraits::Post;
    // The four chain builders are locals of this constructor. What is needed from them later, the
    // three result screens, is copied into members before they go out of scope.
    WinResultSequence<typename TTraits::PreWin, Post, typename Screens::Win> win(sequencer, gameplayPool);
    FailResultSequence<typename TTraits::PreFail, Post, typename Screens::Fail> fail(sequencer, gameplayPool);
    DrawResultSequence<typename TTraits::PreDraw, Post, typename Screens::Draw> draw(sequencer, gameplayPool);
    ExitLevelSequence<typename TTraits::PreExit> leave(sequencer, gameplayPool);
    win_result_ = win.ResultScreen();
    fail_result_ = fail.ResultScreen();
    draw_result_ = draw.ResultScreen();
    // Each result has its own transition out of gameplay. For example, a draw takes the transition
    // for LevelResultType::Draw and lands on the start state of the draw chain. A new result value
    // would need its own chain and link here.
    gameplay_->GoesTo(win.GetStartState(), TypeConverter::GetTransitionForResult(LevelResultType::Success));
    gameplay_->GoesTo(fail.GetStartState(), TypeConverter::GetTransitionForResult(LevelResultType::Fail));
    gameplay_->GoesTo(draw.GetStartState(), TypeConverter::GetTransitionForResult(LevelResultType::Draw));
    gameplay_->GoesTo(leave.GetStartState(), TypeConverter::GetTransitionForResult(LevelResultType::Exit));
    // Linked directly to the exit, so leaving a competition battle skips the tournament states.
    leave.GetFinalState()->GoesTo(exit);
    // Where the win, fail and draw chains continue. A campaign win runs from its chain straight to
    // "campaign_level_exit"; a competition win goes to "result_tournament_state", then
    // "post_tournament_interstitial", then "competition_level_exit".
    foundation::StatePtr afterResult = exit;
    if constexpr (TTraits::kTournament) {
      auto tournament = sequencer.CreateState<ResultTournamentState>("result_tournament_state");
      auto postTournament = sequencer.CreateState<PostTournamentInterstitialState>("post_tournament_interstitial");
      tournament->GoesTo(postTournament);
      postTournament->GoesTo(exit);
      afterResult = tournament;
    }
    // The three chains are different template types, so they are listed through their common
    // IStateSequence base. The exit chain is left out on purpose of the loop, as it was already
    // linked above.
    for (const foundation::IStateSequence* chain : std::initializer_list<const foundation::IStateSequence*>{&win, &fail, &draw})
      chain->GetFinalState()->GoesTo(afterResult);
    // Tells the base where the sequence starts and ends, which is what lets it be joined to other
    // sequences.
    SetStates(interstitial, exit);
  }

  // The accessors return references to the members, so copy the pointer if it has to outlive this
  // sequence.
  const std::shared_ptr<Prepare>& PrepareState() const noexcept { return prepare_; }
  const std::shared_ptr<Create>& CreateState() const noexcept { return create_; }
  const std::shared_ptr<DefaultGameplayState>& GameplayState() const noexcept { return gameplay_; }
  const std::shared_ptr<typename Screens::Win>& WinResult() const noexcept { return win_result_; }
  const std::shared_ptr<typename Screens::Fail>& FailResult() const noexcept { return fail_result_; }
  const std::shared_ptr<typename Screens::Draw>& DrawResult() const noexcept { return draw_result_; }

 private:
  std::shared_ptr<Prepare> prepare_;
  std::shared_ptr<Create> create_;
  std::shared_ptr<DefaultGameplayState> gameplay_;
  std::shared_ptr<typename Screens::Win> win_result_;
  std::shared_ptr<typename Screens::Fail> fail_result_;
  std::shared_ptr<typename Screens::Draw> draw_result_;
};

// kId is the stem of the generated names: here it gives "level_creation_campaign",
// "gameplay_campaign" and "campaign_level_exit". Renaming it renames all of these, so code that
// looks states up by name has to change with it.
struct CampaignSequenceTraits {
  static constexpr const char* kId = "campaign";
  // The prematch states' prefix and screen.
  static constexpr const char* kPrematchId = "common";
  static constexpr const char* kPrematchAlias = CreatePrematchScreenState::kCommonAlias;
  static constexpr const char* kPrepareAlias = "prepare_level_state_campaign";
  static constexpr GameMode kMode = GameMode::Campaign;
  static constexpr bool kStartInterstitial = true;
  static constexpr bool kTournament = false;
  static constexpr bool kWaitForLevelStart = false;
  using Prepare = PrepareCampaignLevelState;
  using Create = CreateCampaignLevelState;
  using ResultData = level::CampaignLevelResultData;
  using PreWin = CampaignLevelPreWinResult;
  using PreFail = CampaignLevelPreFailResult;
  using PreDraw = CampaignLevelPreDrawResult;
  using PreExit = CampaignLevelPreExitState;
  using Post = CampaignPostResultState;
};

// The one mode with kTournament set and kStartInterstitial cleared: it opens on the dummy state
// and passes through the tournament states after a win, fail or draw.
struct CompetitionSequenceTraits {
  static constexpr const char* kId = "competition";
  // The prematch states' prefix and screen.
  static constexpr const char* kPrematchId = "competition";
  static constexpr const char* kPrematchAlias = CreatePrematchScreenState::kCommonAlias;
  static constexpr const char* kPrepareAlias = "prepare_competition_level_state";
  static constexpr GameMode kMode = GameMode::Competition;
  static constexpr bool kStartInterstitial = false;
  static constexpr bool kTournament = true;
  static constexpr bool kWaitForLevelStart = false;
  using Prepare = PrepareCompetitionLevelState;
  using Create = CreateCompetitionLevelState;
  using ResultData = level::CompetitionLevelResultData;
  using PreWin = CompetitionPreWinResultState;
  using PreFail = CompetitionPreFailResultState;
  using PreDraw = CompetitionPreDrawResultState;
  using PreExit = CompetitionPreExitResultState;
  using Post = CompetitionPostResultState;
};

// Uses none of the optional branches beyond the opening interstitial, which makes it the plainest
// model for adding another mode.
struct VersusFriendSequenceTraits {
  static constexpr const char* kId = "versus_friend";
  // The prematch states' prefix and screen.
  static constexpr const char* kPrematchId = "versus_friend";
  static constexpr const char* kPrematchAlias = CreatePrematchScreenState::kCommonAlias;
  static constexpr const char* kPrepareAlias = "prepare_versus_friend_level_state";
  static constexpr GameMode kMode = GameMode::VersusFriend;
  static constexpr bool kStartInterstitial = true;
  static constexpr bool kTournament = false;
  static constexpr bool kWaitForLevelStart = false;
  using Prepare = PrepareVersusFriendLevelState;
  using Create = CreateVersusFriendLevelState;
  using ResultData = level::VersusFriendLevelResultData;
  using PreWin = VersusFriendPreWinResultState;
  using PreFail = VersusFriendPreFailResultState;
  using PreDraw = VersusFriendPreDrawResultState;
  using PreExit = VersusFriendPreExitResultState;
  using Post = VersusFriendPostResultState;
};

// The one mode with kWaitForLevelStart set, so hiding the prematch screen leads to the wait state
// and not yet to gameplay.
struct RandomInsanitySequenceTraits {
  static constexpr const char* kId = "random_insanity";
  // The prematch states' prefix and screen.
  static constexpr const char* kPrematchId = "random_insanity";
  static constexpr const char* kPrematchAlias = CreatePrematchScreenState::kRandomInsanityAlias;
  static constexpr const char* kPrepareAlias = "prepare_level_state_random_insanity";
  static constexpr GameMode kMode = GameMode::RandomInsanity;
  static constexpr bool kStartInterstitial = true;
  static constexpr bool kTournament = false;
  // With this false, gameplay would be entered as soon as the prematch screen is hidden, without
  // waiting for the level-started event.
  static constexpr bool kWaitForLevelStart = true;
  using Prepare = PrepareRandomInsanityLevelState;
  using Create = CreateRandomInsanityLevelState;
  using ResultData = level::RandomInsanityLevelResultData;
  using PreWin = RandomInsanityPreWinResultState;
  using PreFail = RandomInsanityPreFailResultState;
  using PreDraw = RandomInsanityPreDrawResultState;
  using PreExit = RandomInsanityPreExitResultState;
  using Post = RandomInsanityPostResultState;
};

// The named classes add no behaviour. They inherit the template's constructor and give each mode a
// distinct, short type name.
class CampaignLevelSequence final : public ModeLevelSequence<CampaignSequenceTraits> {
 public:
  using ModeLevelSequence::ModeLevelSequence;
};
class CompetitionLevelSequence final : public ModeLevelSequence<CompetitionSequenceTraits> {
 public:
  using ModeLevelSequence::ModeLevelSequence;
};
class VersusFriendLevelSequence final : public ModeLevelSequence<VersusFriendSequenceTraits> {
 public:
  using ModeLevelSequence::ModeLevelSequence;
};
class RandomInsanityLevelSequence final : public ModeLevelSequence<RandomInsanitySequenceTraits> {
 public:
  using ModeLevelSequence::ModeLevelSequence;
};

}  // namespace quillmoor::flow
