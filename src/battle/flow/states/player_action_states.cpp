/*
 * Runs a turn's action, from handing the acting side its controls to firing the requested shots.
 * PlayerActionState subscribes to the vehicles' events, marks in hooks_ which acting vehicles have
 * died or answered, and sends its reasons to finish through Close, which lets one through per
 * entry. Entry is split in two so that TimeLimitedPlayerActionState can start its timer between
 * the halves. ShootState picks its shooters by their HasShootRequest flag, not from data handed
 * over by the action state.
 */
#include "battle/flow/states/player_action_states.h"

#include <algorithm>

#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "battle/vehicles/parts/vehicle_pointer_controller.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "teams/team_manager.h"

namespace quillmoor::level {
namespace {

void SetPointer(vehicles::VehicleController& vehicle, bool enabled) {
  auto* pointer = vehicle.PointerController();
  if (!pointer) return;
  if (enabled) {
    pointer->Enable();
  } else {
    pointer->Disable();
  }
}

}  // namespace

// The address of the static serves as the id. The function is static, not virtual, so
// PlayerActionState's own methods use this id even when the object is a
// TimeLimitedPlayerActionState, which keeps its timer under a second id.
const void* PlayerActionState::TweensId() {
  static const char id = 0;
  return &id;
}

void PlayerActionState::Initialize(ILevelFlowEvents* levelFlowEvents, teams::TeamManager* teamManager,
                                   ITurnCamera* cameraController) {
  level_flow_events_ = levelFlowEvents;
  team_manager_ = teamManager;
  camera_ = cameraController;
}

// False without teams; ActingTeam is asked only once the list is known to hold one.
bool PlayerActionState::IsActingTeamWaveReadyToDie() const {
  return team_manager_ && !team_manager_->Teams().empty() && team_manager_->ActingTeam().IsReadyToDie();
}

bool PlayerActionState::IsOpponentTeamWaveReadyToDie() const {
  return team_manager_ && !team_manager_->Teams().empty() && team_manager_->OpponentTeam().IsReadyToDie();
}

void PlayerActionState::OnEnter() {
  BeginEntry();
  CompleteEntry();
}

void PlayerActionState::BeginEntry() {
  SequencerState::OnEnter();
  // The counters are cleared here and not on exit, so InitialActingTanksCount and
  // HasAnyVehicleRequestShot keep the last action's values until the next entry.
  initial_acting_tanks_count_ = 0;
  current_acting_tanks_count_ = 0;
  acting_tank_actions_finished_ = 0;
  acting_tank_shots_requested_ = 0;
  has_any_vehicle_request_shot_ = false;
  close_pending_ = false;
  closing_ = false;
  entering_ = true;

  engine::Tweens::DelayedCall(CamerasCheckDelay, [this] { CheckCameras(); }, false).SetId(TweensId());
  if (!team_manager_ || team_manager_->Teams().empty()) {
    engine::LogWarning("player_action: no teams, the action ends at once");
    close_pending_ = true;
    return;
  }

  // Every alive acting vehicle is hooked and counted before any actor acts, so a shot asked for
  // inside an act is heard and counted against the whole side.
  std::vector<vehicles::VehicleEntity*> acting;
  for (const auto& entity : team_manager_->ActingVehicleEntities()) {
    auto* vehicle = entity ? entity->Controller() : nullptr;
    if (!vehicle || !vehicle->IsAlive()) continue;
    vehicle->RefreshFuel();
    vehicle->SetIsControlsEnabled(true);
    auto& events = vehicle->Events();
    Hooks hooks{entity, vehicle};
    hooks.acting = true;
    // The callbacks keep an index, not a pointer, because hooks_ grows during this loop and may
    // move its elements. Indices stay valid until Unhook clears the list.
    const std::size_t index = hooks_.size();
    hooks.lethal = events.SubscribeOnLethalDamage([this, index] {
      // Marked before the handler runs, because EveryActingTankAnswered must already leave this
      // vehicle out.
      hooks_[index].gone = true;
      OnActingLethalDamage();
    });
    hooks.shotReady = events.SubscribeOnShotReady([this, index](vehicles::VehicleController&) {
      hooks_[index].answered = true;
      OnShotReady();
    });
    hooks.actionFinished = events.SubscribeOnActionFinished([this, index] {
      hooks_[index].answered = true;
      OnActionFinished();
    });
    hooks_.push_back(std::move(hooks));
    ++initial_acting_tanks_count_;
    ++current_acting_tanks_count_;
    acting.push_back(entity.get());
  }
  for (auto* entity : acting) {
    // Checked again because an earlier vehicle's act may have killed this one since it was
    // collected.
    if (entity->Controller() && entity->Controller()->IsAlive()) entity->Actor().TryAct();
  }
  if (level_flow_events_) {
    // Subscribed after the first acts, so a change of acting entity raised inside them does not
    // make the side act twice.
    acting_changed_token_ = level_flow_events_->SubscribeOnActingEntityChanged(
        [this](TeamType, vehicles::VehicleEntity*) { OnActingEntityChanged(); });
  }
  for (const auto& entity : team_manager_->OpponentVehicleEntities()) {
    auto* vehicle = entity ? entity->Controller() : nullptr;
    if (!vehicle) continue;
    Hooks hooks{entity, vehicle};
    hooks.lethal = vehicle->Events().SubscribeOnLethalDamage([this] { OnOpponentLethalDamage(); });
    hooks_.push_back(std::move(hooks));
  }
  SetOpponentPointers(true);

  auto* actingEntity = team_manager_->ActingTeam().ActingVehicleEntity();
  if (level_flow_events_ && actingEntity) level_flow_events_->StartPlayerAction(team_manager_->ActingTeam(), *actingEntity);
  // A side whose wave the affects wiped out has nobody to act: the battle goes on.
  if (initial_acting_tanks_count_ == 0) {
    engine::LogInfo("player_action: the acting side has no alive vehicle");
    close_pending_ = true;
  }
}

void PlayerActionState::CompleteEntry() {
  // Has to be cleared before Close, which would otherwise only mark the close as pending again.
  entering_ = false;
  if (close_pending_) Close();
}

// Requests come from vehicle events, the timer and the entry itself. During entry a request is
// only remembered; afterwards the first one sets closing_ before CloseState, so a further request
// raised inside that call is ignored.
void PlayerActionState::Close() {
  if (!IsActive() || closing_) return;
  if (entering_) {
    close_pending_ = true;
    return;
  }
  closing_ = true;
  CloseState();
}

void PlayerActionState::CheckCameras() {
  if (!camera_) return;
  // Weapon cameras are not taken back in the middle of a blend. If the check at 0.1 s finds 0.4 s
  // of blend left, they return about 0.5 s after entry.
  if (auto remaining = camera_->RemainingBlendSeconds(); remaining && *remaining > 0.0) {
    engine::Tweens::DelayedCall(*remaining, [this] { camera_->ReturnAllWeaponCameras(); }, false).SetId(TweensId());
    return;
  }
  camera_->ReturnAllWeaponCameras();
}

// The request count is tested only against zero; who has answered is read from the hooks. With two
// vehicles, the first request leaves the state open until the second one asks, finishes or dies.
void PlayerActionState::OnShotReady() {
  has_any_vehicle_request_shot_ = true;
  ++acting_tank_shots_requested_;
  if (EveryActingTankAnswered()) Close();
}

bool PlayerActionState::EveryActingTankAnswered() const {
  // Someone asked to fire and every other survivor asked too or ended without a shot (a teammate
  // that could not fire with the side): nobody is left to wait for. Per vehicle, so one that
  // answered and then died is not counted for a survivor still acting.
  if (acting_tank_shots_requested_ == 0) return false;
  return std::none_of(hooks_.begin(), hooks_.end(),
                      [](const Hooks& hooks) { return hooks.acting && !hooks.gone && !hooks.answered; });
}

// A wiped-out wave closes the action without showing the death here. Otherwise the death is shown
// at once and the action goes on for the survivors.
void PlayerActionState::OnActingLethalDamage() {
  --current_acting_tanks_count_;
  if (IsActingTeamWaveReadyToDie()) {
    Close();
    return;
  }
  team_manager_->ShowNewDeath();
  // The survivors may all have asked already: nobody else is left to wait for.
  if (EveryActingTankAnswered()) Close();
}

void PlayerActionState::OnOpponentLethalDamage() {
  if (IsOpponentTeamWaveReadyToDie()) {
    Close();
    return;
  }
  team_manager_->ShowNewDeath();
}

void PlayerActionState::OnActionFinished() {
  ++acting_tank_actions_finished_;
  // The first test covers a side where nobody fires: two vehicles that both finish without a shot
  // give 2 >= 2, while EveryActingTankAnswered stays false for lack of a request.
  if (acting_tank_actions_finished_ >= initial_acting_tanks_count_ || EveryActingTankAnswered()) Close();
}

void PlayerActionState::OnActingEntityChanged() {
  if (!team_manager_ || team_manager_->Teams().empty()) return;
  if (auto* acting = team_manager_->ActingVehicleEntity(); acting && acting->Controller())
    acting->Controller()->SetIsControlsEnabled(true);
  // The whole side is asked to act again, not just the new acting vehicle.
  for (const auto& entity : team_manager_->ActingVehicleEntities()) {
    if (entity && entity->Controller() && entity->Controller()->IsAlive()) entity->Actor().TryAct();
  }
}

// Dead opponents and those whose actor type is not Ai are left untouched. Callers check
// team_manager_ first, as it is used here without a test.
void PlayerActionState::SetOpponentPointers(bool enabled) {
  for (const auto& entity : team_manager_->OpponentVehicleEntities()) {
    auto* vehicle = entity ? entity->Controller() : nullptr;
    if (vehicle && !vehicle->IsDead() && vehicle->VehicleActorType() == vehicles::ActorType::Ai)
      SetPointer(*vehicle, enabled);
  }
}

void PlayerActionState::Unhook() {
  for (const auto& hooks : hooks_) {
    auto entity = hooks.entity.lock();
    // The raw vehicle pointer is used only while its entity lives and still owns that same
    // controller; otherwise the tokens belong to an event hub that is no longer this entity's.
    if (!entity || entity->Controller() != hooks.vehicle) continue;
    auto& events = hooks.vehicle->Events();
    events.UnsubscribeOnLethalDamage(hooks.lethal);
    events.UnsubscribeOnShotReady(hooks.shotReady);
    events.UnsubscribeOnActionFinished(hooks.actionFinished);
  }
  hooks_.clear();
  if (level_flow_events_ && acting_changed_token_) level_flow_events_->UnsubscribeOnActingEntityChanged(*acting_changed_token_);
  acting_changed_token_.reset();
}

void PlayerActionState::OnExit() {
  // Killed first, so that neither the camera check nor its follow-up can run after the state has
  // ended.
  engine::Tweens::Kill(TweensId());
  if (level_flow_events_) level_flow_events_->CompletePlayerAction();
  Unhook();
  if (camera_) {
    camera_->ResetCamera(InGameCameraType::Vehicle_Main);
    camera_->ResetCamera(InGameCameraType::Vehicle_Additional);
  }
  if (team_manager_ && !team_manager_->Teams().empty()) {
    if (auto* acting = team_manager_->ActingVehicleEntity(); acting && acting->Controller())
      acting->Controller()->SetIsControlsEnabled(false);
    SetOpponentPointers(false);
  }
  // Repeated here because the delayed return was killed above: an action that ends before 0.1 s
  // would otherwise leave the weapon cameras out.
  if (camera_) camera_->ReturnAllWeaponCameras();
  SequencerState::OnExit();
}

const void* TimeLimitedPlayerActionState::TweensId() {
  static const char id = 0;
  return &id;
}

void TimeLimitedPlayerActionState::Initialize(ILevelFlowEvents* levelFlowEvents, teams::TeamManager* teamManager,
                                              ITurnCamera* cameraController, int stateDurationSeconds,
                                              IInternalCompetitionLevelFlowEvents* competitionLevelFlowEvents) {
  PlayerActionState::Initialize(levelFlowEvents, teamManager, cameraController);
  state_duration_seconds_ = stateDurationSeconds;
  competition_level_flow_events_ = competitionLevelFlowEvents;
}

void TimeLimitedPlayerActionState::OnEnter() {
  BeginEntry();
  // The timer starts only if the entry has not already asked to close, so an action with nobody to
  // act announces no countdown. With a duration of 30, Close is called 30 s after entry unless
  // something else ended the action earlier.
  if (!IsClosePending() && state_duration_seconds_ > 0) {
    engine::Tweens::DelayedCall(static_cast<double>(state_duration_seconds_), [this] { Close(); }, false)
        .SetId(TweensId());
    if (competition_level_flow_events_) competition_level_flow_events_->SendTurnTimerStarted(state_duration_seconds_);
  }
  CompleteEntry();
}

void TimeLimitedPlayerActionState::OnExit() {
  engine::Tweens::Kill(TweensId());
  // The stop notice goes out on every exit, also when no timer was started, so listeners have to
  // accept a stop without a start.
  if (competition_level_flow_events_) competition_level_flow_events_->SendTurnTimerStopped();
  PlayerActionState::OnExit();
}

void ShootState::Initialize(IReadOnlyLevelFlowEvents* levelFlowEvents, teams::TeamManager* teamManager) {
  level_flow_events_ = levelFlowEvents;
  team_manager_ = teamManager;
}

void ShootState::OnEnter() {
  SequencerState::OnEnter();
  closing_ = false;
  // Weak references, because the later shots fire after this method has returned and a vehicle may
  // be destroyed in between.
  std::vector<std::weak_ptr<vehicles::VehicleEntity>> shooters;
  if (team_manager_ && !team_manager_->Teams().empty()) {
    for (const auto& entity : team_manager_->ActingVehicleEntities()) {
      auto* vehicle = entity ? entity->Controller() : nullptr;
      if (vehicle && vehicle->IsAlive() && vehicle->HasShootRequest) shooters.push_back(entity);
    }
  }
  if (shooters.empty()) {
    closing_ = true;
    CloseState();
    return;
  }
  if (level_flow_events_) {
    // Subscribed before any shot is scheduled, so a completion raised by the very first shot is
    // heard.
    completed_token_ = level_flow_events_->SubscribeOnShootCompleted([this] {
      if (!IsActive() || closing_) return;
      closing_ = true;
      CloseState();
    });
  }
  for (std::size_t i = 0; i < shooters.size(); ++i) {
    // Three shooters fire at 0, 0.2 and 0.4 s, in the order of the acting side's list.
    engine::Tweens::DelayedCall(
        static_cast<double>(i) * ShotsInterval,
        [entity = shooters[i]] {
          // A vehicle gone since the request fires nothing.
          if (auto alive = entity.lock(); alive && alive->Controller()) alive->Controller()->DoShot();
        },
        false)
        .SetId(static_cast<const void*>(this));
  }
}

void ShootState::OnExit() {
  if (level_flow_events_ && completed_token_) level_flow_events_->UnsubscribeOnShootCompleted(*completed_token_);
  completed_token_.reset();
  // Shots still waiting for their moment are dropped, so none is fired after the state has ended.
  engine::Tweens::Kill(static_cast<const void*>(this));
  SequencerState::OnExit();
}

void RefreshWeaponsState::OnEnter() {
  SequencerState::OnEnter();
  // Without a team or an acting vehicle the refresh is skipped, and the state still closes.
  if (team_manager_ && !team_manager_->Teams().empty()) {
    if (auto* acting = team_manager_->ActingTeam().ActingVehicleEntity(); acting && acting->Controller())
      acting->Controller()->RefreshWeapons();
  }
  CloseState();
}

}  // namespace quillmoor::level
