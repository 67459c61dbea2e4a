#pragma once
// The six level sequences of the game flow and what ties them to it. Until the level states exist
// each sequence is a least stand-in: its start state and its final state ("<mode>_level_exit"),
// made in the game flow's sequencer, the start state resting until a transition leaves it.
// GameModesTransitionsConfigurator adds, for now, the five mode roads from "main_screen",
// "game_mode" and "restart_level_state" to the sequences' start states.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "battle/level/levels/level_data.h"
#include "contracts/settings/enums.h"
#include "foundation/flow/flow_sequencer.h"
#include "foundation/flow/state_sequence.h"

namespace quillmoor::flow {

using settings::GameMode;
using settings::LevelResultType;

class TypeConverter {
 public:
  // Throws std::out_of_range naming "gameMode" for a mode without a level road.
  static std::string GetTransitionForGameMode(GameMode gameMode);
  // Throws std::out_of_range naming "levelResult" for None.
  static std::string GetTransitionForResult(LevelResultType result);
};

// The default callbacks of a battle: its finish fires the result's transition, the battle screen's
// exit button fires "to_level_exit" and its showing hides the loader.
class LevelCallbackSettingsHelper {
 public:
  static std::shared_ptr<level::ILevelCallbackSettings> CreateSettings(GameMode gameMode,
                                                                       std::function<void(const std::string&)> executeTransition,
                                                                       std::function<void()> hideLoaderScreen);
};

class BaseLevelSequence : public foundation::IStateSequence {
 public:
  BaseLevelSequence(foundation::ISequencer& sequencer, const std::string& name,
                    std::shared_ptr<level::ILevelCallbackSettings> callbacks);
  foundation::StatePtr GetStartState() const override { return start_; }
  foundation::StatePtr GetFinalState() const override { return final_; }
  const std::shared_ptr<level::ILevelCallbackSettings>& LevelCallbackSettings() const noexcept { return callbacks_; }

 private:
  foundation::StatePtr start_;
  foundation::StatePtr final_;
  std::shared_ptr<level::ILevelCallbackSettings> callbacks_;
};

#define QM_LEVEL_SEQUENCE(Class, name)                                                                \
  class Class final : public BaseLevelSequence {                                                      \
   public:                                                                                            \
    Class(foundation::ISequencer& sequencer, std::string /*mainMenuPool*/, std::string /*gameplayPool*/, \
          std::shared_ptr<level::ILevelCallbackSettings> callbacks)                                   \
        : BaseLevelSequence(sequencer, name, std::move(callbacks)) {}                                 \
  };
QM_LEVEL_SEQUENCE(TutorialLevelSequence, "tutorial")
QM_LEVEL_SEQUENCE(CommonLevelSequence, "common")
QM_LEVEL_SEQUENCE(RandomInsanityLevelSequence, "random_insanity")
QM_LEVEL_SEQUENCE(CampaignLevelSequence, "campaign")
QM_LEVEL_SEQUENCE(CompetitionLevelSequence, "competition")
QM_LEVEL_SEQUENCE(VersusFriendLevelSequence, "versus_friend")
#undef QM_LEVEL_SEQUENCE

class GameModesTransitionsConfigurator {
 public:
  struct Targets {
    foundation::StatePtr mainScreen, gameMode, restartLevel;
    const BaseLevelSequence* common = nullptr;
    const BaseLevelSequence* randomInsanity = nullptr;
    const BaseLevelSequence* campaign = nullptr;
    const BaseLevelSequence* competition = nullptr;
    const BaseLevelSequence* versusFriend = nullptr;
  };
  explicit GameModesTransitionsConfigurator(Targets targets) : targets_(std::move(targets)) {}
  void Configure();

 private:
  Targets targets_;
};

}  // namespace quillmoor::flow
