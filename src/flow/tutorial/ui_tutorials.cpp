/*
 * Runs menu tutorials one part at a time and decides which parts a screen has to play. A state
 * initializer turns the sequence's incomplete part ids into an ordered list and gives its screen
 * state a controller built from it. The controller shows the first part, and when the screen
 * reports the alias that part waits for, it records the part complete, hides it and shows the
 * next. Parts reach the tutorial service for highlights and its menu module for configs and
 * progress. The controller's index and its nothing-left flag change together, and the index may be
 * used only while the flag is false.
 */
#include "flow/tutorial/ui_tutorials.h"

#include <algorithm>
#include <map>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"
#include "flow/tutorial/tutorial_battle_flow.h"
#include "flow/tutorial/tutorial_configs.h"
#include "flow/tutorial/tutorial_modules.h"
#include "flow/tutorial/tutorial_service.h"
#include "foundation/creation/object_creator.h"

namespace quillmoor::flow {
namespace {

// Throws both for a null service and for a service without the menu module, so callers use the
// reference without a check.
IntroduceUiTutorialModule& Module(const std::shared_ptr<TutorialService>& service) {
  auto* module = service ? service->UiModule() : nullptr;
  if (module == nullptr) throw UiTutorialException("The tutorial service has no menu tutorial module");
  return *module;
}

// Looks the config up afresh on each call. An id the sequence does not hold throws instead of
// returning null.
const UiTutorialPartConfig& Part(const std::shared_ptr<TutorialService>& service, const std::string& sequenceId,
                                 const std::string& partId) {
  const auto* part = Module(service).GetUiTutorialSequenceConfig(sequenceId).GetPartById(partId);
  if (part == nullptr) throw UiTutorialException("Couldn't find part with id " + partId);
  return *part;
}

bool Contains(const std::vector<std::string>& ids, const char* id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// Aliases missing from the table, such as Wait or MainScreenPlay, give an empty string, which
// ReportTrigger takes as nothing to send.
std::string UiTutorialElementAliases::GetUiEventId(const std::string& uiElementAlias) {
  static const std::map<std::string, std::string> events{
      {MainScreenProgression, "tutor_progression_window"},
      {ProgressionScreenFirstReward, "tutor_progression_reward_grab"},
      {MainScreenUpgrade, "tutor_upgrade_window"},
      {UpgradeScreenTankLevelUp, "tutor_tank_upgrade"},
      {UpgradeScreenEquipTab, "tutor_equip_window"},
      {UpgradeScreenWeaponCell, "tutor_weapon_select"},
      {UpgradeScreenWeaponSlot, "tutor_weapon_equipped"},
      {UpgradeScreenPick, "tutor_tank_pick"},
      {MainScreenQuests, "tutor_quests_popup"},
      {QuestItemComplete, "tutor_quest_item_complete"},
      {QuestsPopupClose, "tutor_quests_popup_close"}};
  const auto found = events.find(uiElementAlias);
  return found == events.end() ? std::string() : found->second;
}

// ---------------------------------------------------------------- one part

BasicUiTutorial::BasicUiTutorial(std::string sequenceId, std::string partId, std::string uiElementAlias,
                                 std::shared_ptr<TutorialService> tutorialService)
    : tutorial_service_(std::move(tutorialService)),
      sequence_id_(std::move(sequenceId)),
      part_id_(std::move(partId)),
      ui_element_alias_(std::move(uiElementAlias)) {}

void BasicUiTutorial::OnShow() {
  const auto& part = Part(tutorial_service_, sequence_id_, part_id_);
  // An element that is not on screen is simply not highlighted.
  if (tutorial_service_->IsUiElementRegistered(part.UiElementAlias)) tutorial_service_->HighlightUiElement(part);
}

// Uses the alias stored at construction, so hiding needs no config lookup. An element that has
// unregistered since the show is skipped.
void BasicUiTutorial::OnHidden() {
  if (tutorial_service_->IsUiElementRegistered(ui_element_alias_))
    tutorial_service_->ResetUiElementHighlight(ui_element_alias_);
}

void InstantiatingUiTutorial::OnShow() {
  // A screen that handed over nothing still gets the highlight, only without its own object.
  if (!settings_) {
    engine::LogError("Tutorial part " + PartId() + " was shown before its screen handed over what it instantiates");
  } else {
    auto tutorialTemplate = settings_->TutorialTemplate();
    // The screen's own template wins; the name in the part's config is only a fallback.
    if (!tutorialTemplate) {
      const auto& name = Part(tutorial_service_, SequenceId(), PartId()).InstantiateTemplate;
      // A failed load is logged and goes no further, leaving the template null, so a bad asset
      // name does not by itself stop the screen from showing.
      try {
        if (!name.empty()) tutorialTemplate = engine::LoadTemplate(name);
      } catch (const std::exception& error) {
        engine::LogException(error, "Tutorial part " + PartId() + ": its template " + name);
      }
    }
    instance_ = foundation::ObjectCreator::CreateObject(tutorialTemplate, settings_->Transform(), nullptr, true);
    // Screens keep their tutorial templates inactive; the copy is what registers and shows.
    if (instance_)
      instance_->SetActive(true);
    else
      engine::LogError("Tutorial part " + PartId() + " has no template to instantiate");
  }
  // Must come after the copy is activated: the highlighted element may sit inside that copy and
  // registers only when it awakes, and the base skips an alias that is not registered.
  BasicUiTutorial::OnShow();
}

void InstantiatingUiTutorial::OnHidden() {
  // The highlight is reset while the copy still exists, because destroying it unregisters the
  // elements inside.
  BasicUiTutorial::OnHidden();
  if (instance_) foundation::ObjectCreator::DestroyObject(instance_, nullptr);
  // Dropping the pointer keeps a repeated hide from destroying the same copy twice.
  instance_.reset();
}

// ---------------------------------------------------------------- the controller

UiTutorialController::UiTutorialController(std::string sequenceId, const std::vector<std::string>& tutorialPartIds,
                                           std::shared_ptr<TutorialService> tutorialService)
    : sequence_id_(std::move(sequenceId)), tutorial_service_(std::move(tutorialService)) {
  // With no parts the flag keeps its initial true and the service is never touched, so every later
  // call on this controller returns early.
  if (tutorialPartIds.empty()) return;
  const auto& sequence = Module(tutorial_service_).GetUiTutorialSequenceConfig(sequence_id_);
  for (const auto& partId : tutorialPartIds) {
    const auto* part = sequence.GetPartById(partId);
    if (part == nullptr) throw UiTutorialException("Couldn't find part with id " + partId);
    if (part->IsInstantiating)
      tutorials_.push_back(
          std::make_shared<InstantiatingUiTutorial>(sequence_id_, partId, part->UiElementAlias, tutorial_service_));
    else
      tutorials_.push_back(std::make_shared<BasicUiTutorial>(sequence_id_, partId, part->UiElementAlias, tutorial_service_));
  }
  // Reached only once every id has resolved and at least one part exists; the front() and index
  // accesses below rely on that.
  no_tutorials_left_ = false;
}

// Showing starts from the first part again, whatever index was reached before.
void UiTutorialController::OnShow() {
  if (no_tutorials_left_) return;
  active_index_ = 0;
  tutorials_.front()->OnShow();
}

// Only the active part's alias advances the sequence, but any alias with an event is sent while
// parts remain. The flag is tested before MoveNext, so the report that finishes the last part
// still sends its event.
void UiTutorialController::ReportTrigger(const std::string& uiElementAlias) {
  if (no_tutorials_left_) return;
  if (uiElementAlias == tutorials_[static_cast<std::size_t>(active_index_)]->UiElementAlias()) MoveNext();
  const std::string event = UiTutorialElementAliases::GetUiEventId(uiElementAlias);
  if (!event.empty()) TutorialEventDefineHelper::Send(event);
}

// Advances only when the active part's alias is "wait"; at any other part it changes nothing.
void UiTutorialController::ReportWaitOver() { ReportTrigger(UiTutorialElementAliases::Wait); }

// Records completion and removes the highlight but leaves the index alone; MoveNext does the
// advancing.
void UiTutorialController::HideActiveTutorial() {
  if (no_tutorials_left_) return;
  auto& active = *tutorials_[static_cast<std::size_t>(active_index_)];
  Module(tutorial_service_).MarkUiTutorialComplete(active.SequenceId(), active.PartId());
  active.OnHidden();
}

// Settings are read when the part is shown, so they must arrive before that. An id this controller
// does not hold is ignored, while a part that is not instantiating throws.
void UiTutorialController::SetInstantiateSettings(const std::string& partId,
                                                  std::shared_ptr<ITutorialInstantiateSettings> settings) {
  if (no_tutorials_left_) return;
  for (auto& tutorial : tutorials_) {
    if (tutorial->PartId() != partId) continue;
    auto* instantiating = dynamic_cast<IInstantiatableTutorial*>(tutorial.get());
    if (instantiating == nullptr) throw UiTutorialException("Selected tutorial is not IInstantiatableTutorial");
    instantiating->SetInstantiateSettings(std::move(settings));
    return;
  }
}

// Repacks the UI layer's struct for the overload above. The transform stays a plain pointer, so it
// must still exist when the part is shown; the template is kept by shared ownership.
void UiTutorialController::SetInstantiateSettings(const std::string& partId, ui::TutorialInstantiateSettings settings) {
  auto given = std::make_shared<TutorialInstantiateSettings>();
  given->transform = settings.Transform;
  given->tutorialTemplate = std::move(settings.TutorialTemplate);
  SetInstantiateSettings(partId, std::shared_ptr<ITutorialInstantiateSettings>(std::move(given)));
}

// With three parts, leaving index 2 makes it 3, equal to the size, so the flag is set instead of
// showing anything.
void UiTutorialController::MoveNext() {
  HideActiveTutorial();
  ++active_index_;
  if (static_cast<std::size_t>(active_index_) < tutorials_.size())
    tutorials_[static_cast<std::size_t>(active_index_)]->OnShow();
  else
    no_tutorials_left_ = true;
}

// Null settings and settings holding a null controller both end in the empty controller, so
// callers need no null check.
std::shared_ptr<IUiTutorialController> UiTutorialControllerInitializer::Initialize(
    const std::shared_ptr<ITutorialSettings>& tutorialSettings) {
  auto controller = tutorialSettings ? tutorialSettings->TutorialController() : nullptr;
  return controller ? controller : std::make_shared<EmptyUiController>();
}

// ---------------------------------------------------------------- the screens' parts

void BaseTutorialStateInitializer::Initialize() {
  // Clearing first lets a repeated call rebuild the list from current progress instead of
  // appending to the old one.
  tutorial_part_ids_.clear();
  FillTutorialIds(Module(tutorial_service_).GetIncompleteUiTutorialIds(sequence_id_));
  // The controller is handed over even when the list is empty; it then reports that no tutorials
  // are left.
  screen_state_->SetTutorialSettings(std::make_shared<TutorialSettings>(
      std::make_shared<UiTutorialController>(sequence_id_, tutorial_part_ids_, tutorial_service_), tutorial_service_));
}

// Order here is play order. With both rewards open the list is second reward, first reward start,
// first reward complete, close; with only the second open it is second reward, close.
void ProgressionScreenStateInitializer::FillTutorialIds(const std::vector<std::string>& open) {
  if (Contains(open, UiTutorialPartIds::ProgressionGetSecondRewardComplete))
    tutorial_part_ids_.push_back(UiTutorialPartIds::ProgressionGetSecondRewardComplete);
  if (Contains(open, UiTutorialPartIds::ProgressionGetFirstRewardComplete)) {
    tutorial_part_ids_.push_back(UiTutorialPartIds::ProgressionGetFirstRewardStart);
    tutorial_part_ids_.push_back(UiTutorialPartIds::ProgressionGetFirstRewardComplete);
  }
  // The closing step is added only behind another part, so a screen with nothing open is not asked
  // to close itself.
  if (!tutorial_part_ids_.empty()) tutorial_part_ids_.push_back(UiTutorialPartIds::ProgressionCloseProgressionScreen);
}

void UpgradeStateInitializer::FillTutorialIds(const std::vector<std::string>& open) {
  if (Contains(open, UiTutorialPartIds::UpgradeTankLevelUp))
    tutorial_part_ids_.push_back(UiTutorialPartIds::UpgradeTankLevelUp);
  // The last step stands for the whole weapon run: while it is open all four steps are queued,
  // even those already recorded, so an interrupted run restarts at the equipment tab.
  if (Contains(open, UiTutorialPartIds::UpgradeWeaponInsertToSlot))
    for (const char* id : {UiTutorialPartIds::UpgradeEquipmentTabOpen, UiTutorialPartIds::UpgradeWeaponSelect,
                           UiTutorialPartIds::UpgradeWeaponEquip, UiTutorialPartIds::UpgradeWeaponInsertToSlot})
      tutorial_part_ids_.push_back(id);
  if (!tutorial_part_ids_.empty()) tutorial_part_ids_.push_back(UiTutorialPartIds::UpgradeClose);
}

// A sequence matching none of the branches leaves the list empty.
void MainScreenStateInitializer::FillTutorialIds(const std::vector<std::string>& open) {
  using Ids = UiTutorialPartIds;
  const auto anyOpen = [&](std::initializer_list<const char*> ids) {
    return std::any_of(ids.begin(), ids.end(), [&](const char* id) { return Contains(open, id); });
  };
  if (sequence_ == UiTutorialSequenceIds::Progression) {
    if (anyOpen({Ids::ProgressionGetFirstRewardComplete, Ids::ProgressionGetSecondRewardComplete}))
      tutorial_part_ids_.push_back(Ids::ProgressionOpenProgressionScreen);
  } else if (sequence_ == UiTutorialSequenceIds::PostProgression) {
    // The play step depends on the mode selection that follows it, so it returns until a mode has
    // been selected.
    if (anyOpen({Ids::PostProgressionSelectMode})) tutorial_part_ids_.push_back(Ids::PostProgressionPlay);
  } else if (sequence_ == UiTutorialSequenceIds::Upgrade) {
    if (anyOpen({Ids::UpgradeTankLevelUp, Ids::UpgradeWeaponInsertToSlot})) tutorial_part_ids_.push_back(Ids::UpgradeOpen);
  } else if (sequence_ == UiTutorialSequenceIds::QuestsCompleting) {
    // Either completion part being open queues all five steps from opening the popup. If only the
    // wait is left, the earlier ones are played again.
    if (anyOpen({Ids::QuestItemComplete, Ids::QuestItemCompleteWait}))
      for (const char* id : {Ids::QuestsPopupOpen, Ids::QuestsPopupOpenWait, Ids::QuestItemComplete,
                             Ids::QuestItemCompleteWait, Ids::QuestsPopupClose})
        tutorial_part_ids_.push_back(id);
  }
}

void GameModeScreenStateInitializer::FillTutorialIds(const std::vector<std::string>& open) {
  if (Contains(open, UiTutorialPartIds::PostProgressionSelectMode))
    tutorial_part_ids_.push_back(UiTutorialPartIds::PostProgressionSelectMode);
}

}  // namespace quillmoor::flow
