#include "game/startup/game_battle_loop.h"

#include <cstdio>
#include <map>
#include <tuple>
#include <utility>

#include "battle/flow/levels/level.h"
#include "engine/app/application.h"
#include "engine/async/main_thread_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/type_enum.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "framework/pools/pool_manager.h"
#include "flow/game_flow/menu_states.h"
#include "flow/game_flow/result_sequences.h"
#include "foundation/overrides/override_dev_content_properties.h"
#include "foundation/services/cached_services.h"
#include "teams/matchmaking/matchmaking_dev_overrides.h"
#include "teams/team_manager.h"
#include "contracts/meta/service_interfaces.h"
#include "contracts/settings/player_prefs_service.h"
#include "settings/saved/currency/currency_prefs.h"

namespace quillmoor::game {

namespace {

// The difficulty the computer plays the player's side at.
constexpr int kComputerLeftDifficulty = 5;
// Rounds (each side's turn counts one) after which a computer battle is called a draw, as the
// battle emulator does: a developer run must end.
constexpr int kComputerBattleRoundLimit = 60;
// Frames (five minutes of game time) after which a computer battle whose turns stopped ending is
// failed: a flow stuck in one state would otherwise keep the run going for ever.
constexpr int kComputerTurnFrameLimit = 18000;

int CountTree(const engine::Transform& transform) {
  int count = 1;
  for (int i = 0; i < transform.GetChildCount(); ++i) count += CountTree(transform.GetChild(i));
  return count;
}

// Pooled copies by name, then each scene root with its tree's size.
void PrintWhatIsLeft() {
  std::map<std::string, int> names;
  auto& pools = framework::PoolManager::Instance();
  for (auto* anchor : {&pools.GetWorkAnchor(), &pools.GetIdleAnchor()})
    for (int i = 0; i < anchor->GetChildCount(); ++i)
      ++names[(anchor == &pools.GetWorkAnchor() ? "handed out " : "idle ") + anchor->GetChild(i).GetGameObject().GetName()];
  const auto roots = [&names](engine::Scene& scene) {
    for (const auto& root : scene.GetRootGameObjects())
      if (root && !root->IsDestroyed()) names["root " + scene.GetName() + "/" + root->GetName()] += CountTree(root->GetTransform());
  };
  roots(engine::SceneManager::GetPersistentScene());
  for (int i = 0; i < engine::SceneManager::GetSceneCount(); ++i) roots(engine::SceneManager::GetSceneAt(i));
  for (const auto& [name, count] : names) std::printf("  %s x%d\n", name.c_str(), count);
}

int CountScene(engine::Scene& scene) {
  int count = 0;
  // The UI manager keeps every screen it has shown: a result screen a later battle shows first is
  // no leftover of the battles.
  for (const auto& root : scene.GetRootGameObjects())
    if (root && !root->IsDestroyed() && root->GetName().rfind("UiManager", 0) != 0) count += CountTree(root->GetTransform());
  return count;
}

// Runs `then` once no tween plays (the cross-fade's uncovering is not waited for by the result
// chains), or after about five seconds of frames.
void WhenSettled(std::function<void()> then, int framesLeft = 300) {
  engine::MainThreadDispatcher::Post([then = std::move(then), framesLeft]() mutable {
    if (engine::Tweens::ActiveCount() == 0 || framesLeft <= 0)
      then();
    else
      WhenSettled(std::move(then), framesLeft - 1);
  });
}

}  // namespace

std::shared_ptr<level::CommonLevelContentController> GameBattleLoop::FindContent(level::ILevel& level) {
  auto* component = dynamic_cast<engine::Component*>(&level);
  engine::Scene* scene = component != nullptr ? component->GetGameObject().GetScene() : nullptr;
  if (scene == nullptr) return nullptr;
  for (const auto& root : scene->GetRootGameObjects())
    if (root)
      if (auto content = root->GetComponent<level::CommonLevelContentController>()) return content;
  return nullptr;
}

int GameBattleLoop::CountPooledCopies() {
  auto& pools = framework::PoolManager::Instance();
  return pools.GetWorkAnchor().GetChildCount() + pools.GetIdleAnchor().GetChildCount();
}

void GameBattleLoop::CheckLastLevel() {
  if (!last_level_) return;
  std::string text;
  int left = 0;
  if (last_content_)
    for (const auto& [hub, count] : last_content_->HubSubscriberCounts())
      if (count > 0) {
        text += (text.empty() ? "" : ", ") + hub + " " + std::to_string(count);
        left += static_cast<int>(count);
      }
  if (auto* flow = dynamic_cast<level::LevelFlowEvents*>(last_level_->GetLevelFlowEvents()))
    if (const std::size_t count = level::LevelFlowSubscriberCount(*flow); count > 0) {
      text += (text.empty() ? "" : ", ") + std::string("level_flow ") + std::to_string(count);
      left += static_cast<int>(count);
    }
  left_.hubListeners += left;
  std::printf("computer battle %d left hub listeners: %s\n", finished_, text.empty() ? "none" : text.c_str());
  std::fflush(stdout);
  last_level_.reset();
  last_content_.reset();
}

int GameBattleLoop::CountObjects() {
  int count = CountScene(engine::SceneManager::GetPersistentScene());
  for (int i = 0; i < engine::SceneManager::GetSceneCount(); ++i) count += CountScene(engine::SceneManager::GetSceneAt(i));
  return count;
}

GameBattleLoop::GameBattleLoop(int computerBattles, std::function<void(const std::string&)> onFailed)
    : computer_battles_(computerBattles), on_failed_(std::move(onFailed)) {
  if (computer_battles_ > 0) {
    using Overrides = foundation::OverrideDevContentProperties;
    saved_player_controlled_left_ = Overrides::isPlayerControlledLeftTank();
    saved_left_difficulty_ = Overrides::LeftAiDifficulty();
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
      state->SelectGameMode(game_mode_);
    else if (on_failed_)
      on_failed_("the mode popup is gone before battle " + std::to_string(started_) + " starts");
  });
}

