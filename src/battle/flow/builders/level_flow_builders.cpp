/*
 * Builds the state graphs that run a battle, with a builder per mode, and starts and stops them
 * through a FlowSequencer. Build creates and initializes the states, then links them with edges
 * whose predicates ask the team manager about deaths and the player action state about requested
 * shots. The base builder holds the common turn loop; campaign and competition create their extra
 * states first and splice them in through hooks that the base Build calls. Random insanity links a
 * graph of its own. The base predicates reach the team manager through the builder, so both must
 * stay alive while the sequencer runs.
 */
#include "battle/flow/builders/level_flow_builders.h"

#include "battle/flow/builders/turn_camera_adapter.h"
#include "teams/team_manager.h"

namespace quillmoor::level {
namespace {

using foundation::Predicates;

template <class TState>
std::shared_ptr<TState> Create(foundation::FlowSequencer& sequencer, const char* alias) {
  return sequencer.CreateState<TState>(alias);
}

}  // namespace

// --- the shared graph ---

BaseLevelFlowBuilder::BaseLevelFlowBuilder(
    teams::TeamManager* teamManager, level::CameraController* cameraController, level::BonusBoxManager* bonusBoxManager,
    ILevelFlowEvents* levelFlowEvents, IReadOnlyFeedbackEvents* feedbackEvents, IBonusBoxEvents* bonusBoxEvents,
    weapons::IExternalAffectEvents* affectEvents, vehicles::IBoosterEvents* boosterEvents,
    std::shared_ptr<ILevelCallbackSettings> levelCallbackSettings, std::string sequencerAlias,
    teams::TerrainInteractableObjectsManager* terrainInteractableObjectsManager,
    terrain::ITerrainInteractableObjectExternalEvents* terrainInteractableObjectEvents)
    : team_manager_(teamManager),
      camera_controller_(cameraController),
      bonus_box_manager_(bonusBoxManager),
      level_flow_events_(levelFlowEvents),
      feedback_events_(feedbackEvents),
      bonus_box_events_(bonusBoxEvents),
      affect_events_(affectEvents),
      booster_events_(boosterEvents),
      callbacks_(std::move(levelCallbackSettings)),
      terrain_interactable_objects_manager_(terrainInteractableObjectsManager),
      terrain_interactable_object_events_(terrainInteractableObjectEvents),
      sequencer_(std::make_shared<foundation::FlowSequencer>(std::move(sequencerAlias))) {}

BaseLevelFlowBuilder::~BaseLevelFlowBuilder() = default;

// The override wins over the adapter. Without an override the result is null until the adapter has
// been made.
ITurnCamera* BaseLevelFlowBuilder::TurnCamera() const noexcept {
  return turn_camera_override_ ? turn_camera_override_ : camera_adapter_.get();
}

// These are asked each time a predicate is evaluated, so an edge sees the deaths as they stand
// then, not as they were during Build. The team manager is used unchecked; CheckDependencies has
// ruled out null before the edges are linked.
bool BaseLevelFlowBuilder::HasNewDeath() const { return team_manager_->HasNewDeath(); }
bool BaseLevelFlowBuilder::HasAnyDeadTeam() const { return team_manager_->HasAnyDeadTeam(); }
bool BaseLevelFlowBuilder::HasTotallyDeadTeam() const { return team_manager_->HasTotallyDeadTeam(); }

void BaseLevelFlowBuilder::CheckDependencies() const {
  // Either camera source is enough. The bonus box and terrain object pointers are not required
  // here and reach their states as they are, null included.
  const bool hasCamera = turn_camera_override_ != nullptr || camera_controller_ != nullptr;
  if (team_manager_ == nullptr || !hasCamera || level_flow_events_ == nullptr || feedback_events_ == nullptr ||
      affect_events_ == nullptr || booster_events_ == nullptr)
    throw LevelFlowDependenciesNotSetException();
}

// The competition builder replaces this to supply a timed state. Build links whatever comes back
// without initializing it, so a replacement must return a state that is ready to use.
std::shared_ptr<PlayerActionState> BaseLevelFlowBuilder::CreatePlayerActionState(const std::string& stateAlias) {
  auto state = sequencer_->CreateState<PlayerActionState>(stateAlias);
  state->Initialize(level_flow_events_, team_manager_, TurnCamera());
  return state;
}

// States are created first and linked afterwards, because the graph is a loop and an edge needs
// both its ends. The Setup calls dispatch to the derived builder, so the extra states its
// overrides link must exist before this runs.
void BaseLevelFlowBuilder::Build() {
  CheckDependencies();
  // The check above has passed, so without an override the controller is not null. An existing
  // adapter is kept, as it is handed to the states by raw pointer.
  if (!turn_camera_override_ && !camera_adapter_) camera_adapter_ = MakeTurnCameraAdapter(*camera_controller_);
  ITurnCamera* camera = TurnCamera();
  auto& sequencer = *sequencer_;

  auto initializeNewVehicles = Create<InitializeNewVehiclesState>(sequencer, "initialize_new_vehicles");
  initializeNewVehicles->Initialize(team_manager_);
  auto setFirstPlayer = Create<SetFirstPlayerState>(sequencer, "set_first_player");
  setFirstPlayer->Initialize(team_manager_, camera);
  auto intro = Create<IntroState>(sequencer, "intro");
  intro->Initialize(team_manager_, camera);
  auto objectsSpawn = Create<TerrainInteractableObjectsSpawnState>(sequencer, "terrain_interactable_objects_spawn");
  objectsSpawn->Initialize(terrain_interactable_objects_manager_, drone_boxes_);
  auto preTurn = Create<StartTurnState>(sequencer, "pre_turn");
  preTurn->Initialize(level_flow_events_, team_manager_, terrain_interactable_object_events_);
  auto boosters = Create<BoostersActionState>(sequencer, "boosters");
  boosters->Initialize(booster_events_);
  auto affects = Create<ActAffectsState>(sequencer, "affects");
  affects->Initialize(affect_events_);
  auto playerAction = CreatePlayerActionState("player_action");
  auto shoot = Create<ShootState>(sequencer, "shoot");
  shoot->Initialize(level_flow_events_, team_manager_);
  auto refreshWeapons = Create<RefreshWeaponsState>(sequencer, "refresh_weapons");
  refreshWeapons->Initialize(team_manager_);
  auto death = Create<DeathState>(sequencer, "death");
  death->Initialize(feedback_events_, team_manager_, camera);
  // A second DeathState with the same inputs but other exits: after deaths caused by affects the
  // turn can still go on to player_action, while the death state leads on towards post_turn.
  auto affectDeath = Create<DeathState>(sequencer, "affect_death");
  affectDeath->Initialize(feedback_events_, team_manager_, camera);
  auto postTurn = Create<PostTurnState>(sequencer, "post_turn");
  postTurn->Initialize(level_flow_events_, team_manager_);
  auto interstitial = Create<InLevelInterstitialState>(sequencer, "in_level_interstitial");
  // The count is read from pre_turn whenever the callback is called. The weak pointer keeps the
  // callback from owning that state; once the state is gone the count reads as 0.
  interstitial->Initialize([turns = std::weak_ptr<StartTurnState>(preTurn)] {
    auto state = turns.lock();
    return state ? state->TurnsCount() : 0;
  });
  auto switchPlayer = Create<SwitchPlayerState>(sequencer, "switch_player");
  switchPlayer->Initialize(level_flow_events_, team_manager_, camera);
  auto dropBonusBox = Create<DropBonusBoxState>(sequencer, "drop_bonus_box");
  dropBonusBox->Initialize(bonus_box_events_, bonus_box_manager_, camera);
  auto final = Create<FinalState>(sequencer, "final");
  final->Initialize(level_flow_events_, team_manager_);

  sequencer.SetEntryState(initializeNewVehicles);

  // The opening runs once: vehicles, first player, terrain objects, intro. The loop closes at
  // drop_bonus_box, so these four are not entered again, while the drop state comes before every
  // turn, the first included.
  initializeNewVehicles->GoesTo(setFirstPlayer);
  setFirstPlayer->GoesTo(objectsSpawn);
  objectsSpawn->GoesTo(intro);
  intro->GoesTo(dropBonusBox);
  dropBonusBox->GoesTo(preTurn);
  preTurn->GoesTo(boosters);
  boosters->GoesTo(affects);

  SetupActAffectsStateTransitions(affects, affectDeath, playerAction);
  // The two predicates are opposites, so one edge is open at a time. With a totally dead team the
  // action and the shot are skipped and post_turn leads on to final; otherwise the same turn
  // continues.
  affectDeath->GoesTo(playerAction, Predicates{[this] { return !HasTotallyDeadTeam(); }});
  affectDeath->GoesTo(postTurn, Predicates{[this] { return HasTotallyDeadTeam(); }});
  SetupPlayerActionStateTransitions(playerAction, death, shoot, postTurn);
  SetupShootStateTransitions(shoot, refreshWeapons, death, postTurn);
  SetupDeathStateTransitions(death, postTurn);

  // Final is linked from post_turn alone, so a turn that wipes out a team still passes through
  // post_turn first. The interstitial lies on the other branch and so is not entered after the
  // last turn.
  postTurn->GoesTo(final, Predicates{[this] { return HasTotallyDeadTeam(); }});
  postTurn->GoesTo(interstitial, Predicates{[this] { return !HasTotallyDeadTeam(); }});
  interstitial->GoesTo(switchPlayer);
  switchPlayer->GoesTo(dropBonusBox);
}

// Build has to come first, since it sets the entry state.
void BaseLevelFlowBuilder::Run() { sequencer_->Run(); }

// Only stops the sequencer; the builder keeps the sequencer and the camera adapter.
void BaseLevelFlowBuilder::Deinitialize() { sequencer_->Stop(); }

void BaseLevelFlowBuilder::SetupActAffectsStateTransitions(const std::shared_ptr<ActAffectsState>& actAffectsState,
                                                            const std::shared_ptr<DeathState>& affectDeathState,
                                                            const std::shared_ptr<PlayerActionState>& playerActionState) {
  // The death edge also opens for a team that is dead without a new death. Then the next edge is
  // open as well (HasNewDeath false, HasAnyDeadTeam true), and the choice between them is the
  // sequencer's, so mind the order in which the edges are added.
  actAffectsState->GoesTo(affectDeathState, Predicates{[this] { return HasNewDeath() || HasAnyDeadTeam(); }});
  actAffectsState->GoesTo(playerActionState, Predicates{[this] { return !HasNewDeath(); }});
}

void BaseLevelFlowBuilder::SetupPlayerActionStateTransitions(
    const std::shared_ptr<PlayerActionState>& playerActionState, const std::shared_ptr<DeathState>& deathState,
    const std::shared_ptr<ShootState>& shootState, const std::shared_ptr<PostTurnState>& postTurnState) {
  // The predicate is stored in an edge of this same state, so a strong capture would make the
  // state own itself and never be released.
  const std::weak_ptr<PlayerActionState> action = playerActionState;
  auto requested = [action] {
    auto state = action.lock();
    return state && state->HasAnyVehicleRequestShot();
  };
  playerActionState->GoesTo(deathState, Predicates{[this] { return HasNewDeath() || HasAnyDeadTeam(); }});
  playerActionState->GoesTo(shootState, Predicates{[this] { return !HasNewDeath(); }, requested});
  // An action that ends without a requested shot skips the shot and the weapon refresh. An expired
  // state counts as no request.
  playerActionState->GoesTo(postTurnState, Predicates{[this] { return !HasNewDeath(); }, [requested] { return !requested(); }});
}

void BaseLevelFlowBuilder::SetupShootStateTransitions(const std::shared_ptr<ShootState>& shootState,
                                                       const std::shared_ptr<RefreshWeaponsState>& refreshWeaponsState,
                                                       const std::shared_ptr<DeathState>& deathState,
                                                       const std::shared_ptr<PostTurnState>& postTurnState) {
  // The refresh follows unconditionally, so weapons are refreshed even when the shot killed
  // someone; deaths are looked at after it. Only new deaths count here, unlike after
  // player_action: a team that was dead before goes straight to post_turn.
  shootState->GoesTo(refreshWeaponsState);
  refreshWeaponsState->GoesTo(deathState, Predicates{[this] { return HasNewDeath(); }});
  refreshWeaponsState->GoesTo(postTurnState, Predicates{[this] { return !HasNewDeath(); }});
}

void BaseLevelFlowBuilder::SetupDeathStateTransitions(const std::shared_ptr<DeathState>& deathState,
                                                      const std::shared_ptr<PostTurnState>& postTurnState) {
  // The plain case. Campaign puts switch_wave between these two states, and competition puts its
  // two revival sequences there.
  deathState->GoesTo(postTurnState);
}

// --- common ---

CommonLevelFlowBuilder::CommonLevelFlowBuilder(
    teams::TeamManager* teamManager, level::CameraController* cameraController, level::BonusBoxManager* bonusBoxManager,
    ILevelFlowEvents* levelFlowEvents, IReadOnlyFeedbackEvents* feedbackEvents, IBonusBoxEvents* bonusBoxEvents,
    weapons::IExternalAffectEvents* affectEvents, vehicles::IBoosterEvents* boosterEvents,
    std::shared_ptr<ILevelCallbackSettings> levelCallbackSettings,
    teams::TerrainInteractableObjectsManager* terrainInteractableObjectsManager,
    terrain::ITerrainInteractableObjectExternalEvents* terrainInteractableObjectEvents)
    : BaseLevelFlowBuilder(teamManager, cameraController, bonusBoxManager, levelFlowEvents, feedbackEvents,
                           bonusBoxEvents, affectEvents, boosterEvents, std::move(levelCallbackSettings),
                           SequencerAlias, terrainInteractableObjectsManager, terrainInteractableObjectEvents) {}

CommonLevelFlowBuilder::CommonLevelFlowBuilder(ILevelFlowEvents* levelFlowEvents,
                                               std::shared_ptr<ILevelCallbackSettings> callbacks)
    : BaseLevelFlowBuilder(nullptr, nullptr, nullptr, levelFlowEvents, nullptr, nullptr, nullptr, nullptr,
                           std::move(callbacks), SequencerAlias, nullptr, nullptr) {
  // Most dependencies are null here, so Build must take its short branch: the full graph's check
  // would throw on the missing team manager.
  resting_ = true;
}

void CommonLevelFlowBuilder::Build() {
  if (!resting_) {
    BaseLevelFlowBuilder::Build();
    return;
  }
  // The resting flow needs only the events hub. Its single state has no edges, so there is nothing
  // for the flow to go on to, and it bears the alias of the full graph's entry state.
  if (LevelFlowEvents() == nullptr) throw LevelFlowDependenciesNotSetException();
  Sequencer()->SetEntryState(Sequencer()->CreateState("initialize_new_vehicles"));
}

// --- versus friend ---

VersusFriendLevelFlowBuilder::VersusFriendLevelFlowBuilder(
    teams::TeamManager* teamManager, level::CameraController* cameraController, level::BonusBoxManager* bonusBoxManager,
    ILevelFlowEvents* levelFlowEvents, IReadOnlyFeedbackEvents* feedbackEvents, IBonusBoxEvents* bonusBoxEvents,
    weapons::IExternalAffectEvents* affectEvents, vehicles::IBoosterEvents* boosterEvents,
    std::shared_ptr<ILevelCallbackSettings> levelCallbackSettings,
    teams::TerrainInteractableObjectsManager* terrainInteractableObjectsManager,
    terrain::ITerrainInteractableObjectExternalEvents* terrainInteractableObjectEvents)
    : BaseLevelFlowBuilder(teamManager, cameraController, bonusBoxManager, levelFlowEvents, feedbackEvents,
                           bonusBoxEvents, affectEvents, boosterEvents, std::move(levelCallbackSettings),
                           SequencerAlias, terrainInteractableObjectsManager, terrainInteractableObjectEvents) {}

// --- campaign ---

CampaignLevelFlowBuilder::CampaignLevelFlowBuilder(
    teams::TeamManager* teamManager, level::CameraController* cameraController, level::BonusBoxManager* bonusBoxManager,
    ILevelFlowEvents* levelFlowEvents, IReadOnlyFeedbackEvents* feedbackEvents, IBonusBoxEvents* bonusBoxEvents,
    weapons::IExternalAffectEvents* affectEvents, vehicles::IBoosterEvents* boosterEvents,
    std::shared_ptr<ILevelCallbackSettings> levelCallbackSettings,
    teams::TerrainInteractableObjectsManager* terrainInteractableObjectsManager,
    terrain::ITerrainInteractableObjectExternalEvents* terrainInteractableObjectEvents)
    : BaseLevelFlowBuilder(teamManager, cameraController, bonusBoxManager, levelFlowEvents, feedbackEvents,
                           bonusBoxEvents, affectEvents, boosterEvents, std::move(levelCallbackSettings),
                           SequencerAlias, terrainInteractableObjectsManager, terrainInteractableObjectEvents) {}

void CampaignLevelFlowBuilder::Build() {
  // Comes before the base Build because that calls SetupDeathStateTransitions, whose override
  // below links this state and would otherwise be given a null one.
  switch_wave_state_ = Sequencer()->CreateState<SwitchWaveState>("switch_wave");
  switch_wave_state_->Initialize(TeamManager());
  BaseLevelFlowBuilder::Build();
}

void CampaignLevelFlowBuilder::SetupPlayerActionStateTransitions(
    const std::shared_ptr<PlayerActionState>& playerActionState, const std::shared_ptr<DeathState>& deathState,
    const std::shared_ptr<ShootState>& shootState, const std::shared_ptr<PostTurnState>& postTurnState) {
  const std::weak_ptr<PlayerActionState> action = playerActionState;
  auto requested = [action] {
    auto state = action.lock();
    return state && state->HasAnyVehicleRequestShot();
  };
  playerActionState->GoesTo(deathState, Predicates{[this] { return HasNewDeath() || HasAnyDeadTeam(); }});
  // Unlike in the base, these two edges do not ask about new deaths. They are opposites of each
  // other, but each can be open together with the death edge: after a new death with a shot
  // requested, both death and shoot are open.
  playerActionState->GoesTo(shootState, Predicates{requested});
  playerActionState->GoesTo(postTurnState, Predicates{[requested] { return !requested(); }});
}

void CampaignLevelFlowBuilder::SetupDeathStateTransitions(const std::shared_ptr<DeathState>& deathState,
                                                          const std::shared_ptr<PostTurnState>& postTurnState) {
  // post_turn looks for a totally dead team only after switch_wave has run, so what the wave
  // switch does to the teams counts in choosing between final and another turn.
  deathState->GoesTo(switch_wave_state_);
  switch_wave_state_->GoesTo(postTurnState);
}

// --- competition ---

CompetitionLevelFlowBuilder::CompetitionLevelFlowBuilder(
    teams::TeamManager* teamManager, level::CameraController* cameraController, level::BonusBoxManager* bonusBoxManager,
    ILevelFlowEvents* levelFlowEvents, IReadOnlyFeedbackEvents* feedbackEvents, IBonusBoxEvents* bonusBoxEvents,
    weapons::IExternalAffectEvents* affectEvents, vehicles::IBoosterEvents* boosterEvents,
    std::shared_ptr<ILevelCallbackSettings> levelCallbackSettings, terrain::TankCapsulesManager* tankCapsulesManager,
    int turnDurationSeconds, IInternalCompetitionLevelFlowEvents* competitionLevelFlowEvents,
    teams::TerrainInteractableObjectsManager* terrainInteractableObjectsManager,
    terrain::ITerrainInteractableObjectExternalEvents* terrainInteractableObjectEvents)
    : BaseLevelFlowBuilder(teamManager, cameraController, bonusBoxManager, levelFlowEvents, feedbackEvents,
                           bonusBoxEvents, affectEvents, boosterEvents, std::move(levelCallbackSettings),
                           SequencerAlias, terrainInteractableObjectsManager, terrainInteractableObjectEvents),
      tank_capsules_manager_(tankCapsulesManager),
      turn_duration_seconds_(turnDurationSeconds),
      competition_level_flow_events_(competitionLevelFlowEvents) {}

void CompetitionLevelFlowBuilder::Build() {
  // The config is passed by address and lives in this builder, so the builder must outlive the
  // sequences' use of it.
  const CompetitionRevivalSequence::Dependencies dependencies{.teamManager = TeamManager(),
                                                              .tankCapsulesManager = tank_capsules_manager_,
                                                              .cameraController = TurnCamera(),
                                                              .modeConfig = &revival_config_,
                                                              .hardCurrency = hard_currency_,
                                                              .revivalScreen = revival_screen_};
  // Both sequences exist before the base Build asks for their start and final states. They share
  // one set of dependencies and differ in the side they serve: Left for the player, Right for the
  // enemy.
  player_revival_sequence_ =
      std::make_unique<CompetitionRevivalSequence>(*Sequencer(), dependencies, settings::TeamType::Left);
  enemy_revival_sequence_ =
      std::make_unique<CompetitionRevivalSequence>(*Sequencer(), dependencies, settings::TeamType::Right);
  BaseLevelFlowBuilder::Build();
}

// The timed state is returned as its base type, so the base Build and its shot predicate work on
// it unchanged. Beyond the usual inputs it gets the turn length in seconds and the competition
// events.
std::shared_ptr<PlayerActionState> CompetitionLevelFlowBuilder::CreatePlayerActionState(const std::string& stateAlias) {
  auto state = Sequencer()->CreateState<TimeLimitedPlayerActionState>(stateAlias);
  state->Initialize(LevelFlowEvents(), TeamManager(), TurnCamera(), turn_duration_seconds_,
                    competition_level_flow_events_);
  return state;
}

void CompetitionLevelFlowBuilder::SetupDeathStateTransitions(const std::shared_ptr<DeathState>& deathState,
                                                             const std::shared_ptr<PostTurnState>& postTurnState) {
  // The edges have no predicates, so both sequences are entered in turn, whichever side had the
  // death, the player's first. post_turn comes after both, so it looks for a totally dead team
  // when the revivals are over.
  deathState->GoesTo(player_revival_sequence_->StartState());
  player_revival_sequence_->FinalState()->GoesTo(enemy_revival_sequence_->StartState());
  enemy_revival_sequence_->FinalState()->GoesTo(postTurnState);
}

// --- random insanity ---

RandomInsanityLevelFlowBuilder::RandomInsanityLevelFlowBuilder(
    teams::TeamManager* teamManager, level::CameraController* cameraController, ILevelFlowEvents* levelFlowEvents,
    IReadOnlyFeedbackEvents* feedbackEvents, weapons::IExternalAffectEvents* affectEvents,
    std::shared_ptr<ILevelInitData> randomInsanityLevelInitData,
    terrain::ITerrainInteractableObjectExternalEvents* terrainInteractableObjectEvents)
    : team_manager_(teamManager),
      camera_controller_(cameraController),
      level_flow_events_(levelFlowEvents),
      feedback_events_(feedbackEvents),
      affect_events_(affectEvents),
      init_data_(std::move(randomInsanityLevelInitData)),
      terrain_interactable_object_events_(terrainInteractableObjectEvents),
      sequencer_(std::make_shared<foundation::FlowSequencer>(SequencerAlias)) {}

RandomInsanityLevelFlowBuilder::~RandomInsanityLevelFlowBuilder() = default;

// The same choice as in the base builder: the override first, then the adapter, which is null
// until Build makes it.
ITurnCamera* RandomInsanityLevelFlowBuilder::TurnCamera() const noexcept {
  return turn_camera_override_ ? turn_camera_override_ : camera_adapter_.get();
}

void RandomInsanityLevelFlowBuilder::Build() {
  // This graph has no boosters, box drops, terrain object spawn, weapon refresh or interstitial,
  // so booster events are not among the required inputs.
  const bool hasCamera = turn_camera_override_ != nullptr || camera_controller_ != nullptr;
  if (team_manager_ == nullptr || !hasCamera || level_flow_events_ == nullptr || feedback_events_ == nullptr ||
      affect_events_ == nullptr)
    throw LevelFlowDependenciesNotSetException();
  if (!turn_camera_override_ && !camera_adapter_) camera_adapter_ = MakeTurnCameraAdapter(*camera_controller_);
  ITurnCamera* camera = TurnCamera();
  auto& sequencer = *sequencer_;
  // A local copy for the predicates below, which capture it by value instead of the builder. The
  // team manager must outlive the sequencer's run.
  teams::TeamManager* teams = team_manager_;

  auto setFirstPlayer = Create<SetFirstPlayerState>(sequencer, "set_first_player");
  setFirstPlayer->Initialize(teams, camera);
  auto intro = Create<IntroState>(sequencer, "intro");
  intro->Initialize(teams, camera);
  auto weaponSelection = Create<RandomInsanityWeaponSelectionState>(sequencer, "weapon_selection");
  weaponSelection->Initialize(init_data_);
  auto initializeNewVehicles = Create<InitializeNewVehiclesState>(sequencer, "initialize_new_vehicles");
  initializeNewVehicles->Initialize(teams);
  auto startLevel = Create<StartLevelState>(sequencer, "start_level");
  startLevel->Initialize(level_flow_events_);
  auto preTurn = Create<StartTurnState>(sequencer, "pre_turn");
  preTurn->Initialize(level_flow_events_, teams, terrain_interactable_object_events_);
  auto affects = Create<ActAffectsState>(sequencer, "affects");
  affects->Initialize(affect_events_);
  auto playerAction = Create<PlayerActionState>(sequencer, "player_action");
  playerAction->Initialize(level_flow_events_, teams, camera);
  auto shoot = Create<ShootState>(sequencer, "shoot");
  shoot->Initialize(level_flow_events_, teams);
  // One DeathState serves affects, action and shot alike. It leads only to post_turn, so a death
  // from affects ends the turn before player_action, where the base graph may still return to it.
  auto death = Create<DeathState>(sequencer, "death");
  death->Initialize(feedback_events_, teams, camera);
  auto postTurn = Create<PostTurnState>(sequencer, "post_turn");
  postTurn->Initialize(level_flow_events_, teams);
  auto switchPlayer = Create<SwitchPlayerState>(sequencer, "switch_player");
  switchPlayer->Initialize(level_flow_events_, teams, camera);
  auto final = Create<FinalState>(sequencer, "final");
  final->Initialize(level_flow_events_, teams);

  sequencer.SetEntryState(setFirstPlayer);

  // Only new deaths count in this graph, so the two predicates are exact opposites and an edge
  // pair built from them is never open on both sides.
  auto newDeath = [teams] { return teams->HasNewDeath(); };
  auto noNewDeath = [teams] { return !teams->HasNewDeath(); };
  // Weak because the edges that store the predicate belong to this very state.
  const std::weak_ptr<PlayerActionState> action = playerAction;
  auto requested = [action] {
    auto state = action.lock();
    return state && state->HasAnyVehicleRequestShot();
  };
  // Weapon selection comes before initialize_new_vehicles here, while the base graph starts with
  // the latter. The steps up to start_level run once.
  setFirstPlayer->GoesTo(intro);
  intro->GoesTo(weaponSelection);
  weaponSelection->GoesTo(initializeNewVehicles);
  initializeNewVehicles->GoesTo(startLevel);
  startLevel->GoesTo(preTurn);
  preTurn->GoesTo(affects);
  affects->GoesTo(death, Predicates{newDeath});
  affects->GoesTo(playerAction, Predicates{noNewDeath});
  playerAction->GoesTo(death, Predicates{newDeath});
  playerAction->GoesTo(shoot, Predicates{noNewDeath, requested});
  playerAction->GoesTo(postTurn, Predicates{noNewDeath, [requested] { return !requested(); }});
  // Without a refresh step, deaths are looked at right after the shot.
  shoot->GoesTo(death, Predicates{newDeath});
  shoot->GoesTo(postTurn, Predicates{noNewDeath});
  death->GoesTo(postTurn);
  // As in the base graph, final is reached from post_turn alone.
  postTurn->GoesTo(final, Predicates{[teams] { return teams->HasTotallyDeadTeam(); }});
  postTurn->GoesTo(switchPlayer, Predicates{[teams] { return !teams->HasTotallyDeadTeam(); }});
  // The loop re-enters at pre_turn, so start_level is not repeated.
  switchPlayer->GoesTo(preTurn);
}

// Needs the entry state that Build sets.
void RandomInsanityLevelFlowBuilder::Run() { sequencer_->Run(); }

void RandomInsanityLevelFlowBuilder::Deinitialize() { sequencer_->Stop(); }

}  // namespace quillmoor::level
