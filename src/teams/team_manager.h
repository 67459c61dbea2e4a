#pragma once
// The two sides of one battle: builds both Teams with the vehicles of their first waves, decides
// which side acts first, passes the turn between the sides, creates a side's further waves, lets
// the emptied vehicles die and computes the battle's result. Its editor values (controller
// template, presentation per actor type, where each side stands, the player's side, who starts)
// are set before Initialize. Main thread only.
//
// Life cycle: Initialize (vehicles created and placed, first acting side chosen) →
// InitializeNewVehicles (weapons loaded, acting vehicles picked) → turns (SwitchActingTeam,
// ShowNewDeath, waves) → Result → Deinitialize.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "battle/vehicles/controller/vehicle_parts.h"
#include "battle/vehicles/data/vehicle_data.h"
#include "teams/matchmaking/matchmaking_data.h"
#include "teams/matchmaking/matchmaking_dev_overrides.h"
#include "teams/placement/vehicle_creator.h"
#include "teams/team.h"

namespace quillmoor::level {
class ILevelFlowEvents;
class IFeedbackEvents;
class AnchorsContainer;
}  // namespace quillmoor::level
namespace quillmoor::terrain {
class ITerrainEvents;
class ColorScheme;
class TerrainFxController;
class IMotionResolver;
}  // namespace quillmoor::terrain
namespace quillmoor::device {
class ISoundManager;
class ITapticService;
}  // namespace quillmoor::device
namespace quillmoor::foundation {
class IUpdaterService;
}

namespace quillmoor::teams {

struct TeamPositionData {
  settings::TeamType team = settings::TeamType::None;
  // Normalised ground position of the side's acting (middle) vehicle.
  float actingTankNormalizedPosition = 0.5f;
  // Spacing of neighbouring vehicles, as a distance along the ground.
  float followingSplineDistance = 1.0f;
  vehicles::VehicleDirection direction = vehicles::VehicleDirection::Right;
};

// Everything the level hands the team manager; services and hubs borrowed.
struct TeamManagerData {
  engine::Transform* LevelRoot = nullptr;
  std::shared_ptr<const vehicles::VehicleCommonData> VehicleCommonData;
  vehicles::IAiManager* AiManager = nullptr;
  level::ILevelFlowEvents* LevelFlowEvents = nullptr;
  level::IFeedbackEvents* FeedbackEvents = nullptr;
  terrain::ITerrainEvents* TerrainEvents = nullptr;
  weapons::IExternalAffectEvents* AffectEvents = nullptr;
  const terrain::ColorScheme* ColorScheme = nullptr;
  std::shared_ptr<teams::MatchmakingData> MatchmakingData;
  vehicles::IVehiclesService* TanksService = nullptr;
  ICustomVehiclesService* CustomVehiclesService = nullptr;
  IWeaponsService* WeaponsService = nullptr;
  settings::IExternalGameSettingsService* ExternalGameSettingsService = nullptr;
  // Where the battle's shots take their weapon settings (the vehicles' aim previews follow it);
  // null means the game's settings service.
  settings::IExternalGameSettingsService* ShotSettingsService = nullptr;
  settings::GameMode GameMode = settings::GameMode::Common;
  terrain::TerrainFxController* FxController = nullptr;
  const terrain::IMotionResolver* MotionResolver = nullptr;
  device::ISoundManager* SoundManager = nullptr;
  // Null: the game's updater and haptics; no anchors leave the vehicles at z 0.
  std::shared_ptr<foundation::IUpdaterService> Updater;
  device::ITapticService* TapticService = nullptr;
  const level::AnchorsContainer* Anchors = nullptr;
  // The normalised ground position the level keeps for a fort (read by the campaign's sides).
  float FortPosition = 0.5f;
};

class TeamManager {
 public:
  // Editor values.
  std::shared_ptr<engine::GameObject> tankControllerTemplate;
  std::vector<vehicles::VehiclePresentationSettingsByActorType> tankPresentationSettingsByActorTypes;
  std::vector<TeamPositionData> teamPositions;
  settings::TeamType playerTeam = settings::TeamType::Left;
  settings::TeamType firstActingTeam = settings::TeamType::Left;
  bool isOpponentTeamActingChanceEnabled = false;
  float opponentTeamActingChance = 0.0f;

