#include "flow/game_flow/level_sequences.h"

#include "engine/core/log.h"
#include "engine/core/type_enum.h"

namespace quillmoor::flow {

std::string TypeConverter::GetTransitionForGameMode(GameMode gameMode) {
  switch (gameMode) {
    case GameMode::Common:
      return "to_common_level";
    case GameMode::RandomInsanity:
      return "to_random_insanity_level";
    case GameMode::Campaign:
      return "to_campaign_mode";
    case GameMode::Competition:
      return "to_competition_level";
    case GameMode::VersusFriend:
      return "to_versus_friend_level";
    default:
      throw std::out_of_range("gameMode: " + engine::EnumToString(gameMode));
  }
}

std::string TypeConverter::GetTransitionForResult(LevelResultType result) {
  switch (result) {
    case LevelResultType::Success:
      return "to_level_win_result";
    case LevelResultType::Fail:
      return "to_level_fail_result";
    case LevelResultType::Draw:
      return "to_level_draw_result";
    case LevelResultType::Exit:
      return "to_level_exit";
    default:
      throw std::out_of_range("levelResult: " + engine::EnumToString(result));
  }
}

std::shared_ptr<level::ILevelCallbackSettings> LevelCallbackSettingsHelper::CreateSettings(
    GameMode, std::function<void(const std::string&)> executeTransition, std::function<void()> hideLoaderScreen) {
  auto settings = std::make_shared<level::LevelCallbackSettings>();
  settings->FinishRequested = [executeTransition](LevelResultType result) {
    // A battle that ends without a result has no transition; throwing here would stop the level
    // hub's raise for every later listener.
    if (result == LevelResultType::None) {
      engine::LogError("FinishLevel(None): the battle ended without a result, no transition fired");
      return;
    }
    if (executeTransition) executeTransition(TypeConverter::GetTransitionForResult(result));
  };
  // The exit confirmation popup comes with the popups; until then the exit is confirmed at once.
  settings->ExitLevelRequested = [executeTransition] {
    if (executeTransition) executeTransition("to_level_exit");
  };
  settings->InGameScreenShown = std::move(hideLoaderScreen);
  return settings;
}

BaseLevelSequence::BaseLevelSequence(foundation::ISequencer& sequencer, const std::string& name,
                                     std::shared_ptr<level::ILevelCallbackSettings> callbacks)
    : callbacks_(std::move(callbacks)) {
  start_ = sequencer.CreateState(name + "_level_start");
  final_ = sequencer.CreateState(name + "_level_exit");
}

void GameModesTransitionsConfigurator::Configure() {
  const std::pair<GameMode, const BaseLevelSequence*> roads[] = {
      {GameMode::Common, targets_.common},
      {GameMode::RandomInsanity, targets_.randomInsanity},
      {GameMode::Campaign, targets_.campaign},
      {GameMode::Competition, targets_.competition},
      {GameMode::VersusFriend, targets_.versusFriend}};
  for (const auto& from : {targets_.mainScreen, targets_.gameMode, targets_.restartLevel}) {
    if (!from) continue;
    for (const auto& [mode, sequence] : roads)
      if (sequence) from->GoesTo(sequence->GetStartState(), TypeConverter::GetTransitionForGameMode(mode));
  }
}

}  // namespace quillmoor::flow
