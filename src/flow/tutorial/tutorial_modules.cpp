/*
 * Decides what the tutorial allows by comparing the battle count with configured thresholds and by
 * checking saved part marks against the sequence configs. A menu sequence passes a chain of gates
 * before it shows: the overall flag, its predecessor in storage order, the battle number, its own
 * completion and its meta condition. Marking a part writes to the prefs and then tests whether the
 * stored sequences are all done, which raises the overall flag. Storage is read both as an ordered
 * list and as a dictionary by id, so a sequence in the list must also be in the dictionary.
 */
#include "flow/tutorial/tutorial_modules.h"

#include <algorithm>

#include "contracts/teams/service_interfaces.h"
#include "engine/core/log.h"
#include "foundation/effects/color_changer.h"
#include "foundation/services/cached_services.h"
#include "settings/saved/common/tutorial_prefs.h"

namespace quillmoor::flow {
namespace {

bool EmulatorActive() { return foundation::OverrideDevContentProperties::IsBattleEmulatorActive(); }

[[noreturn]] void ThrowUnknownSequence(const std::string& sequenceId) {
  throw UiTutorialException("Sequence id " + sequenceId + " is not present in ui tutorials storage");
}

}  // namespace

bool IntroduceGameTutorialModule::ShouldSkipStartScreen() const {
  return BattlesCount() < configs_.ContinuousGamesCount && !EmulatorActive();
}

bool IntroduceGameTutorialModule::ShouldSkipResultScreen() const {
  return BattlesCount() < configs_.GamesCountWithoutResult && !EmulatorActive();
}

// With a threshold of 2, counts 0 and 1 give no rewards and count 2 is the first that does. Under
// the emulator the answer is false at any count.
bool IntroduceGameTutorialModule::ShouldApplyRewards() const {
  return BattlesCount() >= configs_.GamesCountWithoutRewards && !EmulatorActive();
}

// Depends on the count alone; unlike the three answers above, the emulator does not change it.
bool IntroduceGameTutorialModule::ShouldIncrementBattleStatisticsOnFailOrExit() const {
  return BattlesCount() >= configs_.UnskippableGamesCount;
}

bool IntroduceGameTutorialModule::IsBattleEmulatorActive() const { return EmulatorActive(); }

IntroduceUiTutorialModule::IntroduceUiTutorialModule(const TutorialGameConfigs& configs,
                                                     std::shared_ptr<UiTutorialsStorage> storage,
                                                     std::shared_ptr<settings::ITutorialPrefs> prefs,
                                                     BattlesCountSource totalBattlesCount,
                                                     UiTutorialConditions conditions)
    : configs_(configs),
      storage_(storage ? std::move(storage) : std::make_shared<UiTutorialsStorage>()),
      prefs_(std::move(prefs)),
      total_battles_count_(std::move(totalBattlesCount)),
      conditions_(std::move(conditions)) {
  // Must come before the start check, which dereferences prefs_. A null storage is tolerated
  // instead: it was replaced by an empty one.
  if (!prefs_) throw TutorialServiceException("The introduction tutorial has no saved tutorial state.");
  CheckTutorialForStarting();
}

bool IntroduceUiTutorialModule::ShouldLoadTutorialLevel() const {
  return BattlesCount() < configs_.TutorialGamesCount && !EmulatorActive();
}

// The battle count outranks the saved flag: while the tutorial level is still due, the answer is
// false even if the flag is set.
bool IntroduceUiTutorialModule::IsIntroduceTutorialWasCompleted() const {
  if (ShouldLoadTutorialLevel()) return false;
  return prefs_->IsIntroduceTutorialWasCompleted();
}

const UiTutorialSequenceConfig& IntroduceUiTutorialModule::GetUiTutorialSequenceConfig(
    const std::string& sequenceId) const {
  auto found = storage_->ConfigsDictionary.find(sequenceId);
  // A null entry counts as absent, so the reference returned below always points to a real config
  // owned by the storage.
  if (found == storage_->ConfigsDictionary.end() || !found->second) ThrowUnknownSequence(sequenceId);
  return *found->second;
}

bool IntroduceUiTutorialModule::IsUiTutorialComplete(const std::string& sequenceId) const {
  return prefs_->IsTutorialComplete(sequenceId, GetUiTutorialSequenceConfig(sequenceId).ImportantPartIds);
}

std::vector<std::string> IntroduceUiTutorialModule::GetIncompleteUiTutorialIds(const std::string& sequenceId) const {
  return prefs_->GetIncompleteTutorialIds(sequenceId, GetUiTutorialSequenceConfig(sequenceId).ImportantPartIds);
}

bool IntroduceUiTutorialModule::ShouldShowUiTutorial(const std::string& sequenceId) const {
  // Comes before the lookup, so after full completion even an unknown id answers false instead of
  // throwing.
  if (prefs_->IsIntroduceTutorialWasCompleted()) return false;
  const auto& config = GetUiTutorialSequenceConfig(sequenceId);
  const auto& order = storage_->Configs;
  auto position = std::find_if(order.begin(), order.end(),
                               [&](const auto& item) { return item && item->SequenceId == sequenceId; });
  // Only the direct predecessor is tested; the first sequence has none and passes.
  if (position != order.begin() && position != order.end() && !IsUiTutorialComplete((*(position - 1))->SequenceId))
    return false;
  // The count plus one is the number of the coming battle. With IsEnabledAfterBattle at 3, count 1
  // gives 2 and waits, while count 2 gives 3 and passes.
  if (BattlesCount() + 1 < config.IsEnabledAfterBattle) return false;
  if (IsUiTutorialComplete(sequenceId)) return false;
  return CheckTutorialDependencyConditions(sequenceId);
}

bool IntroduceUiTutorialModule::CheckTutorialDependencyConditions(const std::string& sequenceId) const {
  if (sequenceId == "progression")
    return conditions_.isFirstProgressionRewardReachable && conditions_.isFirstProgressionRewardReachable();
  if (sequenceId == "upgrade") return CanStartUpgradeSequence();
  if (sequenceId == "quests_completing")
    return conditions_.isFirstQuestRewardWaiting && conditions_.isFirstQuestRewardWaiting();
  return true;
}

bool IntroduceUiTutorialModule::CanStartUpgradeSequence() const {
  const auto* upgrade = dynamic_cast<const UpgradeWeaponUiTutorialSequenceConfig*>(&GetUiTutorialSequenceConfig("upgrade"));
  if (!upgrade) {
    engine::LogError("UiTutorial: the sequence 'upgrade' is not an upgrade_weapon sequence; it does not start");
    return false;
  }
  const auto open = GetIncompleteUiTutorialIds("upgrade");
  // Once the level-up part is done, the remaining parts need no promotion, so the sequence may
  // resume. Otherwise the tank must be unpromoted and its promotion available.
  if (std::find(open.begin(), open.end(), "upgrade_tank_level_up") == open.end()) return true;
  auto service = conditions_.tanksUpgrade ? conditions_.tanksUpgrade : foundation::CachedServices::TanksUpgrade();
  if (!service) return false;
  return service->GetTankPromotion(upgrade->TankId) == 0 && service->IsPromotionAvailable(upgrade->TankId);
}

void IntroduceUiTutorialModule::MarkUiTutorialComplete(const std::string& sequenceId, const std::string& partId) {
  prefs_->MarkTutorialComplete(sequenceId, partId);
  CheckFullCompletion();
}

void IntroduceUiTutorialModule::MarkUiTutorialComplete(const std::string& sequenceId) {
  // An unknown id throws here before any part is marked. Full completion is tested once, after the
  // last part.
  for (const auto& partId : GetUiTutorialSequenceConfig(sequenceId).ImportantPartIds)
    prefs_->MarkTutorialComplete(sequenceId, partId);
  CheckFullCompletion();
}

void IntroduceUiTutorialModule::MarkUiTutorialsIncomplete(const std::string& sequenceId,
                                                          const std::vector<std::string>& partIds) {
  prefs_->MarkTutorialsIncomplete(sequenceId, partIds);
}

// Null entries are skipped, and an empty storage counts as complete.
bool IntroduceUiTutorialModule::IsTutorialCompleteFully() const {
  for (const auto& config : storage_->Configs)
    if (config && !IsUiTutorialComplete(config->SequenceId)) return false;
  return true;
}

void IntroduceUiTutorialModule::CheckFullCompletion() {
  if (IsTutorialCompleteFully()) prefs_->SetIsIntroduceTutorialWasCompleted(true);
}

void IntroduceUiTutorialModule::CheckTutorialForStarting() {
  if (prefs_->IsIntroduceTutorialWasStarted()) return;
  const auto complete = [&](const char* id) {
    // The lookup inside IsUiTutorialComplete throws for an absent id, so presence is tested first.
    return storage_->ConfigsDictionary.contains(id) && IsUiTutorialComplete(id);
  };
  if (complete("progression") && complete("post_progression")) prefs_->SetIsIntroduceTutorialWasCompleted(true);
  // Set last: if a check above throws, the start check runs again next time.
  prefs_->SetIsIntroduceTutorialWasStarted(true);
}

}  // namespace quillmoor::flow