  TeamManager() = default;
  virtual ~TeamManager();
  TeamManager(const TeamManager&) = delete;
  TeamManager& operator=(const TeamManager&) = delete;

  // Throws TeamManagerException "Incorrect first acting team" for a None first side, and
  // "No team position for team <side>" when teamPositions lacks a side; the creator's failures pass.
  void Initialize(TeamManagerData data);
  void InitializeNewVehicles();
  void SwitchActingTeam();
  void ShowNewDeath();
  std::optional<MatchmakingWaveDataPtr> TryGetNextWaveData(settings::TeamType team) const;
  void TryCreateNextWave(settings::TeamType team);
  // Replaces the side's wave only when the side has no vehicle left alive.
  void TryCreatePredefinedWave(const MatchmakingWaveData& wave);
  void Deinitialize();

  // Fatal damage to that vehicle of the side's current wave when it is alive; to every alive one.
  void KillVehicle(settings::TeamType team, int index);
  void KillAllVehicles();
  // The developer menu's requests (VehiclesTab), also callable directly.
  void KillCurrentTank();
  void KillOpponentTank();
  void KillOpponentTanks();
  // Leaves a vehicle above 10 hit points with 10 ("cheatmenu" damage, itself the shooter).
  void SetCurrentTankLowHP();
  void SetOpponentTanksLowHP();
  // A None side logs "Incorrect team type", an index outside the wave "Incorrect tank index".
  void ChangeTankScale(const TankScaleData& data);

  bool IsInitialized() const noexcept { return initialized_; }
  const std::map<settings::TeamType, std::shared_ptr<Team>>& Teams() const noexcept { return teams_; }
  settings::TeamType ActingTeamType() const noexcept { return acting_team_; }
  settings::TeamType OpponentTeamType() const { return GetOpponentTeamForTeam(acting_team_); }
  Team& ActingTeam() const { return *teams_.at(acting_team_); }
  Team& OpponentTeam() const { return *teams_.at(OpponentTeamType()); }
  Team& LeftTeam() const { return *teams_.at(settings::TeamType::Left); }
  Team& RightTeam() const { return *teams_.at(settings::TeamType::Right); }
  // Null before Initialize or while the side has none.
  VehicleEntity* ActingVehicleEntity() const;
  VehicleEntity* OpponentVehicleEntity() const;
  const VehicleEntityList& ActingVehicleEntities() const;
  const VehicleEntityList& OpponentVehicleEntities() const;
  VehicleEntity* LeftTeamEntity() const { return teams_.empty() ? nullptr : LeftTeam().ActingVehicleEntity(); }
  VehicleEntity* RightTeamEntity() const { return teams_.empty() ? nullptr : RightTeam().ActingVehicleEntity(); }
  const IHealthInfo& LeftTeamHealth() const { return LeftTeam(); }
  const IHealthInfo& RightTeamHealth() const { return RightTeam(); }
  const ICommanderInfo& LeftCommanderInfo() const { return LeftTeam(); }
  const ICommanderInfo& RightCommanderInfo() const { return RightTeam(); }
  // Every entity of the battle, all waves of both sides, in creation order.
  const VehicleEntityList& AllVehicleEntities() const noexcept { return all_vehicle_entities_; }
  std::vector<vehicles::VehicleController*> AllUncompletedDeathVehicles() const;
  bool IsActingTeamPlayer() const noexcept { return acting_team_ == playerTeam; }
  bool LeftTeamIsActive() const noexcept { return acting_team_ == settings::TeamType::Left; }
  std::map<settings::TeamType, int> CurrentWaveIndices() const;
  int LeftTeamWaveIndex() const;
  int RightTeamWaveIndex() const;
  bool HasNewDeath() const;
  bool IsLeftTeamDead() const { return LeftTeam().AliveVehiclesCount() == 0; }
  bool IsRightTeamDead() const { return RightTeam().AliveVehiclesCount() == 0; }
  bool HasAnyDeadTeam() const { return IsLeftTeamDead() || IsRightTeamDead(); }
  bool IsLeftTeamTotallyDead() const;
  bool IsRightTeamTotallyDead() const;
  bool HasTotallyDeadTeam() const { return IsLeftTeamTotallyDead() || IsRightTeamTotallyDead(); }
  settings::LevelResultType Result() const { return GetResult(); }
  settings::LevelResultType GetResult() const;
  const std::shared_ptr<MatchmakingData>& GetMatchmakingData() const noexcept { return data_.MatchmakingData; }
  const TeamManagerData& Data() const noexcept { return data_; }

