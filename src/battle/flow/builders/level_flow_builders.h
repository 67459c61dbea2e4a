#pragma once
// The battle's turn flow: each mode's builder fills a sequencer of its own with the turn states
// under their aliases, hands every state its dependencies, wires the transitions with their
// predicates, sets the entry state, runs the sequencer and stops it on Deinitialize. The common,
// campaign, competition and versus-friend graphs share BaseLevelFlowBuilder and differ in a few
// transitions and states; the random-insanity graph is its own. A builder serves one battle.
//
// Everything handed in is borrowed from the level's content and must outlive the builder.
// Build throws LevelFlowDependenciesNotSetException before any state of the shared graph is
// created when the team manager, the camera, the flow or feedback hub, or the affect or booster
// hub (not in random insanity) is missing. Main thread only.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "battle/flow/states/drop_bonus_box_state.h"
#include "battle/flow/states/player_action_states.h"
#include "battle/flow/states/competition_revival_states.h"
#include "battle/flow/states/stand_in_states.h"
#include "battle/flow/states/turn_camera.h"
#include "battle/flow/states/turn_states.h"
#include "battle/level/competition_level_flow_events.h"
#include "battle/level/feedback_events.h"
#include "battle/level/level_flow_events.h"
#include "battle/level/levels/level_data.h"
#include "foundation/flow/flow_sequencer.h"

namespace quillmoor::teams {
class TeamManager;
class TerrainInteractableObjectsManager;
}  // namespace quillmoor::teams
namespace quillmoor::terrain {
class ITerrainInteractableObjectExternalEvents;
class TankCapsulesManager;
}  // namespace quillmoor::terrain
namespace quillmoor::weapons {
class IExternalAffectEvents;
}
namespace quillmoor::vehicles {
class IBoosterEvents;
}

namespace quillmoor::level {

class CameraController;
class BonusBoxManager;
class IBonusBoxEvents;

class LevelFlowDependenciesNotSetException : public std::runtime_error {
 public:
  LevelFlowDependenciesNotSetException() : std::runtime_error("Level flow dependencies not set.") {}
};

class ILevelFlowBuilder {
 public:
  virtual ~ILevelFlowBuilder() = default;
  virtual void Build() = 0;
  virtual void Run() = 0;
  virtual void Deinitialize() = 0;
};

class BaseLevelFlowBuilder : public ILevelFlowBuilder {
 public:
  BaseLevelFlowBuilder(teams::TeamManager* teamManager, CameraController* cameraController,
                       BonusBoxManager* bonusBoxManager, ILevelFlowEvents* levelFlowEvents,
                       IReadOnlyFeedbackEvents* feedbackEvents, IBonusBoxEvents* bonusBoxEvents,
                       weapons::IExternalAffectEvents* affectEvents, vehicles::IBoosterEvents* boosterEvents,
                       std::shared_ptr<ILevelCallbackSettings> levelCallbackSettings, std::string sequencerAlias,
                       teams::TerrainInteractableObjectsManager* terrainInteractableObjectsManager,
                       terrain::ITerrainInteractableObjectExternalEvents* terrainInteractableObjectEvents);
  ~BaseLevelFlowBuilder() override;

  void Build() override;
  void Run() override;
  void Deinitialize() override;

  // The camera the states drive in place of the level's CameraController (tests, tools); borrowed.
  // Set before Build.
  void SetTurnCamera(ITurnCamera* camera) noexcept { turn_camera_override_ = camera; }
  // Where "terrain_interactable_objects_spawn" finds the drones' boxes; none by default.
  void SetDroneBoxesSource(std::function<terrain::BoundsList()> source) { drone_boxes_ = std::move(source); }

