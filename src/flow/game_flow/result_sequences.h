#pragma once
// How a battle is left: four chains of "Game Flow" states, one per outcome, each built once per
// mode with the mode's pre-result, post-result and result screen state types. Every chain covers
// the screen, destroys the level and clears the gameplay pool (the fail chain clears it first),
// uncovers, and the win, fail and draw chains show the mode's result screen between the
// "BeforeResult" and "AfterResult" interstitials. The win chain skips the interstitials and the
// screen while the introduction tutorial asks for it (read again on every win); the exit chain
// shows the exit interstitial and no screen. The banner stays locked after every chain.
//
// A result screen state shows its screen and stays until the screen calls back: continue covers
// the screen, hides it (and the win's rewards popup over it, when still open) and closes; restart checks for a charge, sets the game mode module's next
// mode to the state's own mode, then continues. A battle that earned medals offers their doubling
// by a rewarded video on its screen (result_doubling.h).

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "battle/level/levels/level_data.h"
#include "contracts/flow/service_interfaces.h"
#include "contracts/meta/service_interfaces.h"
#include "contracts/settings/enums.h"
#include "flow/crossfade/fade_states.h"
#include "flow/game_flow/menu_states.h"
#include "flow/game_flow/result_doubling.h"
#include "flow/level/interstitial_states.h"
#include "flow/level/level_states.h"
#include "foundation/flow/flow_sequencer.h"
#include "foundation/flow/state_sequence.h"
#include "framework/events/multicast_event.h"
#include "engine/core/type_enum.h"
#include "ui/popups/result_screens.h"
#include "ui/popups/reward_popups.h"

namespace quillmoor::flow {

using settings::LevelResultType;

class ResultStateException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Stores whether the introduction tutorial wants the win's result screen skipped.
class UpdateResultScreenSkipState final : public foundation::SequencerState {
 public:
  // Unset: the introduction game tutorial module's answer (false without a tutorial service).
  std::function<bool()> ShouldSkipResultScreen;
  bool ShouldSkip() const noexcept { return should_skip_; }
  void OnEnter() override;

 private:
  bool should_skip_ = false;
};

// Hides the exit confirmation popup of the running battle's mode when it is open.
class CloseExitPopupState final : public foundation::SequencerState {
 public:
  std::shared_ptr<ILevelManager> LevelManager;
  void OnEnter() override;
};

// The result screen states' common part; the typed base below fixes the screen and settings.
class ResultScreenStateBase : public foundation::SequencerState {
 public:
  virtual std::string UiItemAlias() const = 0;
  virtual settings::GameMode GameMode() const = 0;

  // Null: the cached services.
  std::shared_ptr<ILevelManager> LevelManager;
  // Null: the registered one.
  std::shared_ptr<analytics::IAdvertisingManager> AdvertisingManager;
  // The doubling offer's clock; unset: the local clock.
  std::function<engine::DateTime()> DoublingClock;
  // Whether a charge lets the restart go on; unset: the charges check of the game's popups.
  std::function<void(std::function<void()> onValidated)> ValidateCharges;

  void OnEnter() override;
  void ShowLevelResult();
  void ShowBattleRewards();
  void CloseLevelResult();
  void RestartLevel();
  // Raised with the state once its screen is up (drivers of computer battles press on).
  static framework::MulticastEvent<ResultScreenStateBase&>& OnResultShown();
  // The result screen state last entered, while it lives (null before).
  static ResultScreenStateBase* Current();
  // A won battle shows what it earned over its result screen.
  virtual bool ShowsBattleRewards() const { return false; }
  static constexpr const char* kBattleRewardsPopup = "Multiple_Reward_Popup";
  // The battle's rewards as the popup shows them: the title and one line per kind that earned
  // something, in the generator's order (localized, the plain kind and amount without texts).
  static std::shared_ptr<ui::RewardPopupViewSettings> BattleRewardsSettings(const level::ILevelResultRewards& rewards);

