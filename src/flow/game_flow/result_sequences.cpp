/*
 * Settles a finished battle and walks through its screens. The pre-result state completes the
 * level and grants its rewards, a result screen state shows the outcome, and a tournament state
 * can show its own screen. The level manager links them: the level is completed there, and the
 * screens read the last played result from it. A state that has put up a screen stays active after
 * OnEnter until a callback from that screen covers the view, hides the item and closes the state.
 * Those callbacks hold the state weakly, so a screen that outlives its state calls into nothing.
 */
#include "flow/game_flow/result_sequences.h"

#include "contracts/analytics/game_service_interfaces.h"
#include "engine/core/log.h"
#include "engine/core/type_enum.h"
#include "foundation/localization/i_localization_service.h"
#include "flow/game_flow/gui_helpers.h"
#include "flow/level/game_mode_module.h"
#include "foundation/services/cached_services.h"
#include "framework/container/services.h"
#include "settings/saved/statistics/battle_statistic_prefs.h"
#include "settings/saved/store/ads_prefs.h"

namespace quillmoor::flow {

void UpdateResultScreenSkipState::OnEnter() {
  SequencerState::OnEnter();
  if (ShouldSkipResultScreen) {
    // A set function replaces the tutorial entirely; the service is not asked then.
    should_skip_ = ShouldSkipResultScreen();
  } else {
    auto tutorial = foundation::CachedServices::TutorialService();
    // Without a tutorial service this stores false, so an answer kept from an earlier win cannot
    // linger.
    should_skip_ = tutorial && tutorial->IntroduceGameTutorialModule().ShouldSkipResultScreen();
  }
  // The flag must be stored before closing, because the win chain reads it later, when it picks
  // the way out of its fade-out.
  CloseState();
}

void CloseExitPopupState::OnEnter() {
  SequencerState::OnEnter();
  auto manager = LevelManager ? LevelManager : foundation::CachedServices::LevelManager();
  auto initData = manager ? manager->CurrentLevelInitData() : nullptr;
  // With no manager or no init data the popup is looked up as the Common mode's.
  const auto alias = GuiHelper::GetExitConfirmationPopupType(initData ? initData->Mode() : settings::GameMode::Common);
  if (auto uiManager = foundation::CachedServices::UiManager(); uiManager && uiManager->HasActiveItem(alias))
    uiManager->Hide(alias);
  CloseState();
}

std::shared_ptr<ILevelManager> ResultScreenStateBase::Manager() const {
  return LevelManager ? LevelManager : foundation::CachedServices::LevelManager();
}

// Null without a manager or a result. The doubling offer and the rewards popup are then left out,
// while the typed LevelResultData throws.
std::shared_ptr<level::ILevelResultData> ResultScreenStateBase::LastResultData() const {
  auto manager = Manager();
  return manager ? manager->LastPlayedLevelResultData() : nullptr;
}

// One event for the result screens of all modes, created on first use, so a subscriber need not
// know which state will raise it.
framework::MulticastEvent<ResultScreenStateBase&>& ResultScreenStateBase::OnResultShown() {
  static framework::MulticastEvent<ResultScreenStateBase&> event;
  return event;
}

namespace {
// Held weakly, so remembering the last screen does not keep its state alive.
std::weak_ptr<foundation::SequencerState>& CurrentResultScreen() {
  static std::weak_ptr<foundation::SequencerState> current;
  return current;
}
}  // namespace

ResultScreenStateBase* ResultScreenStateBase::Current() {
  // The cast holds because only ResultScreenStateBase::OnEnter fills this slot. The lock ends with
  // this statement, so the raw pointer owns nothing: use it at once and do not store it.
  return static_cast<ResultScreenStateBase*>(CurrentResultScreen().lock().get());
}

void ResultScreenStateBase::OnEnter() {
  SequencerState::OnEnter();
  // Set before the screen is shown, so a handler of OnResultShown already gets this state from
  // Current().
  CurrentResultScreen() = shared_from_this();
  // States are built once per chain and entered again after later battles; a flag left true by the
  // last close would block continue and restart.
  closing_ = false;
  ShowLevelResult();
}

void ResultScreenStateBase::FillSettings(ui::ResultScreenSettings& settings) {
  std::weak_ptr<foundation::SequencerState> weak = shared_from_this();
  // Locks the state anew on each call and gives null once it is gone, which turns the action into
  // a no-op.
  auto self = [weak] { return std::static_pointer_cast<ResultScreenStateBase>(weak.lock()); };
  settings.OnResultCompleted = [self] {
    if (auto state = self()) state->CloseLevelResult();
  };
  settings.OnRestartLevel = [self] {
    if (auto state = self()) state->RestartLevel();
  };
  settings.OnResultAnimationCompleted = [] { GuiHelper::TryShowRateUs(); };
  settings.ShowNoInternetPopup = [] { GuiHelper::ShowNoInternetPopup(); };
  FillDoublingOffer(settings);
}

// Builds a new offer per call, which works because the counters live in the saved prefs and not in
// the object. Missing statistics count as 0 battles, which fails the minimum of more than 4.
ResultDoublingOffer ResultScreenStateBase::CreateDoublingOffer() const {
  auto prefs = foundation::CachedServices::PlayerPrefs();
  auto statistics = prefs ? prefs->BattleStatistic() : nullptr;
  return ResultDoublingOffer(prefs ? prefs->ResultScreen() : nullptr, statistics ? statistics->TotalBattlesCount() : 0,
                             DoublingClock);
}

void ResultScreenStateBase::FillDoublingOffer(ui::ResultScreenSettings& settings) {
  auto result = LastResultData();
  auto rewards = result ? result->Rewards() : nullptr;
  if (!rewards) return;
  bool hasMedals = false;
  // An entry of 0 medals does not count: doubling it would still give 0. Without medals both
  // doubling callbacks stay unset.
  for (const auto& [type, value] : rewards->Entries()) hasMedals |= type == level::CommonRewardType::Medals && value > 0;
  if (!hasMedals) return;
  // Must come before the screen asks for availability, or an offer whose rest has ended would
  // still look used up.
  CreateDoublingOffer().ResetIfRested();
  std::weak_ptr<foundation::SequencerState> weak = shared_from_this();
  // Evaluated on each call, so the answer follows the attempts and the clock while the screen is
  // open.
  settings.IsDoublingAvailable = [weak] {
    auto self = std::static_pointer_cast<ResultScreenStateBase>(weak.lock());
    return self && self->CreateDoublingOffer().IsAvailable();
  };
  const LevelResultType resultType = result->ResultType();
  // Result type and rewards are captured now, so the request concerns this battle even if the
  // manager's last result changes.
  settings.OnDoublingRequested = [weak, resultType, rewards] {
    auto self = std::static_pointer_cast<ResultScreenStateBase>(weak.lock());
    if (!self || !self->IsActive()) return;
    auto offer = self->CreateDoublingOffer();
    // Checked again at the press, since the answer the screen got earlier may no longer hold.
    if (!offer.IsAvailable()) return;
    auto advertising = self->AdvertisingManager ? self->AdvertisingManager : framework::Services::AdvertisingManager();
    if (!advertising) {
      engine::LogError(self->UiItemAlias() + ": no advertising manager for the doubling video");
      return;
    }
    offer.Request(
        *advertising, resultType, rewards,
        [rewards] {
          engine::LogInfo("Battle medals doubled: " +
                          std::to_string(rewards->GetCommonRewardValue(level::CommonRewardType::Medals)));
        },
        [] { GuiHelper::ShowNoInternetPopup(); });
  };
}

void ResultScreenStateBase::ShowLevelResult() {
  // Builds the settings first: result data of another mode stops here with no screen shown.
  auto settings = CreateSettings();
  auto uiManager = foundation::CachedServices::UiManager();
  if (!uiManager) throw ResultStateException("No UI manager to show " + UiItemAlias());
  uiManager->ShowItem(UiItemAlias(), settings, {}, {}, {});
  // Comes after the result screen, so the popup lies over it; the event follows last, when both
  // have been requested.
  if (ShowsBattleRewards()) ShowBattleRewards();
  OnResultShown().Invoke(*this);
}

std::shared_ptr<ui::RewardPopupViewSettings> ResultScreenStateBase::BattleRewardsSettings(
    const level::ILevelResultRewards& rewards) {
  auto localization = foundation::CachedServices::Localization();
  // Looks up one text and catches a failure per call, so a missing key costs only its own line.
  // Medals of 30 ask for "UI/Battle_Rewards/Medals" with the parameter "30" and fall back to
  // "Medals +30".
  auto text = [&](const std::string& key, const std::string& fallback, const std::vector<std::string>& parameters) {
    if (localization) {
      try {
        return localization->GetTextForKey(key, parameters);
      } catch (const std::exception& error) {
        engine::LogWarning(std::string("Battle rewards popup: ") + error.what());
      }
    }
    return fallback;
  };
  auto settings = std::make_shared<ui::RewardPopupViewSettings>();
  settings->Title = text("UI/Battle_Rewards/Title", "Battle rewards", {});
  for (const auto& [type, value] : rewards.Entries()) {
    // Kinds that earned nothing get no line. If none is left, Lines stays empty and
    // ShowBattleRewards shows no popup.
    if (value <= 0) continue;
    const std::string kind = engine::EnumToString(type);
    settings->Lines.push_back(text("UI/Battle_Rewards/" + kind, kind + " +" + std::to_string(value), {std::to_string(value)}));
  }
  return settings;
}

void ResultScreenStateBase::ShowBattleRewards() {
  auto result = LastResultData();
  auto rewards = result ? result->Rewards() : nullptr;
  if (!rewards) {
    engine::LogWarning(UiItemAlias() + ": the battle has no rewards to show");
    return;
  }
  auto settings = BattleRewardsSettings(*rewards);
  if (settings->Lines.empty()) return;
  auto uiManager = foundation::CachedServices::UiManager();
  if (!uiManager) return;
  std::weak_ptr<ui::IUiManager> weak = uiManager;
  settings->OnCloseRequested = [weak] {
    // Continue on the result screen may have hidden the popup already, so it is hidden only while
    // active.
    if (auto manager = weak.lock(); manager && manager->HasActiveItem(kBattleRewardsPopup))
      manager->Hide(kBattleRewardsPopup);
  };
  std::string shown;
  for (const auto& line : settings->Lines) shown += (shown.empty() ? "" : ", ") + line;
  engine::LogInfo("Battle rewards shown: " + shown);
  uiManager->ShowItem(kBattleRewardsPopup, settings, {}, {}, {});
}

namespace {

// Covers the screen, then hides the alias (and the battle rewards popup when asked) and closes the
// state once hidden, if it is still active by then.
void CoverHideAndClose(const std::weak_ptr<foundation::SequencerState>& weak, const std::string& alias,
                       bool alsoRewardsPopup) {
  auto hide = [weak, alias, alsoRewardsPopup] {
    auto self = weak.lock();
    // The fade takes time, so the state is checked again before anything is hidden.
    if (!self || !self->IsActive()) return;
    auto close = [weak] {
      if (auto state = weak.lock(); state && state->IsActive()) state->CloseState();
    };
    auto uiManager = foundation::CachedServices::UiManager();
    // With no UI manager there is nothing to hide; closing here keeps the chain from waiting
    // forever.
    if (!uiManager) return close();
    if (alsoRewardsPopup && uiManager->HasActiveItem(ResultScreenStateBase::kBattleRewardsPopup))
      uiManager->Hide(ResultScreenStateBase::kBattleRewardsPopup);
    // The state closes from the hide's callback, so the chain does not move on while the screen is
    // still up.
    uiManager->Hide(alias, {}, close);
  };
  // Without a cross fade the hide runs at once, uncovered.
  if (auto crossFade = foundation::CachedServices::CrossFade())
    crossFade->FadeIn(std::nullopt, hide);
  else
    hide();
}

}  // namespace

void ResultScreenStateBase::CloseLevelResult() {
  // The state stays active during the cover and the hide, so closing_ is what stops a second press
  // from starting them again.
  if (!IsActive() || closing_) return;
  closing_ = true;
  CoverHideAndClose(shared_from_this(), UiItemAlias(), true);
}

void ResultScreenStateBase::RestartLevel() {
  if (!IsActive() || closing_) return;
  std::weak_ptr<foundation::SequencerState> weak = shared_from_this();
  // Runs only once a charge is confirmed. closing_ is not set before that, so a refused restart
  // leaves the screen usable.
  auto restart = [weak] {
    auto self = std::static_pointer_cast<ResultScreenStateBase>(weak.lock());
    if (!self || !self->IsActive()) return;
    if (auto manager = self->Manager())
      if (auto* module = manager->GetGameModeModule()) module->SetNextGameMode(self->GameMode());
    // The next mode is set before this call, so it is in place when the chain goes on.
    self->CloseLevelResult();
  };
  if (ValidateCharges)
    ValidateCharges(restart);
  else
    ChargesGuiHelper::ValidateCharges(restart, nullptr);
}

void ResultTournamentState::OnEnter() {
  SequencerState::OnEnter();
  closing_ = false;
  auto tournament = TournamentService ? TournamentService : foundation::CachedServices::TournamentService();
  // Reached with no tournament running, the state passes straight through and shows nothing.
  if (!tournament || !tournament->HasStarted()) {
    CloseState();
    return;
  }
  auto uiManager = foundation::CachedServices::UiManager();
  // Logs and closes, unlike the result screens, which throw here: the chain goes on without the
  // tournament.
  if (!uiManager) {
    engine::LogError("ResultTournamentState: no UI manager to show the tournament");
    CloseState();
    return;
  }
  auto manager = LevelManager ? LevelManager : foundation::CachedServices::LevelManager();
  auto settings = std::make_shared<ui::TournamentScreenSettings>();
  settings->LevelResultData = manager ? manager->LastPlayedLevelResultData() : nullptr;
  settings->PointsCount = tournament->PointsCount();
  const std::string points = std::to_string(settings->PointsCount);
  // Plain text first, such as "12 points"; it stays when there is no localization or the lookup
  // throws.
  settings->Message = points + " points";
  if (auto localization = foundation::CachedServices::Localization()) {
    try {
      settings->Message = localization->GetTextForKey("UI/Tournament_Screen/Points", {points});
    } catch (const std::exception& error) {
      engine::LogWarning(std::string("Tournament screen: ") + error.what());
    }
  }
  std::weak_ptr<foundation::SequencerState> weak = shared_from_this();
  settings->OnCloseRequested = [weak] {
    if (auto self = std::static_pointer_cast<ResultTournamentState>(weak.lock())) self->CloseScreen();
  };
  // The fade-out sits in a callback of the show call, so the cover is not lifted before the screen
  // is requested.
  uiManager->ShowItem(kScreenAlias, settings, {}, [] {
    if (auto crossFade = foundation::CachedServices::CrossFade()) crossFade->FadeOut(nullptr);
  }, {});
}

void ResultTournamentState::CloseScreen() {
  if (!IsActive() || closing_) return;
  closing_ = true;
  // False, because the battle rewards popup belongs to the result screen and not to this one.
  CoverHideAndClose(shared_from_this(), kScreenAlias, false);
}

void CommonPreResultState::OnEnter() {
  SequencerState::OnEnter();
  auto manager = LevelManager ? LevelManager : foundation::CachedServices::LevelManager();
  const LevelResultType result = ResultType();
  // Read before the completion drops the battle's init data.
  const LevelType levelType = manager ? manager->CurrentLevelType() : LevelType::None;
  // An exit skips completion and rewards, as does a missing level, but the event and the battle
  // counting below still run.
  if (result != LevelResultType::Exit && manager && manager->CurrentLevel()) {
    manager->CompleteLevel(result);
    // Needs the completed level, so it must stay after CompleteLevel.
    UserProgressHelper::ApplyRewards(kEventSource, manager);
  }
  engine::LogInfo("Analytics event match_finish");
  if (auto analytics = foundation::CachedServices::CustomAnalyticsService()) analytics->SendEvent("match_finish", {});
  UserProgressHelper::TryIncrementBattleStatistics(result, levelType);
  UserProgressHelper::TryIncrementUnlockTankModeBattle();
  CloseState();
}

// Does no work of its own: it fills the post-result slot that the win, draw and fail chains
// require as their final state.
void CommonPostResultState::OnEnter() {
  SequencerState::OnEnter();
  CloseState();
}

}  // namespace quillmoor::flow
