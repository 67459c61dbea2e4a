/*
 * Plays battles of one game mode in a flow sequencer of its own, started by the first main screen
 * entry. The states run in a ring: prepare, create, play, complete and destroy, then back to
 * prepare until enough battles have finished, and last to a closing state. The states written here
 * share one Progress object, through which the play state hands the result to the complete state
 * and the count decides whether the ring goes round again. The constructor picks the prepare and
 * create states for the mode and sets the developer overrides that let the computer play the left
 * side.
 */
#include "game/startup/dev_level_round.h"

#include <cstdio>
#include <stdexcept>
#include <type_traits>

#include "battle/flow/levels/mode_levels.h"
#include "engine/app/application.h"
#include "engine/async/main_thread_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/type_enum.h"
#include "flow/game_flow/menu_states.h"
#include "flow/level/mode_level_states.h"
#include "foundation/flow/flow_sequencer.h"
#include "foundation/overrides/override_dev_content_properties.h"
#include "foundation/services/cached_services.h"

namespace quillmoor::game {

namespace {

// As the computer battles: the difficulty of the left side and the rounds before a draw.
constexpr int kComputerLeftDifficulty = 5;
constexpr int kRoundLimit = 60;

}  // namespace

// Shared by the round and its states. The play state writes lastLevelType and lastResult, the
// complete state reads them and raises finished, and the transition after destroy compares
// finished with battles.
struct DevLevelRound::Progress {
  settings::GameMode mode = settings::GameMode::None;
  int battles = 1;
  int finished = 0;
  settings::LevelResultType lastResult = settings::LevelResultType::None;
  std::string lastLevelType;
  std::function<void(const std::string&)> onFailed;
};

namespace {

using Progress = DevLevelRound::Progress;

// Closes once the running level has finished; a battle no side wins ends as a draw.
class DevPlayLevelState final : public foundation::SequencerState {
 public:
  // Must be set before the sequencer runs, since OnEnter uses it unchecked; AddModeStates does so
  // right after creating the state.
  std::shared_ptr<Progress> RoundProgress;

  void OnEnter() override {
    SequencerState::OnEnter();
    manager_ = foundation::CachedServices::LevelManager();
    auto level = manager_ ? manager_->CurrentLevel() : nullptr;
    if (!level) {
      if (RoundProgress->onFailed) RoundProgress->onFailed("dev level: no level to play");
      return;
    }
    RoundProgress->lastLevelType = level->Type();
    level_ = level;
    events_ = level->GetLevelFlowEvents();
    level::IBaseLevelEvents* finish = level->BaseLevelFlowEvents();
    // The same state object is entered again for each battle, so the count has to start afresh
    // here.
    rounds_ = 0;
    post_turn_token_ = events_->SubscribeOnPostTurnStarted([this, finish](vehicles::VehicleEntity&) {
      // Equality rather than at least, so the draw is asked for once: at the 60th post-turn start,
      // and not again at the 61st if the level is still raising events.
      if (++rounds_ == kRoundLimit && finish != nullptr) {
        engine::LogWarning("dev level: no side won in " + std::to_string(kRoundLimit) + " rounds, ended as a draw");
        finish->FinishLevel(settings::LevelResultType::Draw);
      }
    });
    finished_token_ = manager_->AddOnLevelFinished([this](level::ILevel&, settings::LevelResultType result) {
      // The result is stored at once, while the close is posted, so it is in place when the
      // complete state reads it.
      RoundProgress->lastResult = result;
      // Not inside the level's raise: leaving this state unsubscribes from that very hub.
      std::weak_ptr<foundation::SequencerState> weak = shared_from_this();
      engine::MainThreadDispatcher::Post([weak] {
        if (auto self = weak.lock(); self && self->IsActive()) self->CloseState();
      });
    });
  }