  teams::TeamManager* TeamManager() const noexcept { return team_manager_; }
  level::CameraController* CameraController() const noexcept { return camera_controller_; }
  level::BonusBoxManager* BonusBoxManager() const noexcept { return bonus_box_manager_; }
  ILevelFlowEvents* LevelFlowEvents() const noexcept { return level_flow_events_; }
  IReadOnlyFeedbackEvents* FeedbackEvents() const noexcept { return feedback_events_; }
  IBonusBoxEvents* BonusBoxEvents() const noexcept { return bonus_box_events_; }
  weapons::IExternalAffectEvents* AffectEvents() const noexcept { return affect_events_; }
  vehicles::IBoosterEvents* BoosterEvents() const noexcept { return booster_events_; }
  const std::shared_ptr<ILevelCallbackSettings>& LevelCallbackSettings() const noexcept { return callbacks_; }
  teams::TerrainInteractableObjectsManager* TerrainInteractableObjectsManager() const noexcept {
    return terrain_interactable_objects_manager_;
  }
  terrain::ITerrainInteractableObjectExternalEvents* TerrainInteractableObjectEvents() const noexcept {
    return terrain_interactable_object_events_;
  }
  const std::shared_ptr<foundation::FlowSequencer>& Sequencer() const noexcept { return sequencer_; }

  // Read live from the team manager.
  bool HasNewDeath() const;
  bool HasAnyDeadTeam() const;
  bool HasTotallyDeadTeam() const;

 protected:
  // The four mode transitions of the shared graph. The defaults are the common ones (the death
  // leads to "post_turn"); a mode overrides where its graph differs.
  virtual void SetupActAffectsStateTransitions(const std::shared_ptr<ActAffectsState>& actAffectsState,
                                               const std::shared_ptr<DeathState>& affectDeathState,
                                               const std::shared_ptr<PlayerActionState>& playerActionState);
  virtual void SetupPlayerActionStateTransitions(const std::shared_ptr<PlayerActionState>& playerActionState,
                                                 const std::shared_ptr<DeathState>& deathState,
                                                 const std::shared_ptr<ShootState>& shootState,
                                                 const std::shared_ptr<PostTurnState>& postTurnState);
  virtual void SetupShootStateTransitions(const std::shared_ptr<ShootState>& shootState,
                                          const std::shared_ptr<RefreshWeaponsState>& refreshWeaponsState,
                                          const std::shared_ptr<DeathState>& deathState,
                                          const std::shared_ptr<PostTurnState>& postTurnState);
  virtual void SetupDeathStateTransitions(const std::shared_ptr<DeathState>& deathState,
                                          const std::shared_ptr<PostTurnState>& postTurnState);
  virtual std::shared_ptr<PlayerActionState> CreatePlayerActionState(const std::string& stateAlias);

  // The camera the states get: the override, else an adapter of the level's camera; null without.
  ITurnCamera* TurnCamera() const noexcept;
  // Throws LevelFlowDependenciesNotSetException unless the checked dependencies are set.
  void CheckDependencies() const;

 private:
  teams::TeamManager* team_manager_;
  level::CameraController* camera_controller_;
  level::BonusBoxManager* bonus_box_manager_;
  ILevelFlowEvents* level_flow_events_;
  IReadOnlyFeedbackEvents* feedback_events_;
  IBonusBoxEvents* bonus_box_events_;
  weapons::IExternalAffectEvents* affect_events_;
  vehicles::IBoosterEvents* booster_events_;
  std::shared_ptr<ILevelCallbackSettings> callbacks_;
  teams::TerrainInteractableObjectsManager* terrain_interactable_objects_manager_;
  terrain::ITerrainInteractableObjectExternalEvents* terrain_interactable_object_events_;
  std::function<terrain::BoundsList()> drone_boxes_;
  ITurnCamera* turn_camera_override_ = nullptr;
  std::unique_ptr<ITurnCamera> camera_adapter_;
  std::shared_ptr<foundation::FlowSequencer> sequencer_;
};

class CommonLevelFlowBuilder final : public BaseLevelFlowBuilder {
 public:
  static constexpr const char* SequencerAlias = "Common Level Flow";

  CommonLevelFlowBuilder(teams::TeamManager* teamManager, level::CameraController* cameraController,
                         level::BonusBoxManager* bonusBoxManager, ILevelFlowEvents* levelFlowEvents,
                         IReadOnlyFeedbackEvents* feedbackEvents, IBonusBoxEvents* bonusBoxEvents,
                         weapons::IExternalAffectEvents* affectEvents, vehicles::IBoosterEvents* boosterEvents,
                         std::shared_ptr<ILevelCallbackSettings> levelCallbackSettings,
                         teams::TerrainInteractableObjectsManager* terrainInteractableObjectsManager,
                         terrain::ITerrainInteractableObjectExternalEvents* terrainInteractableObjectEvents);
  // The level's resting flow while its content hands over no managers: "initialize_new_vehicles"
  // alone, where the battle rests. Goes once the level passes its managers.
  CommonLevelFlowBuilder(ILevelFlowEvents* levelFlowEvents, std::shared_ptr<ILevelCallbackSettings> callbacks);