  // Left and Right swap; None throws std::invalid_argument "Wrong acting team: None".
  static settings::TeamType GetOpponentTeamForTeam(settings::TeamType teamType);
  // The first side (left, then right) whose current wave holds the controller, or null.
  Team* GetTeamOfVehicleController(const vehicles::VehicleController& vehicle) const;
  Team* GetOpponentTeamForVehicleController(const vehicles::VehicleController& vehicle) const;
  Team* FindTeam(const vehicles::VehicleController& vehicle) const { return GetTeamOfVehicleController(vehicle); }

 protected:
  virtual std::shared_ptr<TeamPlacer> CreateTeamPlacer(settings::TeamType team) const;

 private:
  settings::TeamType ChooseFirstActingTeam() const;
  void SubscribeDeveloperRequests();
  void UnsubscribeDeveloperRequests();
  std::vector<int> dev_tokens_;
  void CreateWaveInto(Team& team, const MatchmakingWaveData& wave);

  TeamManagerData data_;
  std::unique_ptr<WavesController> waves_controller_;
  std::unique_ptr<VehicleCreator> vehicle_creator_;
  std::map<settings::TeamType, std::shared_ptr<Team>> teams_;
  VehicleEntityList all_vehicle_entities_;
  settings::TeamType acting_team_ = settings::TeamType::None;
  bool initialized_ = false;
};

// The presentation of each actor type (content/matchmaking/presentation_settings.json: "Player"
// and "Ai", each with isControlsVisible, isPerfectsVisible, isAimTrajectoryVisible,
// isAimInfoVisible, isAffectSoundEnabled, isTapticsEnabled, isAudioAnnouncersEnabled). Throws
// engine::ContentError naming the file and field.
std::vector<vehicles::VehiclePresentationSettingsByActorType> LoadPresentationSettings();
std::vector<vehicles::VehiclePresentationSettingsByActorType> PresentationSettingsFromJson(
    const nlohmann::json& json, const std::string& source);

// The sides of a campaign level: a fort of a wave stands at the level's fort position.
class CampaignTeamManager final : public TeamManager {
 protected:
  std::shared_ptr<TeamPlacer> CreateTeamPlacer(settings::TeamType team) const override;
};

struct TeamManagerExtensions {
  // The alive vehicles of the vehicle's side (itself included when alive), in team order; none
  // when no side holds the vehicle.
  static std::optional<std::vector<vehicles::VehicleController*>> GetAliveTeammateControllers(
      const TeamManager& teamManager, const vehicles::VehicleController& vehicle);
  // The alive opponent nearest along the ground (the earlier on a tie), or null.
  static vehicles::VehicleController* GetNearestAliveEnemyVehicle(const TeamManager& teamManager,
                                                                  const vehicles::VehicleController& target);
  static std::map<settings::TeamType, int> GetTotalKilledVehicles(const TeamManager& teamManager);
  // Where the wave's vehicles will spawn, in vehicle order.
  static std::vector<float> GetWaveSpawnNormalizedPositions(const TeamManager& teamManager,
                                                            const MatchmakingWaveData& wave);
};

}  // namespace quillmoor::teams
