/*
 * Runs the battle tutorial as a chain of steps on a sequencer. The builder checks the
 * dependencies, creates the steps, links each to the next and ends the chain in an idle state. The
 * shared base reads a step's part of the config on entry, hides and highlights controls, shows the
 * popup or hint, and undoes this on exit. Each concrete step then waits in OnShown for one thing,
 * such as a landed box, a chosen weapon or a matching aim, and closes itself; OnStepExit drops
 * what OnShown subscribed.
 */
#include "flow/tutorial/tutorial_battle_flow.h"

#include <cmath>

#include "battle/level/bonus_box_events.h"
#include "battle/level/level_flow_events.h"
#include "battle/terrain/terrain_spline.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "contracts/analytics/game_service_interfaces.h"
#include "contracts/flow/service_interfaces.h"
#include "contracts/ui/ui_manager.h"
#include "engine/core/log.h"
#include "flow/startup/local_event_log.h"
#include "flow/tutorial/tutorial_battle_objects.h"
#include "flow/tutorial/tutorial_configs.h"
#include "flow/tutorial/tutorial_ui_elements.h"
#include "foundation/services/cached_services.h"
#include "foundation/updater/updater_service.h"
#include "teams/team_manager.h"
#include "ui/common/tutorial_hint_popup.h"