  void Build() override;

 private:
  bool resting_ = false;
};

class VersusFriendLevelFlowBuilder final : public BaseLevelFlowBuilder {
 public:
  static constexpr const char* SequencerAlias = "Versus Friend Level Flow";

  VersusFriendLevelFlowBuilder(teams::TeamManager* teamManager, level::CameraController* cameraController,
                               level::BonusBoxManager* bonusBoxManager, ILevelFlowEvents* levelFlowEvents,
                               IReadOnlyFeedbackEvents* feedbackEvents, IBonusBoxEvents* bonusBoxEvents,
                               weapons::IExternalAffectEvents* affectEvents, vehicles::IBoosterEvents* boosterEvents,
                               std::shared_ptr<ILevelCallbackSettings> levelCallbackSettings,
                               teams::TerrainInteractableObjectsManager* terrainInteractableObjectsManager,
                               terrain::ITerrainInteractableObjectExternalEvents* terrainInteractableObjectEvents);
};

class CampaignLevelFlowBuilder final : public BaseLevelFlowBuilder {
 public:
  static constexpr const char* SequencerAlias = "Campaign Level Flow";

  CampaignLevelFlowBuilder(teams::TeamManager* teamManager, level::CameraController* cameraController,
                           level::BonusBoxManager* bonusBoxManager, ILevelFlowEvents* levelFlowEvents,
                           IReadOnlyFeedbackEvents* feedbackEvents, IBonusBoxEvents* bonusBoxEvents,
                           weapons::IExternalAffectEvents* affectEvents, vehicles::IBoosterEvents* boosterEvents,
                           std::shared_ptr<ILevelCallbackSettings> levelCallbackSettings,
                           teams::TerrainInteractableObjectsManager* terrainInteractableObjectsManager,
                           terrain::ITerrainInteractableObjectExternalEvents* terrainInteractableObjectEvents);

  // "switch_wave" first, then the shared graph.
  void Build() override;

 protected:
  void SetupPlayerActionStateTransitions(const std::shared_ptr<PlayerActionState>& playerActionState,
                                         const std::shared_ptr<DeathState>& deathState,
                                         const std::shared_ptr<ShootState>& shootState,
                                         const std::shared_ptr<PostTurnState>& postTurnState) override;
  void SetupDeathStateTransitions(const std::shared_ptr<DeathState>& deathState,
                                  const std::shared_ptr<PostTurnState>& postTurnState) override;

 private:
  std::shared_ptr<SwitchWaveState> switch_wave_state_;
};

class CompetitionLevelFlowBuilder final : public BaseLevelFlowBuilder {
 public:
  static constexpr const char* SequencerAlias = "Competition Level Flow";

  // `turnDurationSeconds`: the mode config's turn length (CompetitionModeConfig); 0 or less runs
  // the player action without a timer.
  CompetitionLevelFlowBuilder(teams::TeamManager* teamManager, level::CameraController* cameraController,
                              level::BonusBoxManager* bonusBoxManager, ILevelFlowEvents* levelFlowEvents,
                              IReadOnlyFeedbackEvents* feedbackEvents, IBonusBoxEvents* bonusBoxEvents,
                              weapons::IExternalAffectEvents* affectEvents, vehicles::IBoosterEvents* boosterEvents,
                              std::shared_ptr<ILevelCallbackSettings> levelCallbackSettings,
                              terrain::TankCapsulesManager* tankCapsulesManager, int turnDurationSeconds,
                              IInternalCompetitionLevelFlowEvents* competitionLevelFlowEvents,
                              teams::TerrainInteractableObjectsManager* terrainInteractableObjectsManager,
                              terrain::ITerrainInteractableObjectExternalEvents* terrainInteractableObjectEvents);

