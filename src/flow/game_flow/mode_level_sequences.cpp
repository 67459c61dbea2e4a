/*
 * Completes a mode's battle, pays it out and records it, and clears what is left over once its
 * result has been handled. The pre-result state gets the result and mode from its subclass,
 * completes the level before applying rewards, then splits: random insanity updates its own
 * record, while the other modes send tutorial events, count statistics and may advance a stage.
 * Both states do all their work inside OnEnter and close themselves as the last step.
 */
#include "flow/game_flow/mode_level_sequences.h"

#include "contracts/meta/service_interfaces.h"
#include "engine/core/log.h"
#include "flow/game_flow/menu_states.h"
#include "flow/tutorial/tutorial_battle_flow.h"
#include "foundation/services/cached_services.h"
#include "settings/saved/modes/mode_stage_prefs.h"

namespace quillmoor::flow {

namespace {

void ResetLevelExperienceBonus() {
  if (auto service = foundation::CachedServices::ExperienceBonusService())
    service->ResetLevelExperienceBonus();
  else
    engine::LogWarning("No experience bonus service to reset after the random insanity battle");
}

}  // namespace

std::string ModePreResultState::EventSource(GameMode mode) {
  switch (mode) {
    case GameMode::Campaign: return "campaign_mode";
    case GameMode::Competition: return "competition_mode";
    case GameMode::VersusFriend: return "versus_friend_mode";
    case GameMode::RandomInsanity: return "shell_draft_mode";
    default: return "common_level";
  }
}

void ModePreResultState::OnEnter() {
  SequencerState::OnEnter();
  auto manager = LevelManager ? LevelManager : foundation::CachedServices::LevelManager();
  const LevelResultType result = ResultType();
  const GameMode mode = Mode();
  // Read before the completion drops the battle's init data.
  const LevelType levelType = manager ? manager->CurrentLevelType() : LevelType::None;
  // Without a manager or a current level, completion and rewards are skipped but the steps below
  // still run. An exit skips them too, yet outside random insanity it still sends match_finish and
  // is passed to the battle statistics.
  if (result != LevelResultType::Exit && manager && manager->CurrentLevel()) {
    manager->CompleteLevel(result);
    UserProgressHelper::ApplyRewards(EventSource(mode), manager);
  }
  if (mode == GameMode::RandomInsanity) {
    if (result == LevelResultType::Exit)
      ResetLevelExperienceBonus();
    else
      UserProgressHelper::TryIncrementRandomInsanityStats(result);
    CloseState();
    return;
  }
  TutorialEventDefineHelper::Send("match_finish");
  if (mode == GameMode::Campaign) TutorialEventDefineHelper::Send("match_finish_campaign");
  // A friend battle is counted as LevelType::VersusFriend whatever type the manager reported.
  UserProgressHelper::TryIncrementBattleStatistics(result, mode == GameMode::VersusFriend ? LevelType::VersusFriend : levelType);
  if (result == LevelResultType::Success) {
    auto prefs = foundation::CachedServices::PlayerPrefs();
    // Stays null for a versus-friend win or when there are no prefs, so such a win moves no stage.
    std::shared_ptr<settings::IModeStagePrefs> stage;
    if (prefs && mode == GameMode::Campaign) stage = prefs->CampaignModePrefs();
    if (prefs && mode == GameMode::Competition) stage = prefs->CompetitionModePrefs();
    if (stage) stage->IncrementStage();
  }
  CloseState();
}

void ModePostResultState::OnEnter() {
  SequencerState::OnEnter();
  if (Mode() == GameMode::RandomInsanity) ResetLevelExperienceBonus();
  CloseState();
}

}  // namespace quillmoor::flow
