#pragma once
// The content controller of a level scene, the battle's composition root: it creates the battle's
// hubs and starts the battle's managers in one fixed order when the level initialises, and stops
// them in another when the level is torn down.
//
// Start order: the hubs; the terrain (the prepared terrain id from its registry, the colour scheme
// by id, the terrain started on the level's hubs, the ground lifted under the static decals); the
// camera (the rig's camera controller on the terrain's visible bounds; without a rig the main
// camera framed on the whole ground); the wind (the
// prepared draw); the weapons manager; the vehicles' common data; the affect manager; the team
// manager with both sides' vehicles; the battlefield objects (the map's permanent affect zones,
// the terrain objects with graves, foliage and animals, debris, interactable objects); the props;
// the background (its parallax following the camera rig); the audio announcer; the bonus boxes
// (their manager and the terrain objects' box module); the gameplay rewards; the AI manager; the
// experience and perfect-shot observers; the boosters. Managers of later issues (capsules,
// quests) are skipped in their place.
//
// Teardown keeps the order (experience, quests, colour scheme, terrain, camera, AI, teams,
// weapons, affects, background, terrain objects, announcer, debris, boxes, perfect, terrain
// manager, boosters, capsules, rewards, wind, interactables), but the vehicles' objects are
// destroyed only after the last step: no later step reaches a freed vehicle.
//
// Scene fields: "cameraController" (the camera rig's; none: the main camera framed on the ground),
// "weaponsManager", "affectManager" (references; made on children when unset),
// "terrainId", "colorScheme", "terrainsStorage" (the look of a battle started without a
// prepared look: a terrain id (empty: a random one), a colour scheme file and the registry),
// "bonusBoxGeneralSettings", "bonusBoxSpawnSettings", "boxWeaponTemplates" (the scene's own
// line-up's boxes: the settings files, none by default, and the weapon templates of its garage),
// "leftPosition" (0.3), "rightPosition" (0.7), "followingDistance" (3), "deathCraterRadius"
// (1.5), "windPowerMaxValue" (75), "aiConfigs", "leftAiDifficulty" (0), "rightAiDifficulty" (5) (the scene's own line-up), "propsSpawner" (optional GroundPropsSpawner), "battlefieldObjects" (true),
// "frameCamera" (true), "frameAspect" (2.4), "frameBelowSurface" (20), and the feedback pieces
// "backgroundController", "audioAnnouncer", "experienceObserver", "perfectObserver",
// "gameplayRewardsManager" (references; a piece left unset, or whose game service is missing, is
// skipped in its place: the background then comes straight from the colour scheme).
// The line-up is the init data's; without one, the game's common line-up; without a garage, a
// scene-own five against five of the default tank. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/level/feedback_events.h"
#include "battle/level/level_flow_events.h"
#include "battle/level/levels/level_data.h"
#include "battle/level/weapon_camera_controller.h"
#include "battle/level/wind_power_calculator.h"
#include "battle/terrain/color_schemes_config.h"
#include "battle/terrain/controller/terrain_manager.h"
#include "battle/terrain/controller/terrains_config.h"
#include "battle/terrain/interactables/interactable_data.h"
#include "battle/terrain/terrain_events.h"
#include "battle/vehicles/boosters/booster_events.h"
#include "battle/weapons/affects/affect_events.h"
#include "battle/weapons/core/weapon_events.h"
#include "engine/scene/component.h"

namespace quillmoor::engine {
class Camera;
class Transform;
class GameObject;
template <class T>
class ComponentType;
}  // namespace quillmoor::engine
namespace quillmoor::foundation {
class UpdaterService;
}
namespace quillmoor::settings {
class BoosterSettingsContainer;
class BonusBoxGeneralSettingsContainer;
class BonusBoxSpawnSettingsContainer;
}
namespace quillmoor::teams {
class TeamManager;
class TerrainInteractableObjectsManager;
class AiManager;
class BoosterLevelManager;
class MatchmakingData;
}  // namespace quillmoor::teams
namespace quillmoor::terrain {
class ITerrainInteractableObjectExternalEvents;
class TerrainController;
class ColorScheme;
class GroundPropsSpawner;
class TankCapsulesManager;
}  // namespace quillmoor::terrain
namespace quillmoor::weapons {
class IExternalAffectEvents;
class WeaponsManager;
class AffectManager;
}  // namespace quillmoor::weapons
namespace quillmoor::vehicles {
class IBoosterEvents;
class DuelSettings;
class DuelBattlefieldObjects;
class DuelVehiclesService;
class DuelWeaponsService;
class VehicleEntity;
struct VehicleCommonData;
}  // namespace quillmoor::vehicles

