/*
 * Carries out the steps of a battle around the player's action, each as a state that calls one of
 * the level's services and then lets the flow move on. Except for three, the states finish inside
 * OnEnter, and a missing service skips the work but not the close. IntroState waits for a timed
 * sequence, DeathState for the death events of the vehicles, and FinalState stays open. Camera
 * placement shares ActingAndOpponent, which supplies the two points that ViewpointBetween blends.
 */
#include "battle/flow/states/turn_states.h"

#include "battle/vehicles/boosters/booster_events.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "battle/weapons/affects/affect_events.h"
#include "engine/core/log.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "teams/interactables/terrain_interactable_objects_manager.h"
#include "teams/team_manager.h"

namespace quillmoor::level {
namespace {

// Lets a null entity and an entity without a controller be handled by one null test in the
// callers.
vehicles::VehicleController* ControllerOf(const vehicles::VehicleEntity* entity) {
  return entity ? entity->Controller() : nullptr;
}

// The acting vehicle's point (its aim start or its position) and the opponent's position; none
// while either side has no vehicle.
struct Pair {
  engine::Vector3 acting;
  engine::Vector3 opponent;
};
// The flag affects the acting side only; the opponent's point is its position in both cases.
std::optional<Pair> ActingAndOpponent(const teams::TeamManager& teamManager, bool actingAimStart) {
  auto* acting = ControllerOf(teamManager.ActingVehicleEntity());
  auto* opponent = ControllerOf(teamManager.OpponentVehicleEntity());
  if (!acting || !opponent) return std::nullopt;
  return Pair{actingAimStart ? acting->AimStartPoint() : acting->GetTransform().GetPosition(),
              opponent->GetTransform().GetPosition()};
}

}  // namespace

void StartLevelState::OnEnter() {
  SequencerState::OnEnter();
  if (level_flow_events_) level_flow_events_->StartLevel();
  CloseState();
}

void InitializeNewVehiclesState::OnEnter() {
  SequencerState::OnEnter();
  if (team_manager_) team_manager_->InitializeNewVehicles();
  CloseState();
}

void SetFirstPlayerState::Initialize(teams::TeamManager* teamManager, ITurnCamera* cameraController) {
  team_manager_ = teamManager;
  camera_ = cameraController;
}

void SetFirstPlayerState::OnEnter() {
  SequencerState::OnEnter();
  if (team_manager_ && camera_) {
    // Without both vehicles the viewpoint stays where it was, but the tank camera is still
    // activated below.
    if (auto pair = ActingAndOpponent(*team_manager_, true)) {
      const TurnCameraTuning tuning = camera_->Tuning();
      // With the acting vehicle at x = 0, the opponent at x = 10 and a coefficient of 0.3, the
      // point lies at x = 3. A height of 2 and an aspect ratio of 0.5 lift it by 1.
      camera_->SetupTankViewpoint(ViewpointBetween(pair->acting, pair->opponent,
                                                   tuning.firstPlayerViewpointPositionLerpCoefficient,
                                                   tuning.introFirstPlayerViewpointHeight,
                                                   camera_->ScreenAspectRatio()));
    }
    camera_->ActivateCamera(camera_->CurrentTankCameraType());
  }
  CloseState();
}

void TerrainInteractableObjectsSpawnState::Initialize(
    teams::TerrainInteractableObjectsManager* terrainInteractableObjectsManager,
    std::function<terrain::BoundsList()> droneBoxes) {
  manager_ = terrainInteractableObjectsManager;
  drone_boxes_ = std::move(droneBoxes);
}

void TerrainInteractableObjectsSpawnState::OnEnter() {
  SequencerState::OnEnter();
  if (manager_) {
    manager_->TryCreateRandomGroundObjects();
    // The boxes are asked for on entry, not at Initialize, so the function must stay callable
    // until then. Without one, an empty list is passed.
    manager_->TryCreatePresetTerrainInteractableObjects(drone_boxes_ ? drone_boxes_() : terrain::BoundsList{});
  }
  CloseState();
}

void IntroState::Initialize(teams::TeamManager* teamManager, ITurnCamera* cameraController) {
  team_manager_ = teamManager;
  camera_ = cameraController;
}

void IntroState::OnEnter() {
  SequencerState::OnEnter();
  // Default tuning stands in when there is no camera, so the sequence below still has its delays
  // and the state still closes.
  const TurnCameraTuning tuning = camera_ ? camera_->Tuning() : TurnCameraTuning{};
  if (camera_) {
    if (auto pair = team_manager_ ? ActingAndOpponent(*team_manager_, false) : std::nullopt) {
      camera_->SetupIntroViewport(InGameCameraType::Intro_Level,
                                  ViewpointBetween(pair->acting, pair->opponent,
                                                   tuning.firstPlayerViewpointPositionLerpCoefficient,
                                                   tuning.introStartCameraHeight, camera_->ScreenAspectRatio()));
    }
    camera_->ActivateCamera(InGameCameraType::Intro_Level);
  }
  // The delays add up: with a start delay of 1 s and an end delay of 2 s, the intro camera is
  // reset at 1 s and the state closes at 3 s.
  engine::Tweens::CreateSequence()
      .AppendInterval(tuning.introStartDelay)
      .AppendCallback([this] {
        if (camera_) camera_->ResetCamera(InGameCameraType::Intro_Level);
      })
      .AppendInterval(tuning.introEndDelay)
      .AppendCallback([this] { CloseState(); })
      .SetId(static_cast<const void*>(this));
}

void IntroState::OnExit() {
  if (camera_) camera_->SetVirtualCameraFollowTarget(InGameCameraType::Intro_Level, nullptr);
  // The callbacks hold this state's pointer, so a sequence cut short by an early exit must not run
  // on.
  engine::Tweens::Kill(static_cast<const void*>(this));
  SequencerState::OnExit();
}

void StartTurnState::Initialize(ILevelFlowEvents* levelFlowEvents, teams::TeamManager* teamManager,
                                terrain::ITerrainInteractableObjectExternalEvents* terrainInteractableObjectEvents) {
  level_flow_events_ = levelFlowEvents;
  team_manager_ = teamManager;
  interactable_events_ = terrainInteractableObjectEvents;
  // Counting restarts with each Initialize, so the first turn after it is reported as 1.
  turns_count_ = 0;
}

void StartTurnState::OnEnter() {
  SequencerState::OnEnter();
  auto* acting = team_manager_ ? team_manager_->ActingVehicleEntity() : nullptr;
  // StartTurn needs a vehicle and is skipped without one, but the turn is counted and sent to the
  // interactable objects all the same.
  if (level_flow_events_ && acting) level_flow_events_->StartTurn(*acting);
  ++turns_count_;
  if (interactable_events_) interactable_events_->SendStartTurn(turns_count_);
  CloseState();
}

void BoostersActionState::OnEnter() {
  SequencerState::OnEnter();
  if (booster_events_) booster_events_->ReportBoostersAction();
  CloseState();
}

void ActAffectsState::OnEnter() {
  SequencerState::OnEnter();
  if (affect_events_) affect_events_->ActAffects();
  CloseState();
}

void DeathState::Initialize(IReadOnlyFeedbackEvents* feedbackEvents, teams::TeamManager* teamManager,
                            ITurnCamera* cameraController) {
  feedback_events_ = feedbackEvents;
  team_manager_ = teamManager;
  camera_ = cameraController;
}

void DeathState::OnEnter() {
  SequencerState::OnEnter();
  closing_ = false;
  if (!team_manager_) {
    TryClose();
    return;
  }
  // Every vehicle is hooked before ShowDeaths runs, because the kill and completion events may be
  // raised inside that call.
  for (const auto& entity : team_manager_->AllVehicleEntities()) {
    auto* vehicle = ControllerOf(entity.get());
    if (!vehicle) continue;
    auto& events = vehicle->Events();
    const int killed = events.SubscribeOnVehicleKilled([this](vehicles::VehicleController& killedVehicle) {
      // Each kill replaces the target, so the death camera follows the vehicle killed last.
      if (camera_) camera_->SetVirtualCameraFollowTarget(InGameCameraType::Death, &killedVehicle.GetTransform());
    });
    const int completed =
        events.SubscribeOnVehicleDeathCompleted([this](vehicles::VehicleController&) { OnVehicleDeathCompleted(); });
    hooks_.push_back({vehicle, killed, completed});
  }
  if (feedback_events_) {
    fatality_token_ = feedback_events_->SubscribeOnCameraFatalityZoomRequested([this] {
      // The zoom is granted only when a whole team is dead; other requests are ignored.
      if (camera_ && team_manager_ && team_manager_->HasTotallyDeadTeam()) camera_->ActivateCamera(InGameCameraType::Death);
    });
  }
  ShowDeaths();
}

void DeathState::ShowDeaths() {
  // A death animation may complete inside the kill; that completion is judged after the batch.
  showing_ = true;
  try {
    team_manager_->ShowNewDeath();
  } catch (...) {
    // A flag left set would make OnVehicleDeathCompleted ignore every later completion.
    showing_ = false;
    throw;
  }
  showing_ = false;
  // If two vehicles die and one completes inside the batch, the other is still uncompleted here
  // and the state stays open; its own completion event then closes it. With no deaths at all the
  // state closes during entry.
  if (!team_manager_->HasNewDeath() && team_manager_->AllUncompletedDeathVehicles().empty()) TryClose();
}

void DeathState::OnVehicleDeathCompleted() {
  if (!IsActive() || closing_ || showing_ || !team_manager_) return;
  // A death may cause further deaths, so new ones are shown as another batch before closing is
  // considered. If some deaths are still running, nothing happens until the next completion.
  if (team_manager_->HasNewDeath()) {
    ShowDeaths();
  } else if (team_manager_->AllUncompletedDeathVehicles().empty()) {
    TryClose();
  }
}

void DeathState::TryClose() {
  if (closing_) return;
  // Set before CloseState, so a completion arriving during the close cannot close the state twice.
  closing_ = true;
  CloseState();
}

void DeathState::OnExit() {
  SequencerState::OnExit();
  // The vehicles hooked on entry; a vehicle destroyed since has taken its hub with it.
  if (team_manager_) {
    for (const auto& hook : hooks_) {
      for (const auto& entity : team_manager_->AllVehicleEntities()) {
        // The stored pointer is only compared until a present entity proves to own it, and is
        // dereferenced after that.
        if (ControllerOf(entity.get()) != hook.vehicle) continue;
        hook.vehicle->Events().UnsubscribeOnVehicleKilled(hook.killed);
        hook.vehicle->Events().UnsubscribeOnVehicleDeathCompleted(hook.deathCompleted);
        break;
      }
    }
  }
  hooks_.clear();
  if (feedback_events_ && fatality_token_) feedback_events_->UnsubscribeOnCameraFatalityZoomRequested(*fatality_token_);
  fatality_token_.reset();
  if (camera_) {
    camera_->ResetCamera(InGameCameraType::Death);
    camera_->SetVirtualCameraFollowTarget(InGameCameraType::Death, nullptr);
  }
}

void PostTurnState::Initialize(ILevelFlowEvents* levelFlowEvents, teams::TeamManager* teamManager) {
  level_flow_events_ = levelFlowEvents;
  team_manager_ = teamManager;
}

void PostTurnState::OnEnter() {
  SequencerState::OnEnter();
  auto* acting = team_manager_ ? team_manager_->ActingVehicleEntity() : nullptr;
  // The notice takes the vehicle by dereference, so it is left out when nobody is acting.
  if (level_flow_events_ && acting) level_flow_events_->StartPostTurn(*acting);
  CloseState();
}

void SwitchPlayerState::Initialize(ILevelFlowEvents* levelFlowEvents, teams::TeamManager* teamManager,
                                   ITurnCamera* cameraController) {
  level_flow_events_ = levelFlowEvents;
  team_manager_ = teamManager;
  camera_ = cameraController;
}

void SwitchPlayerState::OnEnter() {
  SequencerState::OnEnter();
  if (team_manager_) {
    // The switch comes first, because the viewpoint and the camera below are meant for the side
    // that has just become the acting one.
    team_manager_->SwitchActingTeam();
    if (camera_) {
      if (auto pair = ActingAndOpponent(*team_manager_, true)) {
        const TurnCameraTuning tuning = camera_->Tuning();
        // Zero height and aspect ratio mean no lift: the point lies on the line between the two
        // vehicles. A coefficient of 0.5 between heights 1 and 3 gives 2.
        camera_->SetupTankViewpoint(ViewpointBetween(pair->acting, pair->opponent,
                                                     tuning.switchPlayerViewpointPositionLerpCoefficient, 0.0f, 0.0f));
      }
      camera_->ActivateCamera(camera_->CurrentTankCameraType());
    }
  }
  // Sent last, when the acting team has changed and the camera is placed.
  if (level_flow_events_) level_flow_events_->SwitchPlayerState();
  CloseState();
}

void SwitchWaveState::OnEnter() {
  SequencerState::OnEnter();
  if (team_manager_) {
    // Both sides are asked on every entry, Left before Right; this state does not check whether
    // either needs a new wave.
    team_manager_->TryCreateNextWave(settings::TeamType::Left);
    team_manager_->TryCreateNextWave(settings::TeamType::Right);
  }
  CloseState();
}

void FinalState::Initialize(ILevelFlowEvents* levelFlowEvents, teams::TeamManager* teamManager) {
  level_flow_events_ = levelFlowEvents;
  team_manager_ = teamManager;
  // Cleared only here, so entering the state again without a new Initialize sends no second
  // result.
  finished_ = false;
}

void FinalState::OnEnter() {
  SequencerState::OnEnter();
  // Stays: the flow ends here until the level is torn down, and the result goes out once.
  if (finished_ || !level_flow_events_) return;
  // Set before the call, so a repeated entry caused by FinishLevel itself finds the result already
  // sent. Without a team manager the result is Exit.
  finished_ = true;
  level_flow_events_->FinishLevel(team_manager_ ? team_manager_->Result() : settings::LevelResultType::Exit);
}

}  // namespace quillmoor::level