namespace quillmoor::flow {

// ---------------------------------------------------------------- analytics names

std::string TutorialEventDefineHelper::GetClosePopupId(const std::string& stateId) {
  // Only the aim and move steps have an event for a closed popup; for the rest the empty string
  // tells the caller to send nothing.
  if (stateId == TutorialGameFlowStateNames::AimState) return "tutor_fight_1_shooting_popup_ok";
  if (stateId == TutorialGameFlowStateNames::MoveState) return "tutor_fight_2_movement_popup";
  return {};
}

std::string TutorialEventDefineHelper::GetAdjustId(const std::string& stateId, int totalBattlesCount) {
  // The count is of battles before this one: at 0 the aim step gives "tutor_fight_1_aim_adjust",
  // at 1 or more "tutor_fight_2_aim_adjust". The move and weapon steps have fixed names and ignore
  // the count.
  const std::string fight = totalBattlesCount < 1 ? "tutor_fight_1_" : "tutor_fight_2_";
  if (stateId == TutorialGameFlowStateNames::AimState) return fight + "aim_adjust";
  if (stateId == TutorialGameFlowStateNames::FireState) return fight + "shoot";
  if (stateId == TutorialGameFlowStateNames::MoveState) return "tutor_fight_2_box_grab";
  if (stateId == TutorialGameFlowStateNames::SelectWeaponState) return "tutor_fight_2_nuke_pick";
  return {};
}

// The event goes to exactly one place, the analytics service if there is one and the local log
// otherwise; the engine log line is written in both cases.
void TutorialEventDefineHelper::Send(const std::string& eventName) {
  engine::LogInfo("Analytics event " + eventName);
  if (auto service = foundation::CachedServices::CustomAnalyticsService())
    service->SendEvent(eventName, {});
  else
    LocalEventLog::SendEvent(eventName);
}

// ---------------------------------------------------------------- the step base

bool TutorialGameFlowStateBase::ShouldShow() const { return part_config_ != nullptr && part_config_->ShouldShow; }

std::shared_ptr<ui::IUiManager> TutorialGameFlowStateBase::UiManager() const {
  return deps_.UiManager ? deps_.UiManager : foundation::CachedServices::UiManager();
}

vehicles::VehicleController* TutorialGameFlowStateBase::ActingController() const {
  // The acting vehicle changes with the turns, so it is looked up on each call and not kept. The
  // result is null without a team manager, an acting vehicle or a controller.
  auto* entity = deps_.TeamManager ? deps_.TeamManager->ActingVehicleEntity() : nullptr;
  return entity ? entity->Controller() : nullptr;
}

bool TutorialGameFlowStateBase::IsRegistered(const std::string& alias) const {
  // Also stands in for the null check of the tutorial service: callers use deps_.TutorialService
  // directly after a true result.
  return !alias.empty() && deps_.TutorialService && deps_.TutorialService->IsUiElementRegistered(alias);
}

int TutorialGameFlowStateBase::BattlesCount() const {
  // A given callback wins over the config's battle index; with neither, the battle counts as the
  // first.
  if (deps_.TotalBattlesCount) return deps_.TotalBattlesCount();
  return deps_.Config ? deps_.Config->BattleIndex : 0;
}

void TutorialGameFlowStateBase::OnEnter() {
  SequencerState::OnEnter();
  const auto* part = deps_.Config ? deps_.Config->FindPart(GetStateAlias()) : nullptr;
  // A step that is missing from the config or switched off closes at once. The null part_config_
  // marks it as not shown, so OnExit skips the control reset and the analytics event, and the
  // chain simply moves on.
  if (part == nullptr || !part->ShouldShow) {
    part_config_ = nullptr;
    CloseState();
    return;
  }
  part_config_ = part;
  for (const auto& alias : part->HiddenControls)
    if (IsRegistered(alias)) deps_.TutorialService->HideUiElement(alias);
  // Covers the elements that are registered already; those that appear later come through the
  // subscription below.
  HighlightSelected();
  if (deps_.TutorialEvents)
    registered_token_ = deps_.TutorialEvents->OnUiElementRegistered.Subscribe(
        [this](const std::string& alias, TutorialUiElementBase&) { HandleElementRegistered(alias); });
  if (!part->HintAnimationPopup.empty()) {
    auto settings = std::make_shared<TutorialAnimationPopupSettings>();
    // The popup's settings may outlive the step, so the callback holds it weakly, and the IsActive
    // check ignores a close request that arrives after the step has ended.
    std::weak_ptr<SequencerState> weak = shared_from_this();
    settings->OnCloseRequested = [weak] {
      if (auto self = std::static_pointer_cast<TutorialGameFlowStateBase>(weak.lock()); self && self->IsActive())
        self->CloseAnimationPopup();
    };
    if (auto uiManager = UiManager()) {
      uiManager->Show<ui::IUiItem>(part->HintAnimationPopup, settings);
      animation_popup_shown_ = true;
    }
    // While the animation popup is in charge all tutorial controls are hidden; closing it brings
    // them back through ShowStepControls.
    HideAllControls();
  } else {
    ShowStepControls();
  }
  // Checked again because the step may have closed while its controls were being shown;
  // subscriptions made then would come after the exit that should remove them.
  if (IsActive() && part_config_ != nullptr) OnShown();
}

void TutorialGameFlowStateBase::OnExit() {
  // Undoes only what a shown step did; a skipped step has a null part_config_ and leaves the
  // controls alone.
  if (part_config_ != nullptr) {
    // Runs first, while part_config_ is still set, so a step can still read its config as it
    // cleans up.
    OnStepExit();
    auto uiManager = UiManager();
    if (uiManager && uiManager->HasActiveItem(TutorialHintPopup())) uiManager->Hide(TutorialHintPopup());
    if (animation_popup_shown_ && uiManager && uiManager->HasActiveItem(part_config_->HintAnimationPopup))
      uiManager->Hide(part_config_->HintAnimationPopup);
    animation_popup_shown_ = false;
    ShowAllControls();
    // Sent on every exit of a shown step, whatever ended it.
    const std::string event = TutorialEventDefineHelper::GetAdjustId(part_config_->StateId, BattlesCount());
    if (!event.empty()) TutorialEventDefineHelper::Send(event);
    if (IsRegistered(part_config_->SelectedControl))
      deps_.TutorialService->ResetUiElementHighlight(part_config_->SelectedControl);
    // Cleared only after the last use above; from here on HandleElementRegistered and
    // CloseAnimationPopup do nothing for this step.
    part_config_ = nullptr;
  }
  // Outside the block above, so it does not depend on whether the step was shown; 0 means there is
  // no subscription.
  if (deps_.TutorialEvents && registered_token_ != 0) deps_.TutorialEvents->OnUiElementRegistered.Unsubscribe(registered_token_);
  registered_token_ = 0;
  SequencerState::OnExit();
}

void TutorialGameFlowStateBase::HighlightSelected() {
  // Called from several places, on entry, with the step's controls and on late registration, so it
  // must stay harmless when the selected control does not exist yet.
  if (part_config_ == nullptr || !IsRegistered(part_config_->SelectedControl)) return;
  deps_.TutorialService->HighlightUiElement(part_config_->SelectedControl, part_config_->ShouldLock,
                                            part_config_->HandAnimation, part_config_->HandPositionCorrection,
                                            part_config_->HandAngleCorrection, part_config_->HandScaleCorrection);
}

void TutorialGameFlowStateBase::ShowAllControls() {
  if (!deps_.TutorialService) return;
  // Goes through the full list of tutorial controls rather than this step's own, so controls
  // hidden for any reason by a step come back.
  for (const auto& alias : TutorialGameManager::AllTutorialControls())
    if (IsRegistered(alias)) deps_.TutorialService->ShowUiElement(alias);
}

void TutorialGameFlowStateBase::HideAllControls() {
  if (!deps_.TutorialService) return;
  for (const auto& alias : TutorialGameManager::AllTutorialControls())
    if (IsRegistered(alias)) deps_.TutorialService->HideUiElement(alias);
}

void TutorialGameFlowStateBase::ShowStepControls() {
  // Showing everything has to come before hiding the step's own list; the other way round the
  // hidden controls would reappear.
  ShowAllControls();
  for (const auto& alias : part_config_->HiddenControls)
    if (IsRegistered(alias)) deps_.TutorialService->HideUiElement(alias);
  if (!part_config_->HintLocalizationKey.empty()) {
    if (auto uiManager = UiManager()) {
      auto settings = std::make_shared<ui::TutorialHintPopupSettings>();
      settings->LocalizationKey = part_config_->HintLocalizationKey;
      settings->LocalizationService = deps_.Localization ? deps_.Localization : foundation::CachedServices::Localization();
      uiManager->Show<ui::TutorialHintPopup>(TutorialHintPopup(), settings);
    }
  }
  // Applied again after the visibility changes, since the selected control may have been hidden
  // while the popup was open.
  HighlightSelected();
}

void TutorialGameFlowStateBase::CloseAnimationPopup() {
  // Steps without an animation popup have nothing to close, and without this check they would show
  // their hint a second time.
  if (part_config_ == nullptr || part_config_->HintAnimationPopup.empty()) return;
  const std::string event = TutorialEventDefineHelper::GetClosePopupId(part_config_->StateId);
  if (!event.empty()) TutorialEventDefineHelper::Send(event);
  if (auto uiManager = UiManager(); uiManager && uiManager->HasActiveItem(part_config_->HintAnimationPopup))
    uiManager->Hide(part_config_->HintAnimationPopup);
  // Tells OnExit that the popup is already gone.
  animation_popup_shown_ = false;
  ShowStepControls();
}

void TutorialGameFlowStateBase::HandleElementRegistered(const std::string& alias) {
  // A control can register in the middle of a step, for instance when its screen opens late. It
  // then gets the treatment OnEnter gave the others: hidden if it is on the step's list,
  // highlighted if it is the selected one.
  if (part_config_ == nullptr || !IsRegistered(alias)) return;
  for (const auto& hidden : part_config_->HiddenControls)
    if (hidden == alias) deps_.TutorialService->HideUiElement(alias);
  if (alias == part_config_->SelectedControl) HighlightSelected();
}

// ---------------------------------------------------------------- the steps

void WaitPlayerActionStartState::OnShown() {
  if (Deps().LevelFlowEvents == nullptr) return;
  // The first action of any team ends the wait, as neither the team nor the vehicle is looked at.
  token_ = Deps().LevelFlowEvents->SubscribeOnPlayerActionStarted([this](teams::Team&, vehicles::VehicleEntity&) {
    if (IsActive()) CloseState();
  });
}

void WaitPlayerActionStartState::OnStepExit() {
  if (Deps().LevelFlowEvents != nullptr && token_ != 0) Deps().LevelFlowEvents->UnsubscribeOnPlayerActionStarted(token_);
  token_ = 0;
}

void DropBonusBoxState::OnShown() {
  const auto& deps = Deps();
  if (deps.BonusBoxEvents == nullptr || deps.BonusBoxManager == nullptr || deps.TerrainSpline == nullptr) {
    engine::LogError("drop_bonus_box: the tutorial box cannot drop without the box manager, its hub and the ground");
    CloseState();
    return;
  }
  // Subscribed before the box is made, so that a landing reported during its creation is not
  // missed.
  token_ = deps.BonusBoxEvents->SubscribeOnBonusBoxLanded([this](level::BonusBox&) {
    if (IsActive()) CloseState();
  });
  // The config gives only the horizontal position; the matching point on the ground comes from the
  // terrain spline.
  const engine::Vector2 position = deps.TerrainSpline->GetPositionOnSplineFromPositionX(deps.Config->TargetWorldX);
  try {
    deps.BonusBoxManager->CreateTutorialBonusBox(position, deps.Config->BoxWeaponId, 1, 1);
  } catch (const std::exception& error) {
    // No landing would ever end the step: the battle goes on without the box.
    engine::LogError(std::string("drop_bonus_box: the tutorial box could not drop: ") + error.what());
    CloseState();
  }
}

void DropBonusBoxState::OnStepExit() {
  if (Deps().BonusBoxEvents != nullptr && token_ != 0) Deps().BonusBoxEvents->UnsubscribeOnBonusBoxLanded(token_);
  token_ = 0;
}

namespace {
// Turns the raw pointer of ActingController into an owning one, so the vehicle stays alive during
// the call. The cast is needed because shared_from_this may return a base class pointer.
std::shared_ptr<vehicles::VehicleController> Shared(vehicles::VehicleController* controller) {
  if (controller == nullptr) return nullptr;
  return std::dynamic_pointer_cast<vehicles::VehicleController>(controller->shared_from_this());
}
}  // namespace

void MoveState::OnShown() {
  auto controller = Shared(ActingController());
  if (!controller || controller->WeaponsInventory() == nullptr) return;
  // Remembered so that the exit unsubscribes from this same vehicle, even if another one is acting
  // by then. It is locked again before use, since the vehicle may be destroyed during the step.
  controller_ = controller;
  // Picking up the weapons of a box is what completes the move step, not the distance driven.
  token_ = controller->WeaponsInventory()->SubscribeOnBoxWeaponsAdded([this](const auto&) {
    if (IsActive()) CloseState();
  });
  if (auto tank = controller->GetGameObject().GetComponent<TutorialTankController>())
    controller->SetMoveDirectionCheck(tank.get());
}

void MoveState::OnStepExit() {
  if (auto controller = controller_.Lock()) {
    if (token_ != 0 && controller->WeaponsInventory() != nullptr)
      controller->WeaponsInventory()->UnsubscribeOnBoxWeaponsAdded(token_);
    // The controller was given a raw pointer to the tank component, so it is reset whether or not
    // the subscription still exists.
    controller->ResetMoveDirectionCheck();
  }
  controller_ = nullptr;
  token_ = 0;
}

void SelectWeaponState::OnShown() {
  auto controller = Shared(ActingController());
  if (!controller || controller->WeaponsInventory() == nullptr) return;
  controller_ = controller;
  // Any selected weapon ends the step; the handler does not look at which one it was.
  token_ = controller->WeaponsInventory()->SubscribeOnWeaponSelected([this](vehicles::BaseWeaponsInventory&) {
    if (IsActive()) CloseState();
  });
}

void SelectWeaponState::OnStepExit() {
  // The vehicle and its inventory may be gone by now; then there is nothing left to unsubscribe
  // from.
  if (auto controller = controller_.Lock(); controller && token_ != 0 && controller->WeaponsInventory() != nullptr)
    controller->WeaponsInventory()->UnsubscribeOnWeaponSelected(token_);
  controller_ = nullptr;
  token_ = 0;
}

// Each axis is compared separately and the limit itself does not count. With a tolerance of 0.1,
// (0.50, 0.50) matches (0.55, 0.58), but not (0.50, 0.62), where y differs by 0.12.
bool AimState::Matches(engine::Vector2 playerAim, engine::Vector2 referenceAim, float tolerance) {
  return std::fabs(playerAim.x - referenceAim.x) < tolerance && std::fabs(playerAim.y - referenceAim.y) < tolerance;
}

void AimState::OnEnter() {
  // Cleared before the base call, because the base runs OnShown, which fills these lists.
  tank_controllers_.clear();
  reference_sources_.clear();
  player_sources_.clear();
  TutorialGameFlowStateBase::OnEnter();
}

void AimState::OnShown() {
  auto controller = Shared(ActingController());
  if (!controller) return;
  auto tank = controller->GetGameObject().GetComponent<TutorialTankController>();
  // Without the tutorial's tank component the step waits until the level ends.
  if (!tank) return;
  const auto& config = *Deps().Config;
  // The reference aim follows the vehicle's transform and facing direction, so the configured
  // vector fits the tank where it stands.
  auto reference = std::make_shared<TutorialAimSource>(config.AimVector, config.AimPositionCorrection,
                                                       controller->GetTransform(), controller->Direction());
  tank->SetupTutorialAim(*reference);
  // The three lists are parallel: CustomUpdate uses one index for all of them, so they must grow
  // and be cleared together.
  tank_controllers_.push_back(tank);
  reference_sources_.push_back(reference);
  player_sources_.push_back(controller);
  auto updater = Deps().Updater ? Deps().Updater : foundation::CachedServices::Updater();
  if (updater) {
    updater->Register(std::static_pointer_cast<AimState>(shared_from_this()));
    // Remembers that an updater accepted the step, so the exit does not unregister something that
    // was never registered.
    registered_ = true;
  }
}

void AimState::CustomUpdate(float) {
  // The check for an empty list matters: with no sources the loop would leave all at true and
  // close the step at once.
  if (!IsActive() || PartConfig() == nullptr || reference_sources_.empty()) return;
  const float tolerance = Deps().Config->AimTolerance;
  bool all = true;
  for (std::size_t i = 0; i < reference_sources_.size(); ++i) {
    auto player = player_sources_[i].Lock();
    if (!player) {
      // A vehicle that no longer exists counts as not matching, so its loss does not pass for a
      // correct aim.
      all = false;
      continue;
    }
    const engine::Vector2 reference = reference_sources_[i]->AimVector();
    if (!Matches(player->AimVector(), reference, tolerance)) {
      all = false;
      continue;
    }
    if (auto tank = tank_controllers_[i].Lock()) tank->HighlightTutorialAim();
    // Moves the player's aim from nearly right onto the exact reference, so the step ends with the
    // configured aim.
    player->UpdateAim(reference);
  }
  // Closes after the loop and not inside it, as the exit clears the lists that the loop walks.
  if (all) CloseState();
}

void AimState::OnStepExit() {
  // The tanks were handed the aim sources in SetupTutorialAim, so they let go of them before the
  // sources are cleared.
  for (auto& handle : tank_controllers_)
    if (auto tank = handle.Lock()) tank->DeinitializeTutorialAim();
  tank_controllers_.clear();
  reference_sources_.clear();
  player_sources_.clear();
  if (registered_) {
    auto updater = Deps().Updater ? Deps().Updater : foundation::CachedServices::Updater();
    if (updater) updater->Unregister(std::static_pointer_cast<AimState>(shared_from_this()));
  }
  registered_ = false;
}

void FireState::OnShown() {
  if (Deps().LevelFlowEvents == nullptr) return;
  // The start of any shot ends the step, without waiting for the hit; the shot data is not
  // examined.
  token_ = Deps().LevelFlowEvents->SubscribeOnShotStarted([this](const level::ShotDataPtr&) {
    if (IsActive()) CloseState();
  });
}

void FireState::OnStepExit() {
  if (Deps().LevelFlowEvents != nullptr && token_ != 0) Deps().LevelFlowEvents->UnsubscribeOnShotStarted(token_);
  token_ = 0;
}

// ---------------------------------------------------------------- the builder

TutorialGameFlowBuilder::TutorialGameFlowBuilder() : sequencer_(std::make_unique<foundation::FlowSequencer>(SequencerName)) {}

// Leads to the same path as an explicit Deinitialize; after one, the flag and the lists are empty
// and the second pass finds nothing to do.
TutorialGameFlowBuilder::~TutorialGameFlowBuilder() { Deinitialize(); }

void TutorialGameFlowBuilder::Build() {
  const auto& d = Dependencies;
  // Checked before any state is created, so a throw leaves the sequencer as it was. The box
  // manager and its events are not required here, because the drop step can close itself without
  // them.
  if (d.Manager == nullptr || !d.TutorialService || d.TeamManager == nullptr || !d.Config || d.TutorialEvents == nullptr ||
      d.LevelFlowEvents == nullptr || d.TerrainSpline == nullptr)
    throw TutorialFlowDependenciesNotSetException();
  // A battle whose boxes could not start (logged there) still teaches the rest.
  if (d.BonusBoxManager == nullptr || d.BonusBoxEvents == nullptr)
    engine::LogError("Tutorial Battle Flow: the battle has no bonus boxes, the tutorial box will not drop");
  steps_.clear();
  // The order of these calls is the order of play, since the links below join neighbours in the
  // list.
  steps_.push_back(sequencer_->CreateState<WaitPlayerActionStartState>(TutorialGameFlowStateNames::WaitPlayerActionStartState));
  steps_.push_back(sequencer_->CreateState<DropBonusBoxState>(TutorialGameFlowStateNames::DropBonusBoxState));
  steps_.push_back(sequencer_->CreateState<MoveState>(TutorialGameFlowStateNames::MoveState));
  steps_.push_back(sequencer_->CreateState<SelectWeaponState>(TutorialGameFlowStateNames::SelectWeaponState));
  steps_.push_back(sequencer_->CreateState<AimState>(TutorialGameFlowStateNames::AimState));
  steps_.push_back(sequencer_->CreateState<FireState>(TutorialGameFlowStateNames::FireState));
  idle_ = sequencer_->CreateState<IdleState>(TutorialGameFlowStateNames::IdleState);
  // The idle state is not in steps_, so it gets no dependencies and no config part.
  for (auto& step : steps_) step->Initialize(d);
  sequencer_->SetEntryState(steps_.front());
  // Six steps give five links here, for i from 0 to 4; the last step has no successor in the list
  // and is linked to the idle state below. Writing i + 1 < size() avoids subtracting from an
  // unsigned size.
  for (std::size_t i = 0; i + 1 < steps_.size(); ++i) steps_[i]->GoesTo(steps_[i + 1]);
  steps_.back()->GoesTo(idle_);
}

void TutorialGameFlowBuilder::Run() {
  running_ = true;
  sequencer_->Run();
}

void TutorialGameFlowBuilder::Deinitialize() {
  // The sequencer stops before its states lose their dependencies and are removed, so the steps
  // are not taken apart while it runs.
  if (running_) sequencer_->Stop();
  running_ = false;
  for (auto& step : steps_) {
    step->Deinitialize();
    sequencer_->RemoveState(step);
  }
  if (idle_) sequencer_->RemoveState(idle_);
  steps_.clear();
  idle_.reset();
}

std::string TutorialGameFlowBuilder::CurrentStateAlias() const {
  // Empty when the sequencer has no current state, so a caller can compare aliases without a null
  // check.
  const auto& current = sequencer_->GetCurrentState();
  return current ? current->GetStateAlias() : std::string();
}

std::shared_ptr<TutorialGameFlowStateBase> TutorialGameFlowBuilder::Step(const std::string& alias) const {
  // Searches the teaching steps only; the idle state's alias gives null, as does any alias before
  // Build.
  for (const auto& step : steps_)
    if (step->GetStateAlias() == alias) return step;
  return nullptr;
}

}  // namespace quillmoor::flow