 protected:
  virtual std::shared_ptr<ui::ResultScreenSettings> CreateSettings() = 0;
  // Fills the actions every result screen gets.
  void FillSettings(ui::ResultScreenSettings& settings);
  // A battle that earned medals gets the doubling offer on its screen.
  void FillDoublingOffer(ui::ResultScreenSettings& settings);
  ResultDoublingOffer CreateDoublingOffer() const;
  std::shared_ptr<ILevelManager> Manager() const;
  std::shared_ptr<level::ILevelResultData> LastResultData() const;

 private:
  bool closing_ = false;
};

template <class TSettings, class TLevelResultData>
class ResultScreenState : public ResultScreenStateBase {
 public:
  // The last played result when it is this mode's; throws ResultStateException otherwise.
  std::shared_ptr<TLevelResultData> LevelResultData() const {
    auto typed = std::dynamic_pointer_cast<TLevelResultData>(LastResultData());
    if (!typed) throw ResultStateException("Result data is not for " + engine::EnumToString(GameMode()));
    return typed;
  }

 protected:
  std::shared_ptr<ui::ResultScreenSettings> CreateSettings() override {
    auto settings = std::make_shared<TSettings>();
    settings->LevelResultData = LevelResultData();
    FillSettings(*settings);
    return settings;
  }
};

// The chains. TPreState, TPostState: states with a static `ClassName`; TResultScreenState: a
// ResultScreenStateBase.
template <class TPreState, class TPostState, class TResultScreenState>
class WinResultSequence final : public foundation::IStateSequence {
 public:
  WinResultSequence(foundation::ISequencer& sequencer, const std::string& gameplayPool) {
    auto skip = sequencer.CreateState<UpdateResultScreenSkipState>("update_result_screen_skip_state");
    auto closePopup = sequencer.CreateState<CloseExitPopupState>("close_exit_popup");
    auto pre = sequencer.CreateState<TPreState>(std::string("pre_win_result_") + TPreState::ClassName);
    auto banner = CreateBannerBlock(sequencer);
    auto fadeIn = sequencer.CreateState<FadeInState>("won_level_destruction_fade_in");
    auto destroy = sequencer.CreateState<DestroyLevelState>("won_level_destroy");
    auto clear = sequencer.CreateState<ClearResourcesState>("won_level_clear_gameplay_pool");
    clear->ClearingPool = gameplayPool;
    auto fadeOut = sequencer.CreateState<FadeOutState>("won_level_destruction_fade_out");
    fadeOut->IsNeedWait = false;
    auto preInterstitial = sequencer.CreateState<PreResultInterstitialState>("pre_result_interstitial");
    screen_ = sequencer.CreateState<TResultScreenState>("win_result");
    auto postInterstitial = sequencer.CreateState<PostResultInterstitialState>("post_result_interstitial");
    auto post = sequencer.CreateState<TPostState>(std::string("post_win_result_") + TPostState::ClassName);
    skip->GoesTo(closePopup);
    closePopup->GoesTo(pre);
    pre->GoesTo(banner);
    banner->GoesTo(fadeIn);
    fadeIn->GoesTo(destroy);
    destroy->GoesTo(clear);
    clear->GoesTo(fadeOut);
    std::weak_ptr<UpdateResultScreenSkipState> flag = skip;
    fadeOut->GoesTo(preInterstitial, {[flag] {
                      auto state = flag.lock();
                      return !state || !state->ShouldSkip();
                    }});
    fadeOut->GoesTo(post, {[flag] {
                      auto state = flag.lock();
                      return state && state->ShouldSkip();
                    }});
    preInterstitial->GoesTo(screen_);
    screen_->GoesTo(postInterstitial);
    postInterstitial->GoesTo(post);
    start_ = skip;
    final_ = post;
  }
  foundation::StatePtr GetStartState() const override { return start_; }
  foundation::StatePtr GetFinalState() const override { return final_; }
  const std::shared_ptr<TResultScreenState>& ResultScreen() const noexcept { return screen_; }

