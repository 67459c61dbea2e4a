#pragma once
// The state "Game Flow" stays in for a whole battle. BaseGameplayState reports the battle's start,
// drops the soft currency's unvalidated part, shows the battle screen over the running level and
// turns the level's finish into the level callback that fires the result's transition; leaving
// hides the screen and raises the state's exit only once the screen is hidden. It never closes
// itself. DefaultGameplayState shows "In_Game_Screen" for the common, campaign, versus-friend and
// tutorial battles.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "battle/level/levels/level_data.h"
#include "contracts/flow/service_interfaces.h"
#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "foundation/flow/sequencer_state.h"
#include "framework/events/multicast_event.h"

namespace quillmoor::ui {
class InGameScreenSettings;
}

namespace quillmoor::flow {

using settings::LevelResultType;

class BaseGameplayState : public foundation::SequencerState {
 public:
  // Draws go to analytics as failures.
  static const std::map<LevelResultType, LevelAnalyticsResult>& LevelResultByLevelResult();
  // Throws std::out_of_range naming "result" for a result outside the map (None).
  static LevelAnalyticsResult MapResult(LevelResultType result);

  virtual std::string InGameScreenAlias() const = 0;
  virtual void Initialize(std::shared_ptr<level::ILevelCallbackSettings> levelCallbackSettings) {
    level_callback_settings_ = std::move(levelCallbackSettings);
  }
  const std::shared_ptr<level::ILevelCallbackSettings>& LevelCallbacks() const noexcept {
    return level_callback_settings_;
  }

  // Null: the cached services.
  std::shared_ptr<ILevelManager> LevelManager;
  // Whether the battle screen offers its exit button; unset: the introduction's UI tutorial decides.
  std::function<bool()> ShouldShowExitButton;

  // Raised once the battle runs under this state with its screen up (or failed to come up, logged).
  static framework::MulticastEvent<>& OnBattleShown();

  void OnEnter() override;
  void OnExit() override;

 protected:
  virtual engine::Task<void> CreateInGameScreen(engine::CancellationToken token) = 0;
  virtual void FillInGameScreenSettings(ui::InGameScreenSettings& settings);
  std::shared_ptr<ILevelManager> Manager() const;

 private:
  void HandleLevelFinished(LevelResultType result);
  void RunScreenTask();

  std::shared_ptr<level::ILevelCallbackSettings> level_callback_settings_;
  std::shared_ptr<engine::CancellationTokenSource> cancellation_;
  std::shared_ptr<ILevelManager> subscribed_;
  int finished_token_ = 0;
  bool screen_requested_ = false;
};

class DefaultGameplayState : public BaseGameplayState {
 public:
  static constexpr const char* kInGameScreenAlias = "In_Game_Screen";
  std::string InGameScreenAlias() const override { return kInGameScreenAlias; }

 protected:
  engine::Task<void> CreateInGameScreen(engine::CancellationToken token) override;
};

}  // namespace quillmoor::flow