  // Undoes the subscriptions of OnEnter. events_ is a raw pointer obtained from the level, so it
  // is used only while level_ shows that the level still exists.
  void OnExit() override {
    if (manager_) manager_->RemoveOnLevelFinished(finished_token_);
    if (events_ != nullptr && !level_.expired()) events_->UnsubscribeOnPostTurnStarted(post_turn_token_);
    events_ = nullptr;
    manager_.reset();
    SequencerState::OnExit();
  }

 private:
  std::shared_ptr<flow::ILevelManager> manager_;
  std::weak_ptr<level::ILevel> level_;
  level::ILevelFlowEvents* events_ = nullptr;
  int finished_token_ = 0;
  int post_turn_token_ = 0;
  int rounds_ = 0;
};

// Builds the result as the mode's pre-result state would and reports the battle.
class DevCompleteLevelState final : public foundation::SequencerState {
 public:
  std::shared_ptr<Progress> RoundProgress;

  void OnEnter() override {
    SequencerState::OnEnter();
    auto manager = foundation::CachedServices::LevelManager();
    const auto result = RoundProgress->lastResult;
    // A level left by Exit, or one with no result, is not completed, but it is still counted and
    // reported below.
    if (manager && manager->CurrentLevel() && result != settings::LevelResultType::Exit &&
        result != settings::LevelResultType::None)
      manager->CompleteLevel(result);
    // Raised before printing, so battles are numbered from 1, and before CloseState, so the
    // transition after destroy sees the new count.
    ++RoundProgress->finished;
    std::printf("dev level %s %d: %s\n", RoundProgress->lastLevelType.c_str(), RoundProgress->finished,
                engine::EnumToString(result).c_str());
    std::fflush(stdout);
    CloseState();
  }
};

class DevLevelsDoneState final : public foundation::SequencerState {
 public:
  std::shared_ptr<Progress> RoundProgress;