  static foundation::StatePtr CreateBannerBlock(foundation::ISequencer& sequencer) {
    auto banner = sequencer.CreateState<ChangeAdsBlockingState>("block_banner");
    banner->Module = analytics::AdModule::Banner;
    banner->Placement = "GUI";
    banner->IsBlocking = true;
    return banner;
  }

 private:
  foundation::StatePtr start_, final_;
  std::shared_ptr<TResultScreenState> screen_;
};

// The draw and fail chains differ in their aliases and in the fail chain's order of clear and
// destroy.
template <class TPreState, class TPostState, class TResultScreenState, bool IsFail>
class LostResultSequence final : public foundation::IStateSequence {
 public:
  LostResultSequence(foundation::ISequencer& sequencer, const std::string& gameplayPool) {
    const std::string kind = IsFail ? "fail" : "draw";
    const std::string level = IsFail ? "failed_level" : "draw_level";
    auto pre = sequencer.CreateState<TPreState>("pre_" + kind + "_result_" + TPreState::ClassName);
    auto banner = WinResultSequence<TPreState, TPostState, TResultScreenState>::CreateBannerBlock(sequencer);
    auto fadeIn = sequencer.CreateState<FadeInState>(level + "_destruction_fade_in");
    foundation::StatePtr first, second;
    if constexpr (IsFail) {
      auto clear = sequencer.CreateState<ClearResourcesState>("failed_level_clear_gameplay_resources");
      clear->ClearingPool = gameplayPool;
      first = clear;
      second = sequencer.CreateState<DestroyLevelState>("failed_level_destroy");
    } else {
      first = sequencer.CreateState<DestroyLevelState>("draw_level_destroy");
      auto clear = sequencer.CreateState<ClearResourcesState>("draw_clear_gameplay_resources");
      clear->ClearingPool = gameplayPool;
      second = clear;
    }
    auto fadeOut = sequencer.CreateState<FadeOutState>(level + "_destruction_fade_out");
    fadeOut->IsNeedWait = false;
    auto preInterstitial = sequencer.CreateState<PreResultInterstitialState>("pre_result_interstitial");
    screen_ = sequencer.CreateState<TResultScreenState>(IsFail ? "level_fail" : "draw_result");
    auto postInterstitial = sequencer.CreateState<PostResultInterstitialState>("post_result_interstitial");
    auto post = sequencer.CreateState<TPostState>("post_" + kind + "_result_" + TPostState::ClassName);
    pre->GoesTo(banner);
    banner->GoesTo(fadeIn);
    fadeIn->GoesTo(first);
    first->GoesTo(second);
    second->GoesTo(fadeOut);
    fadeOut->GoesTo(preInterstitial);
    preInterstitial->GoesTo(screen_);
    screen_->GoesTo(postInterstitial);
    postInterstitial->GoesTo(post);
    start_ = pre;
    final_ = post;
  }
  foundation::StatePtr GetStartState() const override { return start_; }
  foundation::StatePtr GetFinalState() const override { return final_; }
  const std::shared_ptr<TResultScreenState>& ResultScreen() const noexcept { return screen_; }