namespace quillmoor::level {

class IReadOnlyPerfectEvents;
class PerfectEvents;
class AudioAnnouncer;
class BackgroundController;
class ExperienceObserver;
class PerfectObserver;
class GameplayRewardsManager;
class IBonusBoxEvents;
class BonusBoxEvents;
class BonusBoxManager;
class BonusBoxModule;
class CameraController;
class ITurnCamera;
class LevelTurnCamera;

class CommonLevelContentController : public engine::Component {
 public:
  std::string terrainId;
  std::string colorScheme = "terrain/colour_schemes/green_meadow.json";
  std::string terrainsStorage = "terrain/terrains_storage.json";
  float leftPosition = 0.3f;
  float rightPosition = 0.7f;
  float followingDistance = 3.0f;
  float deathCraterRadius = 1.5f;
  // The largest wind strength of the battle (against the weapons' gravity of about 10).
  float windPowerMaxValue = 75.0f;
  std::string aiConfigs = "vehicles/ai/ai_configs_containers.json";
  // Who plays each side of the scene's own line-up: the computer at that difficulty, 0 the player.
  int leftAiDifficulty = 0;
  int rightAiDifficulty = 5;
  bool battlefieldObjects = true;
  // The boxes' numbers and the weapons they hand out for the scene's own line-up (the game's
  // line-up takes the remote settings and the garage); without the two files that line-up plays
  // without boxes.
  std::string bonusBoxGeneralSettings;
  std::string bonusBoxSpawnSettings;
  std::vector<std::string> boxWeaponTemplates;
  bool frameCamera = true;
  float frameAspect = 2.4f;
  float frameBelowSurface = 20.0f;

  CommonLevelContentController();
  ~CommonLevelContentController() override;
  static void Describe(engine::ComponentType<CommonLevelContentController>& type);
  static void Register();

  // Starts the content with the battle's hub, the level's root and the mode's init data. A failing
  // step ends it there; what started stays started until Deinitialize.
  virtual void Initialize(ILevelFlowEvents& levelFlowEvents, engine::Transform& levelRoot,
                          const std::shared_ptr<ILevelInitData>& initData);
  // Safe after a failed or without an Initialize, and to repeat.
  virtual void Deinitialize();
  bool IsInitialized() const noexcept { return level_flow_events_ != nullptr; }

  teams::TeamManager* GetTeamManager() const noexcept { return team_manager_.get(); }
  engine::Camera* MainCamera() const noexcept;
  terrain::TerrainController* GetTerrainController() const noexcept;
  weapons::IExternalAffectEvents* AffectEvents() const noexcept;
  IReadOnlyPerfectEvents* PerfectEvents() const noexcept;
  IBonusBoxEvents* BonusBoxEvents() const noexcept;
  // Null when the battle has no boxes (their settings missing: logged).
  BonusBoxManager* GetBonusBoxManager() const noexcept;
  // The scene's capsules that bring a competition's waves; null when the scene has none.
  terrain::TankCapsulesManager* GetTankCapsulesManager() const noexcept;
  vehicles::IBoosterEvents* BoosterEvents() const noexcept;
  const std::string& CurrentColorSchemeId() const noexcept { return color_scheme_id_; }
  const terrain::ColorScheme* CurrentColorScheme() const noexcept { return color_scheme_; }
  int TotalTerrainObjectsDestroyed() const noexcept { return terrain_objects_destroyed_; }
  const std::string& TerrainId() const noexcept { return terrain_manager_->TerrainId(); }
  WindPowerCalculator* GetWindPowerCalculator() const noexcept { return wind_.get(); }
  // Null outside Initialize .. Deinitialize.
  IFeedbackEvents* GetFeedbackEvents() const noexcept { return feedback_.get(); }
  LevelFlowEvents* GetLevelFlowEvents() const noexcept { return level_flow_events_; }
  const std::shared_ptr<ILevelInitData>& LevelInitData() const noexcept { return init_data_; }
  // Listeners still on the battle's own hubs, by hub ("terrain", "weapon", "feedback", "affect",
  // "bonus_box"); after Deinitialize every count should be 0. Empty before the first Initialize.
  std::map<std::string, std::size_t> HubSubscriberCounts() const;

