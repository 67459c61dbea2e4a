#pragma once
// The introduction tutorial's two decision modules. Both read the saved total battles count, so
// "battle N" is N - 1 counted battles; the battle emulator's flag turns every skip off.
//
// - IntroduceGameTutorialModule answers for the scripted battles (start and result screens skipped,
//   rewards applied, lost battles counted).
// - IntroduceUiTutorialModule answers for the menu tutorials: which sequence may run now, which of
//   its important parts are still open, and records their completion in the saved tutorial state.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "contracts/flow/service_interfaces.h"
#include "flow/tutorial/tutorial_configs.h"

namespace quillmoor::settings {
class ITutorialPrefs;
}
namespace quillmoor::teams {
class ITanksUpgradeService;
}

namespace quillmoor::flow {

class TutorialServiceException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class UiTutorialException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The saved battle count (null reads 0).
using BattlesCountSource = std::function<int()>;

class IntroduceGameTutorialModule final : public IIntroduceGameTutorialModule {
 public:
  IntroduceGameTutorialModule(BattlesCountSource totalBattlesCount, const TutorialGameConfigs& configs)
      : total_battles_count_(std::move(totalBattlesCount)), configs_(configs) {}

  bool ShouldSkipStartScreen() const override;
  bool ShouldSkipResultScreen() const override;
  bool ShouldApplyRewards() const override;
  bool ShouldIncrementBattleStatisticsOnFailOrExit() const override;
  bool IsBattleEmulatorActive() const override;

 private:
  int BattlesCount() const { return total_battles_count_ ? total_battles_count_() : 0; }
  BattlesCountSource total_battles_count_;
  TutorialGameConfigs configs_;
};

// What the menu tutorials' own conditions ask of the meta game; an unset one answers false, so its
// sequence waits.
struct UiTutorialConditions {
  // The first medal progression reward can be collected.
  std::function<bool()> isFirstProgressionRewardReachable;
  // A quest reward waits and no quest has been collected yet.
  std::function<bool()> isFirstQuestRewardWaiting;
  // Null: the tanks upgrade service of the services.
  std::shared_ptr<teams::ITanksUpgradeService> tanksUpgrade;
};

class IntroduceUiTutorialModule final : public IIntroduceUiTutorialModule {
 public:
  // Runs the one-time start check.
  IntroduceUiTutorialModule(const TutorialGameConfigs& configs, std::shared_ptr<UiTutorialsStorage> storage,
                            std::shared_ptr<settings::ITutorialPrefs> prefs, BattlesCountSource totalBattlesCount,
                            UiTutorialConditions conditions = {});

  bool ShouldLoadTutorialLevel() const override;
  bool IsIntroduceTutorialWasCompleted() const override;
  bool ShouldShowUiTutorial(const std::string& sequenceId) const;
  bool IsUiTutorialComplete(const std::string& sequenceId) const;
  std::vector<std::string> GetIncompleteUiTutorialIds(const std::string& sequenceId) const;
  const UiTutorialSequenceConfig& GetUiTutorialSequenceConfig(const std::string& sequenceId) const;
  void MarkUiTutorialComplete(const std::string& sequenceId, const std::string& partId);
  void MarkUiTutorialComplete(const std::string& sequenceId);
  void MarkUiTutorialsIncomplete(const std::string& sequenceId, const std::vector<std::string>& partIds);
  bool IsTutorialCompleteFully() const;
  bool CheckTutorialDependencyConditions(const std::string& sequenceId) const;
  // False, logged, when "upgrade" is not an upgrade-weapon sequence.
  bool CanStartUpgradeSequence() const;
  void CheckTutorialForStarting();

  const std::shared_ptr<settings::ITutorialPrefs>& TutorialPrefs() const noexcept { return prefs_; }

 private:
  int BattlesCount() const { return total_battles_count_ ? total_battles_count_() : 0; }
  void CheckFullCompletion();

  TutorialGameConfigs configs_;
  std::shared_ptr<UiTutorialsStorage> storage_;
  std::shared_ptr<settings::ITutorialPrefs> prefs_;
  BattlesCountSource total_battles_count_;
  UiTutorialConditions conditions_;
};

}  // namespace quillmoor::flow