 private:
  foundation::StatePtr start_, final_;
  std::shared_ptr<TResultScreenState> screen_;
};

template <class TPreState, class TPostState, class TResultScreenState>
using DrawResultSequence = LostResultSequence<TPreState, TPostState, TResultScreenState, false>;
template <class TPreState, class TPostState, class TResultScreenState>
using FailResultSequence = LostResultSequence<TPreState, TPostState, TResultScreenState, true>;

template <class TPreState>
class ExitLevelSequence final : public foundation::IStateSequence {
 public:
  ExitLevelSequence(foundation::ISequencer& sequencer, const std::string& gameplayPool) {
    auto pre = sequencer.CreateState<TPreState>(std::string("level_exit_pre_exit_") + TPreState::ClassName);
    auto banner = sequencer.CreateState<ChangeAdsBlockingState>("block_banner");
    banner->Module = analytics::AdModule::Banner;
    banner->Placement = "GUI";
    banner->IsBlocking = true;
    auto interstitial = sequencer.CreateState<ExitLevelInterstitialState>("exit_level_interstitial_state");
    auto fadeIn = sequencer.CreateState<FadeInState>("level_exit_destruction_fade_in");
    auto destroy = sequencer.CreateState<DestroyLevelState>("level_exit_destroy");
    auto clear = sequencer.CreateState<ClearResourcesState>("level_exit_clear_gameplay_resources");
    clear->ClearingPool = gameplayPool;
    auto fadeOut = sequencer.CreateState<FadeOutState>("level_exit_destruction_fade_out");
    fadeOut->IsNeedWait = false;
    pre->GoesTo(banner);
    banner->GoesTo(interstitial);
    interstitial->GoesTo(fadeIn);
    fadeIn->GoesTo(destroy);
    destroy->GoesTo(clear);
    clear->GoesTo(fadeOut);
    start_ = pre;
    final_ = fadeOut;
  }
  foundation::StatePtr GetStartState() const override { return start_; }
  foundation::StatePtr GetFinalState() const override { return final_; }

 private:
  foundation::StatePtr start_, final_;
};

// "result_tournament_state": after a common or competition result, while a tournament runs, shows
// "Tournament_Screen" with the battle's result data and the player's points (uncovering the screen
// as it shows); its exit covers the screen, hides it and closes the state. No tournament: closes at
// once.
class ResultTournamentState final : public foundation::SequencerState {
 public:
  static constexpr const char* kScreenAlias = "Tournament_Screen";
  // Null: the cached ones.
  std::shared_ptr<meta::ITournamentService> TournamentService;
  std::shared_ptr<ILevelManager> LevelManager;
  void OnEnter() override;
  void CloseScreen();

 private:
  bool closing_ = false;
};

// The common mode's pre-result step: the level completed with its result (not after an exit),
// its rewards granted, the battle counted for the statistics and for a pending tank unlock; closes at once.
class CommonPreResultState : public foundation::SequencerState {
 public:
  // The battle's rewards are granted under this source.
  static constexpr const char* kEventSource = "common_level";
  std::shared_ptr<ILevelManager> LevelManager;
  virtual LevelResultType ResultType() const = 0;
  void OnEnter() override;
};

#define QM_COMMON_PRE_STATE(Class, Result)                                    \
  class Class final : public CommonPreResultState {                           \
   public:                                                                    \
    static constexpr const char* ClassName = #Class;                          \
    LevelResultType ResultType() const override { return LevelResultType::Result; } \
  };
QM_COMMON_PRE_STATE(CommonPreWinResultState, Success)
QM_COMMON_PRE_STATE(CommonPreFailResultState, Fail)
QM_COMMON_PRE_STATE(CommonPreDrawResultState, Draw)
QM_COMMON_PRE_STATE(CommonPreExitLevelState, Exit)
#undef QM_COMMON_PRE_STATE

class CommonPostResultState final : public foundation::SequencerState {
 public:
  static constexpr const char* ClassName = "CommonPostResultState";
  void OnEnter() override;
};

// The common mode's three result screen states.
template <class TSettings>
class CommonResultScreenState : public ResultScreenState<TSettings, level::CommonLevelResultData> {
 public:
  settings::GameMode GameMode() const override { return settings::GameMode::Common; }
};
class WinResultState final : public CommonResultScreenState<ui::WinResultScreenSettings> {
 public:
  std::string UiItemAlias() const override { return "Result_Screen_Win"; }
  bool ShowsBattleRewards() const override { return true; }
};
class FailResultState final : public CommonResultScreenState<ui::FailResultScreenSettings> {
 public:
  std::string UiItemAlias() const override { return "Result_Screen_Lose"; }
};
class DrawResultState final : public CommonResultScreenState<ui::DrawResultScreenSettings> {
 public:
  std::string UiItemAlias() const override { return "Result_Screen_Draw"; }
};

}  // namespace quillmoor::flow