  weapons::WeaponsManager* GetWeaponsManager() const noexcept;
  weapons::AffectManager* GetAffectManager() const noexcept;
  teams::AiManager* GetAiManager() const noexcept { return ai_manager_.get(); }
  teams::BoosterLevelManager* GetBoosterLevelManager() const noexcept { return booster_manager_.get(); }
  vehicles::DuelBattlefieldObjects* BattlefieldObjects() const noexcept { return objects_.get(); }
  // The camera controller's when the scene has a camera rig, else the content's own.
  WeaponCameraController& GetWeaponCameraController() noexcept;
  // The scene's camera rig (null without one) and the camera the turn states drive.
  CameraController* GetCameraController() const noexcept;
  ITurnCamera* TurnCamera() const noexcept;
  // The interactable objects' manager and hub (null without the battlefield objects).
  teams::TerrainInteractableObjectsManager* TerrainInteractableObjectsManager() const noexcept;
  terrain::ITerrainInteractableObjectExternalEvents* TerrainInteractableObjectExternalEvents() const noexcept;
  // The map's drone boxes, read when asked.
  terrain::BoundsList DroneBoxes() const;
  const terrain::TerrainManager& GetTerrainManager() const noexcept { return *terrain_manager_; }
  // The weapons' and the aim's settings (the content's numbers for the templates' motions).
  vehicles::DuelSettings* Settings() const noexcept { return settings_.get(); }
  // Whether the sides came from the game's matchmaking (else the scene's own line-up).
  bool UsesGameLineUp() const noexcept { return uses_game_line_up_; }
  // The acting tank's aim at a world point: the arc that comes down there for arc weapons (the
  // strongest 45° shot when out of reach), the direction for the others; (1, 0) without a tank.
  engine::Vector2 AimAt(const vehicles::VehicleEntity& acting, engine::Vector2 target) const;

  // The feedback pieces the scene wires (null when unset).
  AudioAnnouncer* GetAudioAnnouncer() const noexcept;
  BackgroundController* GetBackgroundController() const noexcept;
  ExperienceObserver* GetExperienceObserver() const noexcept;
  PerfectObserver* GetPerfectObserver() const noexcept;
  GameplayRewardsManager* GetGameplayRewardsManager() const noexcept;

  // The steps this controller ran, in order ("terrain", "camera", …, "teardown:teams", …): for
  // the order's tests and the log.
  const std::vector<std::string>& Steps() const noexcept { return steps_; }

 protected:
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  virtual void InitializeTerrainManager(const std::string& id, const foundation::ReferencesStorageString& storage,
                                        engine::Transform& levelRoot);
  // A level with its own way of loading the terrain sets its manager in its constructor.
  void UseTerrainManager(std::unique_ptr<terrain::TerrainManager> manager) { terrain_manager_ = std::move(manager); }
  // The battle's box manager, made on a child "Bonus Boxes" when the boxes start; a level with its
  // own kind of drop makes its own.
  virtual std::shared_ptr<BonusBoxManager> CreateBonusBoxManager();
  // The battle's sides; a level whose stage may field a fort places it at the terrain's fort position.
  virtual std::unique_ptr<teams::TeamManager> CreateTeamManager() const;

