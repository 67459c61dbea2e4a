/*
 * Plays a set number of common battles without a player by listening to three flow events: main
 * screen entered, battle shown and result shown. The main screen handler counts a battle and posts
 * the click that starts it, the battle handler prints a line and posts a win, and the result
 * handler posts the closing of the result screen. Posting lets each event finish before the flow
 * is moved on. Coming back to the main screen starts the next battle.
 */
#include "game/startup/dev_battle_round.h"

#include <cstdio>
#include <string>

#include "battle/flow/levels/level.h"
#include "battle/level/levels/level_data.h"
#include "engine/async/main_thread_dispatcher.h"
#include "engine/core/log.h"
#include "flow/game_flow/level_sequences.h"
#include "flow/game_flow/menu_states.h"
#include "flow/game_flow/result_sequences.h"
#include "foundation/services/cached_services.h"

namespace quillmoor::game {

DevBattleRound::DevBattleRound(int battles, std::function<void(const std::string&)> onFailed)
    : battles_(battles), on_failed_(std::move(onFailed)) {
  // With no battles asked for nothing is subscribed, and the handler ids stay 0, which the
  // destructor takes as nothing to remove.
  if (battles_ <= 0) return;
  main_screen_handler_ = flow::MainScreenState::OnEntered().Add([this](flow::MainScreenState&) { HandleMainScreen(); });
  battle_handler_ = flow::BaseGameplayState::OnBattleShown().Add([this] { HandleBattleShown(); });
  // Every result screen is continued at once.
  result_handler_ = flow::ResultScreenStateBase::OnResultShown().Add([](flow::ResultScreenStateBase&) {
    engine::MainThreadDispatcher::Post([] {
      if (auto* state = flow::ResultScreenStateBase::Current(); state != nullptr && state->IsActive())
        state->CloseLevelResult();
    });
  });
}

DevBattleRound::~DevBattleRound() {
  if (main_screen_handler_ != 0) flow::MainScreenState::OnEntered().Remove(main_screen_handler_);
  if (battle_handler_ != 0) flow::BaseGameplayState::OnBattleShown().Remove(battle_handler_);
  if (result_handler_ != 0) flow::ResultScreenStateBase::OnResultShown().Remove(result_handler_);
}

void DevBattleRound::HandleMainScreen() {
  if (started_ >= battles_) {
    // With battles_ at 2, the third entry finds started_ at 2, prints the end line and raises it
    // to 3, so a fourth entry prints nothing.
    if (started_ == battles_) {
      ++started_;
      std::printf("battles done\n");
      std::fflush(stdout);
    }
    return;
  }
  ++started_;
  // Not inside the state's entry: the mode road is a transition of its own.
  engine::MainThreadDispatcher::Post([this] {
    if (auto* main = flow::MainScreenState::Current(); main && main->IsActive() && main->OnPlayClicked)
      main->OnPlayClicked(settings::GameMode::Common);
    else if (on_failed_)
      on_failed_("the main screen is gone before battle " + std::to_string(started_) + " starts");
  });
}

void DevBattleRound::HandleBattleShown() {
  auto manager = foundation::CachedServices::LevelManager();
  auto level = manager ? manager->CurrentLevel() : nullptr;
  auto initData = manager ? manager->CurrentLevelInitData() : nullptr;
  auto config = initData ? initData->GetLevelConfigData() : nullptr;
  // A missing manager or missing init data carries through the lookups as null, so testing these
  // two covers all four.
  if (!level || !config) {
    if (on_failed_) on_failed_("battle " + std::to_string(started_) + " runs without its prepared look");
    return;
  }
  auto lineUp = initData->GetMatchmakingData();
  const std::string sides = lineUp ? lineUp->Describe() : std::string("none");
  std::printf("battle %d: terrain %s, colour scheme %s, wind %s, line-up %s\n", started_,
              config->CurrentTerrainId().c_str(), config->CurrentColorSchemeId().c_str(),
              config->HasWind() ? "yes" : "no", sides.c_str());
  std::fflush(stdout);
  // Weak, so that the pending post does not keep the level alive; if the level is gone by then,
  // nothing is finished.
  std::weak_ptr<level::ILevel> weak = level;
  engine::MainThreadDispatcher::Post([weak] {
    if (auto running = weak.lock())
      if (auto* events = running->GetLevelFlowEvents()) events->FinishLevel(settings::LevelResultType::Success);
  });
}

}  // namespace quillmoor::game
