#include "flow/game_flow/mode_level_sequences.h"

#include "flow/game_flow/menu_states.h"
#include "foundation/services/cached_services.h"
#include "settings/saved/modes/mode_stage_prefs.h"

namespace quillmoor::flow {

void ModePreResultState::OnEnter() {
  SequencerState::OnEnter();
  auto manager = LevelManager ? LevelManager : foundation::CachedServices::LevelManager();
  const LevelResultType result = ResultType();
  // Read before the completion drops the battle's init data.
  const LevelType levelType = manager ? manager->CurrentLevelType() : LevelType::None;
  if (result != LevelResultType::Exit && manager && manager->CurrentLevel()) manager->CompleteLevel(result);
  UserProgressHelper::TryIncrementBattleStatistics(result, levelType);
  if (result == LevelResultType::Success) {
    auto prefs = foundation::CachedServices::PlayerPrefs();
    std::shared_ptr<settings::IModeStagePrefs> stage;
    if (prefs && Mode() == GameMode::Campaign) stage = prefs->CampaignModePrefs();
    if (prefs && Mode() == GameMode::Competition) stage = prefs->CompetitionModePrefs();
    if (stage) stage->IncrementStage();
  }
  CloseState();
}

}  // namespace quillmoor::flow
