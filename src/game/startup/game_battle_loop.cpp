#include "game/startup/game_battle_loop.h"

#include <cstdio>

#include "battle/flow/levels/level.h"
#include "engine/app/application.h"
#include "engine/async/main_thread_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/type_enum.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "flow/game_flow/menu_states.h"
#include "flow/game_flow/result_sequences.h"
#include "foundation/overrides/override_dev_content_properties.h"
#include "foundation/services/cached_services.h"
#include "teams/matchmaking/matchmaking_dev_overrides.h"

namespace quillmoor::game {

namespace {

// The difficulty the computer plays the player's side at.
constexpr int kComputerLeftDifficulty = 5;
// Rounds (each side's turn counts one) after which a computer battle is called a draw, as the
// battle emulator does: a developer run must end.
constexpr int kComputerBattleRoundLimit = 60;

int CountTree(const engine::Transform& transform) {
  int count = 1;
  for (int i = 0; i < transform.GetChildCount(); ++i) count += CountTree(transform.GetChild(i));
  return count;
}

int CountScene(engine::Scene& scene) {
  int count = 0;
  for (const auto& root : scene.GetRootGameObjects())
    if (root && !root->IsDestroyed()) count += CountTree(root->GetTransform());
  return count;
}

}  // namespace

int GameBattleLoop::CountObjects() {
  int count = CountScene(engine::SceneManager::GetPersistentScene());
  for (int i = 0; i < engine::SceneManager::GetSceneCount(); ++i) count += CountScene(engine::SceneManager::GetSceneAt(i));
  return count;
}

GameBattleLoop::GameBattleLoop(int computerBattles, std::function<void(const std::string&)> onFailed)
    : computer_battles_(computerBattles), on_failed_(std::move(onFailed)) {
  if (computer_battles_ > 0) {
    using Overrides = foundation::OverrideDevContentProperties;
    Overrides::isPlayerControlledLeftTank() = false;
    if (!Overrides::LeftAiDifficulty()) Overrides::LeftAiDifficulty() = kComputerLeftDifficulty;
  }
  main_screen_handler_ = flow::MainScreenState::OnEntered().Add([this](flow::MainScreenState&) { HandleMainScreen(); });
  if (computer_battles_ > 0) {
    mode_popup_handler_ = flow::GameModeScreenState::OnEntered().Add([this](flow::GameModeScreenState&) { HandleModePopup(); });
    result_handler_ = flow::ResultScreenStateBase::OnResultShown().Add([this](flow::ResultScreenStateBase&) { HandleResultShown(); });
  }
}

void GameBattleLoop::HandleModePopup() {
  if (done_) return;
  ++started_;
  // Not inside the state's entry: the mode road is a transition of its own.
  engine::MainThreadDispatcher::Post([this] {
    auto* state = flow::GameModeScreenState::Current();
    if (state != nullptr && state->IsActive())
      state->SelectGameMode(settings::GameMode::Common);
    else if (on_failed_)
      on_failed_("the mode popup is gone before battle " + std::to_string(started_) + " starts");
  });
}

void GameBattleLoop::HandleResultShown() {
  engine::MainThreadDispatcher::Post([] {
    if (auto* state = flow::ResultScreenStateBase::Current(); state != nullptr && state->IsActive())
      state->CloseLevelResult();
  });
}

GameBattleLoop::~GameBattleLoop() {
  flow::MainScreenState::OnEntered().Remove(main_screen_handler_);
  if (mode_popup_handler_ != 0) flow::GameModeScreenState::OnEntered().Remove(mode_popup_handler_);
  if (result_handler_ != 0) flow::ResultScreenStateBase::OnResultShown().Remove(result_handler_);
  if (level_finished_token_ != 0)
    if (auto manager = foundation::CachedServices::LevelManager()) {
      manager->RemoveOnLevelFinished(level_finished_token_);
      manager->RemoveOnLevelCreated(level_created_token_);
    }
}

void GameBattleLoop::HandleMainScreen() {
  if (done_) return;
  auto manager = foundation::CachedServices::LevelManager();
  if (computer_battles_ > 0) {
    if (level_finished_token_ == 0 && manager) {
      level_created_token_ = manager->AddOnLevelCreated([this](level::ILevel& level) {
        rounds_ = 0;
        level_events_ = level.GetLevelFlowEvents();
        if (level_events_ == nullptr) return;
        level::IBaseLevelEvents* finish = level.BaseLevelFlowEvents();
        post_turn_token_ = level_events_->SubscribeOnPostTurnStarted([this, finish](vehicles::VehicleEntity&) {
          if (++rounds_ == kComputerBattleRoundLimit && finish != nullptr) {
            engine::LogWarning("computer battle: no side won in " + std::to_string(kComputerBattleRoundLimit) +
                               " rounds, ended as a draw");
            finish->FinishLevel(settings::LevelResultType::Draw);
          }
        });
      });
      level_finished_token_ = manager->AddOnLevelFinished([this](level::ILevel&, settings::LevelResultType result) {
        if (level_events_ != nullptr) level_events_->UnsubscribeOnPostTurnStarted(post_turn_token_);
        level_events_ = nullptr;
        ++finished_;
        std::printf("computer battle %d: %s\n", finished_, engine::EnumToString(result).c_str());
        std::fflush(stdout);
      });
    }
    if (started_ >= computer_battles_) {
      done_ = true;
      // Once the last level's scene has gone: what the battles left behind.
      engine::MainThreadDispatcher::Post([this] {
        const int objects = CountObjects();
        std::printf("computer battles done: %d finished, objects %d -> %d, tweens %d -> %d\n", finished_,
                    objects_before_, objects, tweens_before_, engine::Tweens::ActiveCount());
        std::fflush(stdout);
        if (engine::Application::Instance().IsHeadless()) engine::Application::Instance().Quit(0);
      });
      return;
    }
    if (objects_before_ < 0) {
      objects_before_ = CountObjects();
      tweens_before_ = engine::Tweens::ActiveCount();
    }
  }
  // Not inside the state's entry: the popup's road is a transition of its own.
  engine::MainThreadDispatcher::Post([this] {
    if (auto* main = flow::MainScreenState::Current(); main && main->IsActive() && main->OnGameModeClicked)
      main->OnGameModeClicked();
    else if (on_failed_)
      on_failed_("the main screen is gone before the mode popup opens");
  });
}

}  // namespace quillmoor::game