 private:
  void StartTerrain(engine::Transform& levelRoot);
  void StartCamera();
  void StartWeapons();
  void StartTeams(engine::Transform& levelRoot);
  void StartBattlefieldObjects(engine::Transform& levelRoot);
  void StartBoosters();
  void StartBonusBoxes(engine::Transform& levelRoot);
  void StartAi();
  void StartBackground();
  void StartAudioAnnouncer();
  void StartGameplayRewards();
  void StartObservers();
  void StartTankCapsules();
  void Step(const char* name);

  engine::Handle<CameraController> camera_controller_;
  std::unique_ptr<LevelTurnCamera> turn_camera_;
  engine::Handle<weapons::WeaponsManager> weapons_manager_;
  engine::Handle<weapons::AffectManager> affect_manager_;
  engine::Handle<terrain::GroundPropsSpawner> props_spawner_;
  engine::Handle<BackgroundController> background_controller_;
  engine::Handle<AudioAnnouncer> audio_announcer_;
  engine::Handle<ExperienceObserver> experience_observer_;
  engine::Handle<PerfectObserver> perfect_observer_;
  engine::Handle<GameplayRewardsManager> gameplay_rewards_manager_;
  engine::Handle<terrain::TankCapsulesManager> tank_capsules_manager_;
  bool tank_capsules_started_ = false;

  LevelFlowEvents* level_flow_events_ = nullptr;
  std::shared_ptr<ILevelInitData> init_data_;
  engine::Transform* level_root_ = nullptr;
  // The hubs, made anew for every battle.
  std::unique_ptr<terrain::TerrainEvents> terrain_events_;
  std::unique_ptr<weapons::WeaponEvents> weapon_events_;
  std::unique_ptr<FeedbackEvents> feedback_;
  std::unique_ptr<weapons::AffectEvents> affect_events_;
  std::unique_ptr<vehicles::BoosterEvents> booster_events_;
  std::unique_ptr<WindPowerCalculator> wind_;
  std::unique_ptr<level::BonusBoxEvents> bonus_box_events_;
  std::unique_ptr<level::PerfectEvents> perfect_events_;
  engine::Handle<BonusBoxManager> bonus_box_manager_;
  std::unique_ptr<BonusBoxModule> bonus_box_module_;

  std::unique_ptr<terrain::TerrainManager> terrain_manager_;
  std::optional<terrain::TerrainsStorage> own_terrains_;
  terrain::ColorSchemeLoader color_scheme_loader_;
  std::optional<terrain::ColorScheme> own_scheme_;
  const terrain::ColorScheme* color_scheme_ = nullptr;
  std::string color_scheme_id_;
  std::shared_ptr<engine::GameObject> background_;
  WeaponCameraController weapon_camera_controller_;
  std::unique_ptr<vehicles::DuelSettings> settings_;
  std::shared_ptr<foundation::UpdaterService> updater_;
  std::shared_ptr<vehicles::VehicleCommonData> common_;
  std::shared_ptr<engine::GameObject> death_explosion_;
  std::unique_ptr<teams::TeamManager> team_manager_;
  std::unique_ptr<vehicles::DuelVehiclesService> duel_vehicles_;
  std::unique_ptr<vehicles::DuelWeaponsService> duel_weapons_;
  std::unique_ptr<vehicles::DuelWeaponsService> box_weapons_;
  bool uses_game_line_up_ = false;
  std::unique_ptr<vehicles::DuelBattlefieldObjects> objects_;
  std::shared_ptr<settings::BoosterSettingsContainer> booster_settings_;
  std::shared_ptr<settings::BonusBoxGeneralSettingsContainer> own_box_general_settings_;
  std::shared_ptr<settings::BonusBoxSpawnSettingsContainer> own_box_spawn_settings_;
  std::unique_ptr<teams::BoosterLevelManager> booster_manager_;
  std::unique_ptr<teams::AiManager> ai_manager_;
  int terrain_objects_destroyed_ = 0;
  std::vector<std::string> steps_;
};

// Listeners on every event of a battle's flow hub (teardown checks).
std::size_t LevelFlowSubscriberCount(const LevelFlowEvents& hub);

}  // namespace quillmoor::level