void GameBattleLoop::WatchTurns() {
  if (watching_) return;
  watching_ = true;
  engine::MainThreadDispatcher::Post([this] {
    watching_ = false;
    if (!battle_running_ || done_failed_) return;
    if (++frames_without_turn_ > kComputerTurnFrameLimit) {
      done_failed_ = true;
      const std::string message = "computer battle " + std::to_string(finished_ + 1) + " stalled: no turn ended in " +
                                  std::to_string(kComputerTurnFrameLimit) + " frames";
      if (on_failed_) on_failed_(message);
      return;
    }
    WatchTurns();
  });
}

void GameBattleLoop::HandleResultShown() {
  engine::MainThreadDispatcher::Post([] {
    if (auto* state = flow::ResultScreenStateBase::Current(); state != nullptr && state->IsActive())
      state->CloseLevelResult();
  });
}

GameBattleLoop::~GameBattleLoop() {
  // The computer's hold on the left side ends with these battles: a later game in this process
  // (a test's next road) plays it as it was.
  if (computer_battles_ > 0) {
    using Overrides = foundation::OverrideDevContentProperties;
    Overrides::isPlayerControlledLeftTank() = saved_player_controlled_left_;
    Overrides::LeftAiDifficulty() = saved_left_difficulty_;
  }
  flow::MainScreenState::OnEntered().Remove(main_screen_handler_);
  if (mode_popup_handler_ != 0) flow::GameModeScreenState::OnEntered().Remove(mode_popup_handler_);
  if (result_handler_ != 0) flow::ResultScreenStateBase::OnResultShown().Remove(result_handler_);
  if (level_finished_token_ != 0)
    if (auto manager = foundation::CachedServices::LevelManager()) {
      manager->RemoveOnLevelFinished(level_finished_token_);
      manager->RemoveOnLevelCreated(level_created_token_);
    }
}

namespace {
// The saved balances a battle's rewards go to.
std::pair<int, int> SavedMedalsAndCoins() {
  auto progression = foundation::CachedServices::ProgressionService();
  auto prefs = foundation::CachedServices::PlayerPrefs();
  auto coins = prefs ? prefs->SoftCurrency() : nullptr;
  return {progression ? progression->MedalsCount() : 0, coins ? coins->CurrencyCount() : 0};
}
}  // namespace