  // Prints the total and ends the application only in a headless run; with a window the
  // application keeps running.
  void OnEnter() override {
    SequencerState::OnEnter();
    std::printf("dev levels done: %d finished\n", RoundProgress->finished);
    std::fflush(stdout);
    if (engine::Application::Instance().IsHeadless()) engine::Application::Instance().Quit(0);
  }
};

// Builds the ring of states for one mode from its prepare and create types. The create state gets
// callbacks instead of values because the level data does not exist yet while the states are being
// wired; the callbacks read it from the prepare state when called. They hold that state weakly and
// give null once it is gone.
template <class TPrepare, class TCreate>
void AddModeStates(foundation::FlowSequencer& sequencer, const std::shared_ptr<Progress>& progress) {
  auto prepare = sequencer.CreateState<TPrepare>("dev_prepare_level");
  std::weak_ptr<TPrepare> weakPrepare = prepare;
  auto create = std::make_shared<TCreate>(
      [weakPrepare]() -> std::shared_ptr<level::ILevelConfigData> {
        auto state = weakPrepare.lock();
        return state ? state->LevelConfigData : nullptr;
      },
      [weakPrepare]() -> std::shared_ptr<flow::IMatchmakingData> {
        auto state = weakPrepare.lock();
        return state ? state->MatchmakingData : nullptr;
      },
      std::make_shared<level::LevelCallbackSettings>());
  // Decided at compile time, so the create types of the other modes need no StageCallback member.
  if constexpr (std::is_same_v<TCreate, flow::CreateCampaignLevelState>)
    create->StageCallback = [weakPrepare] {
      auto state = weakPrepare.lock();
      return state ? state->CurrentStage : flow::CampaignStage{};
    };
  sequencer.RegisterState(create, "dev_create_level");
  auto play = sequencer.CreateState<DevPlayLevelState>("dev_play_level");
  play->RoundProgress = progress;
  auto complete = sequencer.CreateState<DevCompleteLevelState>("dev_complete_level");
  complete->RoundProgress = progress;
  auto destroy = sequencer.CreateState<flow::DestroyLevelState>("dev_destroy_level");
  auto done = sequencer.CreateState<DevLevelsDoneState>("dev_levels_done");
  done->RoundProgress = progress;

  prepare->GoesTo(create);
  create->GoesTo(play);
  play->GoesTo(complete);
  complete->GoesTo(destroy);
  std::weak_ptr<Progress> weak = progress;
  // With battles at 3, this holds after the first and second battle and leads back to prepare;
  // after the third, 3 < 3 fails and the transition to done is left.
  destroy->GoesTo(prepare, {[weak] {
                    auto alive = weak.lock();
                    return alive && alive->finished < alive->battles;
                  }});
  destroy->GoesTo(done);
  sequencer.SetEntryState(prepare);
}

}  // namespace

// Rejects None as well as unknown names, because the constructor takes None to mean that no round
// is wanted.
settings::GameMode DevLevelRound::ParseMode(const std::string& name) {
  const auto mode = engine::EnumTryParse<settings::GameMode>(name);
  if (!mode || *mode == settings::GameMode::None)
    throw std::invalid_argument("--dev-level: no game mode '" + name +
                                "' (Common, Campaign, Competition, VersusFriend, RandomInsanity)");
  return *mode;
}

DevLevelRound::DevLevelRound(settings::GameMode mode, int battles, std::function<void(const std::string&)> onFailed)
    : progress_(std::make_shared<Progress>()) {
  // sequencer_ stays null and nothing is subscribed, so the destructor has nothing to undo and
  // Finished gives 0.
  if (mode == settings::GameMode::None) return;
  progress_->mode = mode;
  // A count of zero or below still plays one battle.
  progress_->battles = battles > 0 ? battles : 1;
  progress_->onFailed = std::move(onFailed);
  using Overrides = foundation::OverrideDevContentProperties;
  Overrides::isPlayerControlledLeftTank() = false;
  // A difficulty that has already been set is kept; only a missing one is filled in.
  if (!Overrides::LeftAiDifficulty()) Overrides::LeftAiDifficulty() = kComputerLeftDifficulty;

  sequencer_ = std::make_shared<foundation::FlowSequencer>("Dev Level Round");
  sequencer_->SetIsLoggingEnabled(true);
  sequencer_->SetIsReleaseLoggingEnabled(true);
  switch (mode) {
    case settings::GameMode::Common:
      AddModeStates<flow::PrepareCommonLevelState, flow::CreateCommonLevelState>(*sequencer_, progress_);
      break;
    case settings::GameMode::Campaign:
      AddModeStates<flow::PrepareCampaignLevelState, flow::CreateCampaignLevelState>(*sequencer_, progress_);
      break;
    case settings::GameMode::Competition:
      AddModeStates<flow::PrepareCompetitionLevelState, flow::CreateCompetitionLevelState>(*sequencer_, progress_);
      break;
    case settings::GameMode::VersusFriend:
      AddModeStates<flow::PrepareVersusFriendLevelState, flow::CreateVersusFriendLevelState>(*sequencer_, progress_);
      break;
    case settings::GameMode::RandomInsanity:
      AddModeStates<flow::PrepareRandomInsanityLevelState, flow::CreateRandomInsanityLevelState>(*sequencer_,
                                                                                               progress_);
      break;
    default:
      throw std::invalid_argument("--dev-level: no level for " + engine::EnumToString(mode));
  }
  // Subscribed last because the handler captures this: if the switch above throws, the destructor
  // does not run and could not remove it.
  main_screen_handler_ = flow::MainScreenState::OnEntered().Add([this](flow::MainScreenState&) { HandleMainScreen(); });
}

DevLevelRound::~DevLevelRound() {
  if (main_screen_handler_ != 0) flow::MainScreenState::OnEntered().Remove(main_screen_handler_);
  if (sequencer_) sequencer_->Stop();
}

int DevLevelRound::Finished() const noexcept { return progress_->finished; }

void DevLevelRound::HandleMainScreen() {
  // Only the first entry starts the sequencer; it repeats the battles by itself, so a later main
  // screen must not run it again.
  if (started_) return;
  started_ = true;
  // Not inside the state's entry: the game flow is still entering its main screen.
  engine::MainThreadDispatcher::Post([this] { sequencer_->Run(); });
}

}  // namespace quillmoor::game
