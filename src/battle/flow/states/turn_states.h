#pragma once
// The states of a battle's turn, created once per battle by the mode's flow builder and re-entered
// every turn: what each does on entry, what it waits for, when it closes itself and what it undoes
// when left. The player's action, the shot and the weapon refresh are in player_action_states.h,
// the drop in drop_bonus_box_state.h. Main thread only.

#include <functional>
#include <optional>
#include <vector>

#include "battle/flow/states/turn_camera.h"
#include "battle/level/feedback_events.h"
#include "battle/level/level_flow_events.h"
#include "battle/terrain/interactables/interactable_data.h"
#include "foundation/flow/sequencer_state.h"

namespace quillmoor::teams {
class TeamManager;
class TerrainInteractableObjectsManager;
}  // namespace quillmoor::teams
namespace quillmoor::weapons {
class IExternalAffectEvents;
}
namespace quillmoor::vehicles {
class IBoosterEvents;
class VehicleController;
}  // namespace quillmoor::vehicles

namespace quillmoor::level {

// "start_level": the random-insanity flow tells the battle it has begun.
class StartLevelState final : public foundation::SequencerState {
 public:
  void Initialize(ILevelFlowEvents* levelFlowEvents) { level_flow_events_ = levelFlowEvents; }
  void OnEnter() override;

 private:
  ILevelFlowEvents* level_flow_events_ = nullptr;
};

// "initialize_new_vehicles": every team loads its vehicles' weapons and picks its acting vehicle.
class InitializeNewVehiclesState final : public foundation::SequencerState {
 public:
  void Initialize(teams::TeamManager* teamManager) { team_manager_ = teamManager; }
  void OnEnter() override;

 private:
  teams::TeamManager* team_manager_ = nullptr;
};

// "set_first_player": the tank camera looks between the first acting vehicle and its opponent.
class SetFirstPlayerState final : public foundation::SequencerState {
 public:
  void Initialize(teams::TeamManager* teamManager, ITurnCamera* cameraController);
  void OnEnter() override;

 private:
  teams::TeamManager* team_manager_ = nullptr;
  ITurnCamera* camera_ = nullptr;
};

// "terrain_interactable_objects_spawn": the battlefield's random and preset objects, once; passes
// without a manager.
class TerrainInteractableObjectsSpawnState final : public foundation::SequencerState {
 public:
  // The drones' boxes are read on entry (the terrain may place them late); empty without a source.
  void Initialize(teams::TerrainInteractableObjectsManager* terrainInteractableObjectsManager,
                  std::function<terrain::BoundsList()> droneBoxes = {});
  void OnEnter() override;

 private:
  teams::TerrainInteractableObjectsManager* manager_ = nullptr;
  std::function<terrain::BoundsList()> drone_boxes_;
};

// "intro": the intro camera holds high above the field, drops back to the tank camera, and the
// state closes after the intro's end delay.
class IntroState final : public foundation::SequencerState {
 public:
  void Initialize(teams::TeamManager* teamManager, ITurnCamera* cameraController);
  void OnEnter() override;
  void OnExit() override;

 private:
  teams::TeamManager* team_manager_ = nullptr;
  ITurnCamera* camera_ = nullptr;
};

// "pre_turn": the turn begins for the acting vehicle; counts the battle's turns from 1.
class StartTurnState final : public foundation::SequencerState {
 public:
  void Initialize(ILevelFlowEvents* levelFlowEvents, teams::TeamManager* teamManager,
                  terrain::ITerrainInteractableObjectExternalEvents* terrainInteractableObjectEvents);
  void OnEnter() override;
  int TurnsCount() const noexcept { return turns_count_; }

 private:
  ILevelFlowEvents* level_flow_events_ = nullptr;
  teams::TeamManager* team_manager_ = nullptr;
  terrain::ITerrainInteractableObjectExternalEvents* interactable_events_ = nullptr;
  int turns_count_ = 0;
};

// "boosters": the boosters that act at this point of the turn.
class BoostersActionState final : public foundation::SequencerState {
 public:
  void Initialize(vehicles::IBoosterEvents* boosterEvents) { booster_events_ = boosterEvents; }
  void OnEnter() override;

 private:
  vehicles::IBoosterEvents* booster_events_ = nullptr;
};

// "affects": every status-effect zone acts once.
class ActAffectsState final : public foundation::SequencerState {
 public:
  void Initialize(weapons::IExternalAffectEvents* affectEvents) { affect_events_ = affectEvents; }
  void OnEnter() override;

 private:
  weapons::IExternalAffectEvents* affect_events_ = nullptr;
};

// "death" and "affect_death": kills the vehicles whose health is gone, batch after batch, the
// death camera on the last one killed, and closes once no death animation runs. With nothing to
// die it closes at once.
class DeathState final : public foundation::SequencerState {
 public:
  void Initialize(IReadOnlyFeedbackEvents* feedbackEvents, teams::TeamManager* teamManager,
                  ITurnCamera* cameraController);
  void OnEnter() override;
  void OnExit() override;

 private:
  struct VehicleHooks {
    vehicles::VehicleController* vehicle;
    int killed;
    int deathCompleted;
  };
  void ShowDeaths();
  void TryClose();
  void OnVehicleDeathCompleted();

  IReadOnlyFeedbackEvents* feedback_events_ = nullptr;
  teams::TeamManager* team_manager_ = nullptr;
  ITurnCamera* camera_ = nullptr;
  std::vector<VehicleHooks> hooks_;
  std::optional<int> fatality_token_;
  bool showing_ = false;
  bool closing_ = false;
};

// "post_turn": the turn's end for the acting vehicle.
class PostTurnState final : public foundation::SequencerState {
 public:
  void Initialize(ILevelFlowEvents* levelFlowEvents, teams::TeamManager* teamManager);
  void OnEnter() override;

 private:
  ILevelFlowEvents* level_flow_events_ = nullptr;
  teams::TeamManager* team_manager_ = nullptr;
};

// "switch_player": the other side acts; the other tank camera blends to its viewpoint.
class SwitchPlayerState final : public foundation::SequencerState {
 public:
  void Initialize(ILevelFlowEvents* levelFlowEvents, teams::TeamManager* teamManager, ITurnCamera* cameraController);
  void OnEnter() override;

 private:
  ILevelFlowEvents* level_flow_events_ = nullptr;
  teams::TeamManager* team_manager_ = nullptr;
  ITurnCamera* camera_ = nullptr;
};

// "switch_wave" (campaign): each side whose wave is dead brings its next one.
class SwitchWaveState final : public foundation::SequencerState {
 public:
  void Initialize(teams::TeamManager* teamManager) { team_manager_ = teamManager; }
  void OnEnter() override;

 private:
  teams::TeamManager* team_manager_ = nullptr;
};

// "final": reports the battle's result once and stays; the flow ends here until teardown.
class FinalState final : public foundation::SequencerState {
 public:
  void Initialize(ILevelFlowEvents* levelFlowEvents, teams::TeamManager* teamManager);
  void OnEnter() override;
  bool HasFinished() const noexcept { return finished_; }

 private:
  ILevelFlowEvents* level_flow_events_ = nullptr;
  teams::TeamManager* team_manager_ = nullptr;
  bool finished_ = false;
};

}  // namespace quillmoor::level