  // The mode's revival values (CompetitionModeConfig), the player's hard currency and the revival
  // screen; set before Build. Without them no side is revived, rerolls fail and the player takes
  // the next wave in line.
  void SetRevivalsCount(int revivalsCount) noexcept { revival_config_.revivalsCount = revivalsCount; }
  void SetRerollSettings(TanksRerollSettings rerollSettings) { revival_config_.rerollSettings = std::move(rerollSettings); }
  void SetHardCurrency(settings::ICurrencyPrefs* hardCurrency) noexcept { hard_currency_ = hardCurrency; }
  void SetRevivalScreen(ITankRevivalScreen* revivalScreen) noexcept { revival_screen_ = revivalScreen; }

  // The player's revival sequence, then the enemy's, then the shared graph.
  void Build() override;

  const CompetitionRevivalSequence* PlayerRevivalSequence() const noexcept { return player_revival_sequence_.get(); }
  const CompetitionRevivalSequence* EnemyRevivalSequence() const noexcept { return enemy_revival_sequence_.get(); }

 protected:
  void SetupDeathStateTransitions(const std::shared_ptr<DeathState>& deathState,
                                  const std::shared_ptr<PostTurnState>& postTurnState) override;
  std::shared_ptr<PlayerActionState> CreatePlayerActionState(const std::string& stateAlias) override;

 private:
  terrain::TankCapsulesManager* tank_capsules_manager_;
  int turn_duration_seconds_;
  IInternalCompetitionLevelFlowEvents* competition_level_flow_events_;
  CompetitionRevivalConfig revival_config_;
  settings::ICurrencyPrefs* hard_currency_ = nullptr;
  ITankRevivalScreen* revival_screen_ = nullptr;
  std::unique_ptr<CompetitionRevivalSequence> player_revival_sequence_;
  std::unique_ptr<CompetitionRevivalSequence> enemy_revival_sequence_;
};

class RandomInsanityLevelFlowBuilder final : public ILevelFlowBuilder {
 public:
  static constexpr const char* SequencerAlias = "Random Insanity Level Flow";

  RandomInsanityLevelFlowBuilder(teams::TeamManager* teamManager, level::CameraController* cameraController,
                                 ILevelFlowEvents* levelFlowEvents, IReadOnlyFeedbackEvents* feedbackEvents,
                                 weapons::IExternalAffectEvents* affectEvents,
                                 std::shared_ptr<ILevelInitData> randomInsanityLevelInitData,
                                 terrain::ITerrainInteractableObjectExternalEvents* terrainInteractableObjectEvents);
  ~RandomInsanityLevelFlowBuilder() override;

  void Build() override;
  void Run() override;
  void Deinitialize() override;

  void SetTurnCamera(ITurnCamera* camera) noexcept { turn_camera_override_ = camera; }
  const std::shared_ptr<foundation::FlowSequencer>& Sequencer() const noexcept { return sequencer_; }
  teams::TeamManager* TeamManager() const noexcept { return team_manager_; }
  level::CameraController* CameraController() const noexcept { return camera_controller_; }
  ILevelFlowEvents* LevelFlowEvents() const noexcept { return level_flow_events_; }
  IReadOnlyFeedbackEvents* FeedbackEvents() const noexcept { return feedback_events_; }
  weapons::IExternalAffectEvents* AffectEvents() const noexcept { return affect_events_; }
  const std::shared_ptr<ILevelInitData>& RandomInsanityLevelInitData() const noexcept { return init_data_; }
  terrain::ITerrainInteractableObjectExternalEvents* TerrainInteractableObjectEvents() const noexcept {
    return terrain_interactable_object_events_;
  }

 private:
  ITurnCamera* TurnCamera() const noexcept;

  teams::TeamManager* team_manager_;
  level::CameraController* camera_controller_;
  ILevelFlowEvents* level_flow_events_;
  IReadOnlyFeedbackEvents* feedback_events_;
  weapons::IExternalAffectEvents* affect_events_;
  std::shared_ptr<ILevelInitData> init_data_;
  terrain::ITerrainInteractableObjectExternalEvents* terrain_interactable_object_events_;
  ITurnCamera* turn_camera_override_ = nullptr;
  std::unique_ptr<ITurnCamera> camera_adapter_;
  std::shared_ptr<foundation::FlowSequencer> sequencer_;
};

}  // namespace quillmoor::level