void GameBattleLoop::HandleMainScreen() {
  if (done_) return;
  auto manager = foundation::CachedServices::LevelManager();
  if (computer_battles_ > 0 && medals_before_ < 0) std::tie(medals_before_, coins_before_) = SavedMedalsAndCoins();
  if (computer_battles_ > 0) {
    if (level_finished_token_ == 0 && manager) {
      level_created_token_ = manager->AddOnLevelCreated([this, manager](level::ILevel& level) {
        rounds_ = 0;
        battle_running_ = true;
        frames_without_turn_ = 0;
        WatchTurns();
        last_level_ = manager->CurrentLevel();
        last_content_ = FindContent(level);
        level_events_ = level.GetLevelFlowEvents();
        if (level_events_ == nullptr) return;
        level::IBaseLevelEvents* finish = level.BaseLevelFlowEvents();
        level::ILevel* running = &level;
        post_turn_token_ = level_events_->SubscribeOnPostTurnStarted([this, finish, running](vehicles::VehicleEntity&) {
          frames_without_turn_ = 0;
          // A round that decided the battle goes on to "final", which sends the teams' result: no
          // draw beside it (the battle would be finished twice).
          if (teams::TeamManager* teams = running->GetTeamManager(); teams != nullptr && teams->HasTotallyDeadTeam()) {
            ++rounds_;
            return;
          }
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
        battle_running_ = false;
        ++finished_;
        std::printf("computer battle %d: %s\n", finished_, engine::EnumToString(result).c_str());
        std::fflush(stdout);
      });
    }
    CheckLastLevel();
    // Once the first battle is gone (what it made for the game stays for the next).
    const auto measure = [this](int& objects, int& tweens, int& pooled) {
      objects = CountObjects();
      tweens = engine::Tweens::ActiveCount();
      pooled = CountPooledCopies();
    };
    if (started_ >= computer_battles_) {
      done_ = true;
      // Once the last level's scene has gone: what the battles left behind.
      WhenSettled([this, measure] {
        measure(left_.objectsAfter, left_.tweensAfter, left_.pooledAfter);
        if (!measured_) {
          left_.objectsBefore = left_.objectsAfter;
          left_.tweensBefore = left_.tweensAfter;
          left_.pooledBefore = left_.pooledAfter;
        }
        reported_ = true;
        if (left_.objectsAfter != left_.objectsBefore || left_.pooledAfter != left_.pooledBefore) {
          PrintWhatIsLeft();
        }
        const auto [medals, coins] = SavedMedalsAndCoins();
        std::printf("computer battles saved: medals %d -> %d, coins %d -> %d\n", medals_before_, medals, coins_before_,
                    coins);
        std::printf("computer battles done: %d finished, objects %d -> %d, tweens %d -> %d, pooled copies %d -> %d, "
                    "hub listeners left %d\n",
                    finished_, left_.objectsBefore, left_.objectsAfter, left_.tweensBefore, left_.tweensAfter,
                    left_.pooledBefore, left_.pooledAfter, left_.hubListeners);
        std::fflush(stdout);
        if (engine::Application::Instance().IsHeadless()) engine::Application::Instance().Quit(0);
      });
      return;
    }
  }
  // Not inside the state's entry: the popup's road is a transition of its own.
  auto openPopup = [this] {
    // The play button, so a menu tutorial waiting on it goes on.
    if (auto* main = flow::MainScreenState::Current(); main && main->IsActive() && main->OnGameModeClicked)
      main->PressPlay();
    else if (on_failed_)
      on_failed_("the main screen is gone before the mode popup opens");
  };
  if (computer_battles_ > 0 && started_ == 1 && !measured_) {
    measured_ = true;
    // What the first battle left for the game, once the screen has settled; the next battle waits.
    WhenSettled([this, openPopup] {
      left_.objectsBefore = CountObjects();
      left_.tweensBefore = engine::Tweens::ActiveCount();
      left_.pooledBefore = CountPooledCopies();
      openPopup();
    });
    return;
  }
  engine::MainThreadDispatcher::Post(openPopup);
}

}  // namespace quillmoor::game
