#pragma once
// The middle of a turn: the acting side aims, moves and asks to fire ("player_action"), the asked
// shots are fired 0.2 s apart ("shoot"), and the acting vehicle's weapons are refreshed
// ("refresh_weapons"). A human player and the computer are not told apart: each vehicle's actor
// acts and the states listen to the vehicles' events. Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "battle/flow/states/turn_camera.h"
#include "battle/level/competition_level_flow_events.h"
#include "battle/level/level_flow_events.h"
#include "foundation/flow/sequencer_state.h"

namespace quillmoor::teams {
class TeamManager;
}
namespace quillmoor::vehicles {
class VehicleController;
class VehicleEntity;
}  // namespace quillmoor::vehicles

namespace quillmoor::level {

class PlayerActionState : public foundation::SequencerState {
 public:
  static constexpr double CamerasCheckDelay = 0.1;
  // The id of every delayed call of the state, shared by all instances.
  static const void* TweensId();

  void Initialize(ILevelFlowEvents* levelFlowEvents, teams::TeamManager* teamManager, ITurnCamera* cameraController);
  void OnEnter() override;
  void OnExit() override;

  bool HasAnyVehicleRequestShot() const noexcept { return has_any_vehicle_request_shot_; }
  void SetHasAnyVehicleRequestShot(bool value) noexcept { has_any_vehicle_request_shot_ = value; }
  bool IsActingTeamWaveReadyToDie() const;
  bool IsOpponentTeamWaveReadyToDie() const;
  int InitialActingTanksCount() const noexcept { return initial_acting_tanks_count_; }

 protected:
  // The entry without its close: a close asked for meanwhile (a side with nothing alive, a shot
  // asked inside an actor's act) waits for CompleteEntry, so the entry's notices go out first.
  void BeginEntry();
  void CompleteEntry();
  bool IsClosePending() const noexcept { return close_pending_; }
  // Closes once per entry, whatever asks first.
  void Close();

 private:
  struct Hooks {
    std::weak_ptr<vehicles::VehicleEntity> entity;
    vehicles::VehicleController* vehicle;
    int lethal = 0, shotReady = 0, actionFinished = 0;
    bool acting = false;    // one of the acting side's vehicles, counted for the turn
    bool gone = false;      // died during the action
    bool answered = false;  // asked to fire or ended its action without a shot
  };
  void CheckCameras();
  void OnShotReady();
  void OnActingLethalDamage();
  void OnOpponentLethalDamage();
  void OnActionFinished();
  bool EveryActingTankAnswered() const;
  void OnActingEntityChanged();
  void Unhook();
  void SetOpponentPointers(bool enabled);

  ILevelFlowEvents* level_flow_events_ = nullptr;
  teams::TeamManager* team_manager_ = nullptr;
  ITurnCamera* camera_ = nullptr;
  std::vector<Hooks> hooks_;
  std::optional<int> acting_changed_token_;
  int initial_acting_tanks_count_ = 0;
  int current_acting_tanks_count_ = 0;
  int acting_tank_actions_finished_ = 0;
  int acting_tank_shots_requested_ = 0;
  bool has_any_vehicle_request_shot_ = false;
  bool entering_ = false;
  bool close_pending_ = false;
  bool closing_ = false;
};

// The competition's "player_action": the turn ends where it stands after StateDurationSeconds.
class TimeLimitedPlayerActionState final : public PlayerActionState {
 public:
  static const void* TweensId();

  void Initialize(ILevelFlowEvents* levelFlowEvents, teams::TeamManager* teamManager, ITurnCamera* cameraController,
                  int stateDurationSeconds, IInternalCompetitionLevelFlowEvents* competitionLevelFlowEvents);
  void OnEnter() override;
  void OnExit() override;
  // -1 until Initialize; 0 or less runs without a timer.
  int StateDurationSeconds() const noexcept { return state_duration_seconds_; }

 private:
  IInternalCompetitionLevelFlowEvents* competition_level_flow_events_ = nullptr;
  int state_duration_seconds_ = -1;
};

// "shoot": fires the shot of every alive acting vehicle that asked, 0.2 s apart, and closes when
// the weapons side reports that nothing awaited is in flight.
class ShootState final : public foundation::SequencerState {
 public:
  static constexpr double ShotsInterval = 0.2;

  void Initialize(IReadOnlyLevelFlowEvents* levelFlowEvents, teams::TeamManager* teamManager);
  void OnEnter() override;
  void OnExit() override;

 private:
  IReadOnlyLevelFlowEvents* level_flow_events_ = nullptr;
  teams::TeamManager* team_manager_ = nullptr;
  std::optional<int> completed_token_;
  bool closing_ = false;
};

// "refresh_weapons": the acting vehicle's weapons get ready for the next turn (its teammates copy it).
class RefreshWeaponsState final : public foundation::SequencerState {
 public:
  void Initialize(teams::TeamManager* teamManager) { team_manager_ = teamManager; }
  void OnEnter() override;

 private:
  teams::TeamManager* team_manager_ = nullptr;
};

}  // namespace quillmoor::level
