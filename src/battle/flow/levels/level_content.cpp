/*
 * Builds the battlefield a level plays on and takes it down again. Initialize makes the event
 * hubs, then runs a fixed chain of start steps in which later ones borrow raw pointers from
 * earlier ones: terrain and colour scheme first, then camera, weapons, affects and teams, and
 * after them the parts that need vehicles. StartTeams chooses between the game's cached services
 * and the content's own duel services, and StartBonusBoxes follows that choice through
 * uses_game_line_up_. While the battle runs, Update and FixedUpdate drive the shared updater.
 * Deinitialize has an order of its own, logs a failing step and goes on, and holds the vehicles
 * and scene trees until the managers are gone.
 */
#include "battle/flow/levels/level_content.h"

#include "battle/flow/camera/confiner_controller.h"
#include "battle/flow/camera/tank_camera_controller.h"
#include "battle/flow/camera/camera_controller.h"
#include "battle/flow/boxes/bonus_box.h"
#include "battle/flow/boxes/bonus_box_manager.h"
#include "battle/flow/boxes/bonus_box_module.h"
#include "battle/flow/boxes/register_bonus_box_components.h"
#include "battle/flow/feedback/audio_announcer.h"
#include "battle/flow/feedback/background_controller.h"
#include "battle/flow/feedback/experience_observer.h"
#include "battle/flow/feedback/feedback_components.h"
#include "battle/flow/feedback/gameplay_rewards_manager.h"
#include "battle/flow/feedback/perfect_observer.h"
#include "battle/level/anchors.h"
#include "battle/terrain/capsules/tank_capsules.h"
#include "battle/level/perfect_events.h"
#include "battle/level/bonus_box_events.h"
#include "battle/flow/wiring/level_turn_camera.h"
#include "battle/terrain/interactables/drone.h"
#include "teams/interactables/terrain_interactable_objects_manager.h"

#include <algorithm>
#include <cmath>

#include "battle/terrain/color_scheme.h"
#include "battle/terrain/explosion_vfx_spawner.h"
#include "battle/terrain/controller/terrain_controller.h"
#include "battle/terrain/decals/static_decals_controller.h"
#include "battle/terrain/props/ground_props_spawner.h"
#include "battle/terrain/terrain_bounds_holder.h"
#include "battle/terrain/terrain_spline.h"
#include "battle/vehicles/affects/affect_controller.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/data/vehicle_exceptions.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "battle/vehicles/motion/vehicle_push_controller.h"
#include "battle/terrain/terrain_exceptions.h"
#include "battle/vehicles/ai/ai_configs.h"
#include "battle/weapons/affects/affect_manager.h"
#include "engine/tween/tween.h"
#include "battle/weapons/affects/affects_sound_player.h"
#include "battle/weapons/affects/affects_visualizer.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/core/weapons_manager.h"
#include "battle/weapons/motion/arc_trajectory.h"
#include "battle/weapons/shots/ground_weapons.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/render/background_renderer.h"
#include "engine/render/camera.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"
#include "foundation/services/cached_services.h"
#include "foundation/updater/updater_service.h"
#include "settings/boosters/booster_settings_container.h"
#include "settings/conventions/settings_reader.h"
#include "settings/saved/currency/currency_prefs.h"
#include "teams/ai/ai_manager.h"
#include "teams/boosters/booster_level_manager.h"
#include "teams/duel/duel_line_up.h"
#include "teams/duel/duel_objects.h"
#include "teams/duel/duel_tank_builder.h"
#include "teams/duel/tank_duel.h"
#include "teams/team_manager.h"

namespace quillmoor::level {

namespace {

constexpr float kPi = 3.14159265f;

// A settings container read strictly from a content file (file and field named on failure).
template <class T>
std::shared_ptr<T> LoadOwnSettings(const std::string& file, const char* field) {
  const auto path = engine::ContentFilePath(engine::GetContentRoot(), file, field);
  auto container = settings::DeserializeSettings<T>(engine::ReadContentText(path));
  // A null container becomes an error here, so callers may dereference the result without a check.
  if (!container) throw engine::ContentError(path.string(), std::string("empty settings (") + field + ")");
  return container;
}

// Makes a new child object at each call, so callers first check that their handle is empty.
template <class T>
engine::Handle<T> ChildComponent(engine::Transform& parent, const char* name) {
  return engine::GameObject::Create(name, &parent)->AddComponent<T>();
}

}  // namespace

// The terrain manager exists from construction on, which lets GetTerrainController dereference it
// without a check, even before Initialize.
CommonLevelContentController::CommonLevelContentController()
    : terrain_manager_(std::make_unique<terrain::TerrainManager>()) {}
// Defined here because unique_ptr members need their complete types when they are destroyed, and
// the includes above supply them.
CommonLevelContentController::~CommonLevelContentController() = default;

void CommonLevelContentController::Describe(engine::ComponentType<CommonLevelContentController>& type) {
  // A scene may leave component handles unwired. StartWeapons makes missing weapons and affect
  // managers, and the steps for the camera, props, background, announcer, observers, rewards and
  // capsules skip or replace what is absent. The ranges are those the code relies on: side
  // positions are fractions from 0 to 1, and AI difficulties run from 0 to 100, with 0 meaning a
  // player's tank in the scene's own line-up.
  type.Field("cameraController", &CommonLevelContentController::camera_controller_)
      .Field("weaponsManager", &CommonLevelContentController::weapons_manager_)
      .Field("affectManager", &CommonLevelContentController::affect_manager_)
      .Field("propsSpawner", &CommonLevelContentController::props_spawner_)
      .Field("backgroundController", &CommonLevelContentController::background_controller_)
      .Field("audioAnnouncer", &CommonLevelContentController::audio_announcer_)
      .Field("experienceObserver", &CommonLevelContentController::experience_observer_)
      .Field("perfectObserver", &CommonLevelContentController::perfect_observer_)
      .Field("gameplayRewardsManager", &CommonLevelContentController::gameplay_rewards_manager_)
      .Field("tankCapsulesManager", &CommonLevelContentController::tank_capsules_manager_)
      .Field("terrainId", &CommonLevelContentController::terrainId)
      .Field("colorScheme", &CommonLevelContentController::colorScheme)
      .Field("terrainsStorage", &CommonLevelContentController::terrainsStorage)
      .Field("leftPosition", &CommonLevelContentController::leftPosition, engine::kUnitInterval)
      .Field("rightPosition", &CommonLevelContentController::rightPosition, engine::kUnitInterval)
      .Field("followingDistance", &CommonLevelContentController::followingDistance, engine::kNonNegative)
      .Field("deathCraterRadius", &CommonLevelContentController::deathCraterRadius, engine::kNonNegative)
      .Field("windPowerMaxValue", &CommonLevelContentController::windPowerMaxValue, engine::kNonNegative)
      .Field("aiConfigs", &CommonLevelContentController::aiConfigs)
      .Field("leftAiDifficulty", &CommonLevelContentController::leftAiDifficulty, engine::Between(0, 100))
      .Field("rightAiDifficulty", &CommonLevelContentController::rightAiDifficulty, engine::Between(0, 100))
      .Field("battlefieldObjects", &CommonLevelContentController::battlefieldObjects)
      .Field("bonusBoxGeneralSettings", &CommonLevelContentController::bonusBoxGeneralSettings)
      .Field("bonusBoxSpawnSettings", &CommonLevelContentController::bonusBoxSpawnSettings)
      .Field("boxWeaponTemplates", &CommonLevelContentController::boxWeaponTemplates)
      .Field("frameCamera", &CommonLevelContentController::frameCamera)
      .Field("frameAspect", &CommonLevelContentController::frameAspect)
      .Field("frameBelowSurface", &CommonLevelContentController::frameBelowSurface);
}

// Brings in the components a level scene may name beside the content. The bonus box components are
// registered later, by StartBonusBoxes.
void CommonLevelContentController::Register() {
  vehicles::RegisterDuelComponents();
  CameraController::Register();
  RegisterFeedbackComponents();
  engine::ComponentRegistry::RegisterOnce<CommonLevelContentController>("CommonLevelContentController");
}

engine::Camera* CommonLevelContentController::MainCamera() const noexcept {
  // The main camera is global to the engine, so it is handed out only while this content runs a
  // battle.
  return IsInitialized() ? engine::Camera::GetMain() : nullptr;
}
terrain::TerrainController* CommonLevelContentController::GetTerrainController() const noexcept {
  return terrain_manager_->GetTerrainController().get();
}
IBonusBoxEvents* CommonLevelContentController::BonusBoxEvents() const noexcept { return bonus_box_events_.get(); }
IReadOnlyPerfectEvents* CommonLevelContentController::PerfectEvents() const noexcept { return perfect_events_.get(); }
AudioAnnouncer* CommonLevelContentController::GetAudioAnnouncer() const noexcept { return audio_announcer_.Get(); }
BackgroundController* CommonLevelContentController::GetBackgroundController() const noexcept {
  return background_controller_.Get();
}
ExperienceObserver* CommonLevelContentController::GetExperienceObserver() const noexcept {
  return experience_observer_.Get();
}
PerfectObserver* CommonLevelContentController::GetPerfectObserver() const noexcept { return perfect_observer_.Get(); }
GameplayRewardsManager* CommonLevelContentController::GetGameplayRewardsManager() const noexcept {
  return gameplay_rewards_manager_.Get();
}
// A manager that exists but is not initialized is reported as null. The flow builder thus sees no
// box manager when the start of the boxes was skipped or undone.
BonusBoxManager* CommonLevelContentController::GetBonusBoxManager() const noexcept {
  auto* manager = bonus_box_manager_.Get();
  return manager != nullptr && manager->IsInitialized() ? manager : nullptr;
}
weapons::IExternalAffectEvents* CommonLevelContentController::AffectEvents() const noexcept {
  return affect_events_.get();
}
vehicles::IBoosterEvents* CommonLevelContentController::BoosterEvents() const noexcept { return booster_events_.get(); }
weapons::WeaponsManager* CommonLevelContentController::GetWeaponsManager() const noexcept {
  return weapons_manager_.Get();
}
weapons::AffectManager* CommonLevelContentController::GetAffectManager() const noexcept {
  return affect_manager_.Get();
}

// Without a camera rig the content's own controller stands in, so there is a valid reference in
// both cases. StartCamera, StartWeapons and the teardown all ask here and so reach the same object
// while the rig handle stays the same.
WeaponCameraController& CommonLevelContentController::GetWeaponCameraController() noexcept {
  if (auto* camera = camera_controller_.Get()) return camera->GetWeaponCameraController();
  return weapon_camera_controller_;
}
CameraController* CommonLevelContentController::GetCameraController() const noexcept {
  return camera_controller_.Get();
}
ITurnCamera* CommonLevelContentController::TurnCamera() const noexcept { return turn_camera_.get(); }
// Null until StartBattlefieldObjects has run, and for the whole battle when the scene switches the
// battlefield objects off.
teams::TerrainInteractableObjectsManager* CommonLevelContentController::TerrainInteractableObjectsManager()
    const noexcept {
  return objects_ ? objects_->Interactables() : nullptr;
}
terrain::ITerrainInteractableObjectExternalEvents*
CommonLevelContentController::TerrainInteractableObjectExternalEvents() const noexcept {
  return objects_ ? &objects_->InteractableEvents() : nullptr;
}
// Searches the terrain's object tree at each call and keeps nothing. No terrain, or a terrain
// without a bounds holder, gives an empty list.
terrain::BoundsList CommonLevelContentController::DroneBoxes() const {
  terrain::TerrainController* terrain = GetTerrainController();
  if (terrain == nullptr) return {};
  auto holder = terrain->GetGameObject().GetComponentInChildren<terrain::DronesBoundsHolder>();
  return holder ? holder->Boxes() : terrain::BoundsList{};
}

// Keeps the order in which the steps were completed. Initialize empties the list, and the teardown
// adds to it with a prefix, as in "teardown:camera".
void CommonLevelContentController::Step(const char* name) { steps_.emplace_back(name); }

// Adds up the subscribers of five hubs, one sum for each. Deinitialize does not drop the hubs, so
// the sums can still be read after it to find a subscription that was left behind. A hub that was
// not made yet has no entry, as opposed to an entry of 0.
std::map<std::string, std::size_t> CommonLevelContentController::HubSubscriberCounts() const {
  std::map<std::string, std::size_t> counts;
  if (terrain_events_) {
    const terrain::TerrainEvents& hub = *terrain_events_;
    counts["terrain"] = hub.OnExplosionCreatedCount() + hub.OnExplosionExcludedCount() + hub.OnTerrainRefreshedCount() +
                        hub.OnObjectMovedCount() + hub.OnObjectLandedCount() + hub.OnDecalCreatedCount() +
                        hub.OnLineDecalStartedCount() + hub.OnLineDecalEndedCount() + hub.OnDebrisSpawnRequestedCount();
  }
  if (weapon_events_)
    counts["weapon"] = weapon_events_->OnCreateWeaponRequestedCount() + weapon_events_->OnExcludeFromShotRequestedCount();
  if (feedback_)
    counts["feedback"] = feedback_->OnCameraShakeRequestedCount() + feedback_->OnVerticalCameraShakeRequestedCount() +
                         feedback_->OnCameraFatalityZoomRequestedCount() + feedback_->OnAudioAnnounceRequestedCount();
  if (affect_events_) {
    const weapons::AffectEvents& hub = *affect_events_;
    counts["affect"] = hub.OnAffectableProcessedCount() + hub.OnSpawnRequestedCount() +
                       hub.OnAffectActionRequestedCount() + hub.OnAffectableAddedCount() + hub.OnAffectableRemovedCount();
  }
  if (bonus_box_events_) {
    const level::BonusBoxEvents& hub = *bonus_box_events_;
    counts["bonus_box"] = hub.OnBonusBoxRequestedCount() + hub.OnBonusBoxLandedCount() +
                          hub.OnHealBonusBoxCollectedCount() + hub.OnWeaponBonusBoxCollectedCount() +
                          hub.OnResourceBonusBoxCollectedCount() + hub.OnDamageAllTanksBonusBoxCollectedCount() +
                          hub.OnDamageNearestTankBonusBoxCollectedCount() + hub.OnRandomBonusBoxCollectedCount() +
                          hub.OnBonusBoxDestroyedCount();
  }
  return counts;
}

// Counted apart from the hubs above because this hub belongs to the level and is only borrowed by
// the content.
std::size_t LevelFlowSubscriberCount(const LevelFlowEvents& hub) {
  return hub.OnLevelFinishedCount() + hub.OnLevelStartedCount() + hub.OnVehiclesSpawnedCount() +
         hub.OnTurnStartedCount() + hub.OnPostTurnStartedCount() + hub.OnPlayerActionStartedCount() +
         hub.OnActingEntityChangedCount() + hub.OnPlayerActionCompletedCount() + hub.OnShotStartedCount() +
         hub.OnShootCompletedCount() + hub.OnSwitchPlayerStateCount();
}

void CommonLevelContentController::Initialize(ILevelFlowEvents& levelFlowEvents, engine::Transform& levelRoot,
                                              const std::shared_ptr<ILevelInitData>& initData) {
  // The later steps need the concrete hub, not its interface. The check comes before the first
  // change of state, so a refused call leaves the content as it was.
  auto* hub = dynamic_cast<LevelFlowEvents*>(&levelFlowEvents);
  if (hub == nullptr) throw std::invalid_argument("The level content needs the battle's own LevelFlowEvents.");
  steps_.clear();
  level_flow_events_ = hub;
  init_data_ = initData;
  level_root_ = &levelRoot;
  // The hubs, in their order: terrain, weapon, feedback, affect, bonus box, (terrain object: the
  // battlefield objects' own), perfect, booster, (interactable object: the battlefield objects').
  terrain_events_ = std::make_unique<terrain::TerrainEvents>();
  weapon_events_ = std::make_unique<weapons::WeaponEvents>();
  feedback_ = std::make_unique<FeedbackEvents>();
  affect_events_ = std::make_unique<weapons::AffectEvents>();
  bonus_box_events_ = std::make_unique<level::BonusBoxEvents>();
  perfect_events_ = std::make_unique<level::PerfectEvents>();
  booster_events_ = std::make_unique<vehicles::BoosterEvents>();
  wind_ = std::make_unique<WindPowerCalculator>();
  // The scene's limit has to be on the calculator before the wind is initialized below.
  wind_->windPowerMaxValue = windPowerMaxValue;
  Step("hubs");

  // Must be the first start step: it makes the terrain controller and chooses the colour scheme,
  // and the steps after it dereference both without a check.
  StartTerrain(levelRoot);
  StartCamera();
  // The prepared wind draw; the per-turn strength is the turn flow's.
  const auto config = init_data_ ? init_data_->GetLevelConfigData() : nullptr;
  // Without init data, or with init data that has no level config, the battle is set up as one
  // without wind.
  wind_->Initialize(*hub, config != nullptr && config->HasWind());
  Step("wind");
  // Has to run before the affect setup below, because it also creates the affect manager when the
  // scene wires none.
  StartWeapons();
  // Debris comes with the battlefield objects below, over the same hubs.
  common_ = std::make_shared<vehicles::VehicleCommonData>();
  terrain::TerrainController* terrain = GetTerrainController();
  // A terrain without a bounds holder leaves the motion bounds at their default.
  if (const auto* bounds = terrain->BoundsHolder()) common_->MotionBounds = bounds->MotionBounds();
  common_->MotionResolver = &terrain->GetMotionResolver();
  common_->LevelRoot = &levelRoot;
  Step("vehicle_common_data");
  // The affect manager hears the first spawn, raised by the teams.
  affect_manager_.Get()->SetVehicleAffectableResolver([](vehicles::VehicleEntity& entity) -> weapons::IAffectable* {
    // Resolved at the moment of asking, through the entity's current controller. An entity without
    // a controller has nothing to affect and gives null.
    vehicles::VehicleController* controller = entity.Controller();
    return controller != nullptr ? controller->AffectableComponent() : nullptr;
  });
  // The visualizer and the sound player are optional: they are looked up on the affect manager's
  // own object and left unset when it has none.
  if (auto visualizer = affect_manager_.Get()->GetGameObject().GetComponent<weapons::AffectsVisualizer>())
    affect_manager_.Get()->SetVisualizer(visualizer);
  if (auto sound = affect_manager_.Get()->GetGameObject().GetComponent<weapons::AffectsSoundPlayer>())
    affect_manager_.Get()->SetSoundPlayer(sound);
  affect_manager_.Get()->Initialize(*affect_events_, terrain->GetMotionResolver(), *terrain_events_, *hub,
                                    terrain->FxController(), foundation::CachedServices::SoundManager().get());
  Step("affects");
  // Creates the vehicles, so the announcer, boxes, rewards, AI, observers and boosters, which take
  // the team manager or its entities, have to follow.
  StartTeams(levelRoot);
  StartBackground();
  // Permanent affects, terrain objects, debris and interactable objects: the battlefield's objects.
  StartBattlefieldObjects(levelRoot);
  StartAudioAnnouncer();
  // Needs the terrain objects' manager from the battlefield objects step and the choice of line-up
  // from StartTeams.
  StartBonusBoxes(levelRoot);
  StartGameplayRewards();
  // The AI manager was made in StartTeams. It gets its parts here, when the vehicles and ground
  // objects it plans with are in place.
  StartAi();
  StartObservers();
  StartBoosters();
  StartTankCapsules();
  // The quests observer: not in this battle yet.
  engine::PhysicsWorld::SyncTransforms();
  // The last entry of a start that ran through; if it is missing, a step before it threw.
  Step("sync_transforms");
}

// The point where a mode swaps in its own terrain load, as the campaign's content does. An
// override must leave a terrain controller behind, because StartTerrain dereferences it right
// after the colour scheme is chosen.
void CommonLevelContentController::InitializeTerrainManager(const std::string& id,
                                                            const foundation::ReferencesStorageString& storage,
                                                            engine::Transform& levelRoot) {
  terrain_manager_->Initialize(id, storage, &levelRoot);
}

void CommonLevelContentController::StartTerrain(engine::Transform& levelRoot) {
  const auto config = init_data_ ? init_data_->GetLevelConfigData() : nullptr;
  const terrain::TerrainsConfig* terrains = config ? config->TerrainsConfig() : nullptr;
  // The prepared config wins. Otherwise the scene's storage file is read once and kept in
  // own_terrains_ beyond the teardown, so a second battle in the same scene does not read it
  // again.
  if (terrains == nullptr) {
    if (!own_terrains_) own_terrains_ = terrain::TerrainsStorage::LoadFile(terrainsStorage);
    terrains = &own_terrains_->GetConfig(settings::LevelType::Common);
  }
  // The prepared id comes first, then the scene's terrainId, and a random pick only when both are
  // empty. A prepared config with an empty id and a scene that names a terrain thus load the
  // scene's terrain.
  std::string id = config && !config->CurrentTerrainId().empty() ? config->CurrentTerrainId() : terrainId;
  if (id.empty()) id = terrains->GetRandomTerrainId(1);
  InitializeTerrainManager(id, terrains->terrainsStorage, levelRoot);
  Step("terrain_manager");
  // The colour scheme by id from the prepared configs, else the scene's file.
  if (config != nullptr && config->ColorSchemesConfig() != nullptr && !config->CurrentColorSchemeId().empty()) {
    color_scheme_loader_.Initialize(config->ColorSchemesConfig()->ColorSchemesStorage());
    // The scheme stays in the loader, and color_scheme_ only points to it, so the loader may be
    // unloaded only after the battle's users are gone.
    color_scheme_loader_.LoadById(config->CurrentColorSchemeId());
    color_scheme_ = color_scheme_loader_.CurrentColorScheme();
    color_scheme_id_ = config->CurrentColorSchemeId();
  } else {
    try {
      own_scheme_ = terrain::ColorScheme::LoadFile(
          engine::ContentFilePath(engine::GetContentRoot(), colorScheme, "CommonLevelContentController.colorScheme"));
    } catch (const engine::ContentError& error) {
      // Turned into a terrain error, so a faulty scheme file fails the way other terrain set-up
      // does, with the message kept.
      throw terrain::TerrainException(error.what());
    }
    // Points into own_scheme_, which must not be replaced or reset while the battle runs.
    color_scheme_ = &*own_scheme_;
    // On this branch the id is the scene's colorScheme text, the same text the file was found by,
    // not an id from the prepared configs.
    color_scheme_id_ = colorScheme;
  }
  Step("color_scheme");
  terrain::TerrainController& terrain = *GetTerrainController();
  terrain.Initialize(*color_scheme_, *level_flow_events_, *terrain_events_);
  Step("terrain");
  // Brings the physics world up to date with the transforms the terrain has just set, before the
  // smoothing and the later steps work on the ground.
  engine::PhysicsWorld::SyncTransforms();
  // A terrain without a spline has nothing to smooth, yet the step is still recorded. The lambdas
  // may hold the terrain by reference because the smoother is a temporary that ends with this
  // statement.
  if (terrain::TerrainSpline* spline = terrain.Spline()) {
    terrain::TerrainDecalsSmoother(
        *spline, [&terrain](terrain::TerrainRefreshDataHandle record) { terrain.Refresh(std::move(record)); },
        [&terrain] { terrain.RefreshMeshBounds(); })
        .Smooth();
  }
  Step("decals_smoothing");
}

void CommonLevelContentController::StartCamera() {
  // May be null, for instance in a scene without a camera. The uses below check for it, and the
  // turn camera is made all the same.
  engine::Camera* camera = engine::Camera::GetMain();
  terrain::TerrainController* terrain = GetTerrainController();
  if (camera != nullptr) camera->SetBackgroundColor(color_scheme_->SkyTopColor());
  const auto* bounds = terrain->BoundsHolder();
  CameraController* rig = camera_controller_.Get();
  // A terrain without a bounds holder gives the rig empty visible bounds.
  if (rig != nullptr) rig->Initialize(feedback_.get(), bounds != nullptr ? bounds->VisibleBounds() : foundation::Bounds{});
  if (bounds != nullptr) {
    const auto level = bounds->LevelBounds();
    // Keeps the weapon cameras within the level's rectangle. Only x and y count, and without
    // bounds no confiner is set.
    GetWeaponCameraController().SetConfiner({level.min.x, level.min.y}, {level.max.x, level.max.y});
  }
  // Made with or without a rig, so the flow builder gets a turn camera in both cases; a null rig
  // is passed on as it is.
  turn_camera_ = std::make_unique<LevelTurnCamera>(rig, GetWeaponCameraController());
  // Without a rig the main camera shows the whole ground.
  if (rig == nullptr && camera != nullptr && bounds != nullptr && frameCamera && frameAspect > 0.0f) {
    // Example: a ground from x -20 to 20 is 40 wide. With frameAspect 2 the height is 40 / 2 = 20,
    // and with the highest point at y 3 and frameBelowSurface 5 the frame's y is -2, so FrameRect
    // gets -20, -2, 40 and 20.
    const foundation::Bounds& ground = bounds->TerrainBounds();
    float highest = ground.max.y;
    if (const terrain::TerrainSpline* spline = terrain->Spline(); spline != nullptr && spline->SplinePointsCount() > 0) {
      // Starts again from the first spline point, so the top of the bounds box, which may differ
      // from the real surface, counts only when there are no points.
      highest = spline->SplinePoints().front().Position.y;
      for (const auto& point : spline->SplinePoints()) highest = std::max(highest, point.Position.y);
    }
    const float width = ground.max.x - ground.min.x;
    camera->FrameRect(ground.min.x, highest - frameBelowSurface, width, width / frameAspect);
  }
  // Without a background controller the colour scheme's background stands still under the level.
  if (const std::string& name = color_scheme_->BackgroundTemplate();
      !background_controller_ && !name.empty() && level_root_ != nullptr) {
    // Kept in background_ because the teardown has to destroy it; the scene's own background
    // controller is not involved here.
    background_ = engine::InstantiateTemplate(name, level_root_);
    // The template's sky gradients take the colours of this battle's scheme in place of the ones
    // saved with them.
    for (const auto& sky : background_->GetComponentsInChildren<engine::SkyGradientRenderer>()) {
      sky->topColor = color_scheme_->SkyTopColor();
      sky->bottomColor = color_scheme_->SkyBottomColor();
    }
  }
  Step("camera");
}

void CommonLevelContentController::StartWeapons() {
  // The content's own settings are made even when the game's line-up plays: the weapons manager,
  // the shots, the AI's aim and AimAt all read their numbers here and so agree with one another.
  settings_ = std::make_unique<vehicles::DuelSettings>(engine::GetContentRoot(), vehicles::DuelTankValues{});
  // One updater for weapons, vehicles and boxes. It moves only when this component's Update and
  // FixedUpdate pass the time on, so these parts stop together with the content.
  updater_ = std::make_shared<foundation::UpdaterService>();
  // A child made here stays wired after the teardown, so the next battle in the same scene uses it
  // again.
  if (!weapons_manager_) weapons_manager_ = ChildComponent<weapons::WeaponsManager>(GetTransform(), "Weapons");
  if (!affect_manager_) affect_manager_ = ChildComponent<weapons::AffectManager>(GetTransform(), "Affects");
  terrain::TerrainController* terrain = GetTerrainController();
  // Most of these services are borrowed pointers into members of the content. Those members must
  // therefore outlive the weapons manager's Deinitialize, which is why the teardown resets them
  // later.
  weapons::WeaponsManagerServices services;
  if (const auto* bounds = terrain->BoundsHolder()) services.WeaponBounds = bounds->LevelBounds();
  services.LevelFlowEvents = level_flow_events_;
  services.WeaponEvents = weapon_events_.get();
  services.AffectEvents = affect_events_.get();
  services.TerrainEvents = terrain_events_.get();
  services.MotionResolver = &terrain->GetMotionResolver();
  services.ExternalGameSettingsService = settings_.get();
  services.ColorScheme = color_scheme_;
  services.FxController = terrain->FxController();
  services.WindPowerCalculator = wind_.get();
  services.Updater = updater_;
  services.FeedbackEvents = feedback_.get();
  // The controller that StartCamera has confined, be it the rig's or the content's own.
  services.WeaponCameraController = &GetWeaponCameraController();
  services.SoundManager = foundation::CachedServices::SoundManager().get();
  weapons_manager_.Get()->Initialize(services);
  Step("weapons");
}

// The point where a mode supplies its own team manager, as the campaign does for a stage with a
// fort. StartTeams sets the template, positions and services afterwards, so an override only has
// to construct the manager.
std::unique_ptr<teams::TeamManager> CommonLevelContentController::CreateTeamManager() const {
  return std::make_unique<teams::TeamManager>();
}

void CommonLevelContentController::StartTeams(engine::Transform& levelRoot) {
  terrain::TerrainController* terrain = GetTerrainController();
  // One explosion template for the battle: it goes into the tank services here and onto each
  // vehicle's controller at the end of this method.
  death_explosion_ = vehicles::MakeDeathExplosion(deathCraterRadius);
  vehicles::DuelTankServices tankServices;
  tankServices.initialization.LevelRoot = &levelRoot;
  tankServices.initialization.PresentationSettingsByActorTypes = {
      {vehicles::ActorType::Player, vehicles::VehiclePresentationSettings{}}};
  tankServices.initialization.LevelFlowEvents = level_flow_events_;
  tankServices.initialization.FeedbackEvents = feedback_.get();
  tankServices.initialization.TerrainEvents = terrain_events_.get();
  tankServices.initialization.ColorScheme = color_scheme_;
  tankServices.initialization.FxController = terrain->FxController();
  tankServices.initialization.Updater = updater_;
  tankServices.commonData = common_;
  tankServices.settings = settings_.get();
  tankServices.deathExplosion = death_explosion_;
  // Built from the services gathered above, so these have to be complete by now. The team manager
  // receives it as its tank template below.
  const auto controllerTemplate = vehicles::DuelControllerTemplate(tankServices);

  // The AI manager goes to the teams before it starts (it takes the vehicles as they are then).
  const auto aiFile = engine::ContentFilePath(engine::GetContentRoot(), aiConfigs, "aiConfigs");
  const auto aiText = engine::ReadContentJson(aiFile);
  // A mode's own sets, when the file gives that mode any, stand in for the common ones.
  ai_manager_ = std::make_unique<teams::AiManager>(vehicles::ReadAiConfigsContainers(aiText, aiFile.string()),
                                                   vehicles::ReadAiModeOverrides(aiText, aiFile.string()));

  // The line-up: the init data's, else the game's common matchmaking, else the scene's own.
  std::shared_ptr<teams::MatchmakingData> lineUp =
      init_data_ ? std::dynamic_pointer_cast<teams::MatchmakingData>(init_data_->GetMatchmakingData()) : nullptr;
  // Init data without matchmaking, or with matchmaking of another kind, ends up here as null, just
  // like no init data at all.
  if (!lineUp) lineUp = vehicles::MakeGameLineUp();
  // True also for a line-up that came with the init data. It decides which weapons, vehicles and
  // settings services the teams and later the boxes use.
  uses_game_line_up_ = lineUp != nullptr;
  if (!uses_game_line_up_) {
    // The scene's own line-up: five tanks a side with this one weapon, made over duel services so
    // that it does not depend on the game's garage.
    const std::vector<std::string> weapons{"weapons/arc_shell"};
    duel_weapons_ = std::make_unique<vehicles::DuelWeaponsService>(*settings_, weapons);
    // What the boxes hand out comes from a garage of its own: the tanks start with the shell only.
    if (!boxWeaponTemplates.empty())
      box_weapons_ = std::make_unique<vehicles::DuelWeaponsService>(*settings_, boxWeaponTemplates);
    // Held in members, as the duel weapons are, because the team manager gets raw pointers to both
    // further down.
    duel_vehicles_ = std::make_unique<vehicles::DuelVehiclesService>(*settings_);
    lineUp = vehicles::MakeDuelLineUp({.teamSize = 5,
                                       .leftSkin = "vehicles/skins/tank_vask_skin",
                                       .rightSkin = "vehicles/skins/tank_bruno_skin",
                                       .weaponTemplates = weapons,
                                       .health = 300,
                                       .baseDamage = 100,
                                       .armor = 0.0f},
                                      *duel_weapons_);
    for (const auto& wave : lineUp->Data()) {
      if (!wave) continue;
      // The side's difficulty also decides who steers. With leftAiDifficulty 0 and
      // rightAiDifficulty 60, the left tanks become player tanks and the right ones computer tanks
      // of difficulty 60.
      const int difficulty = wave->GetTeamType() == settings::TeamType::Left ? leftAiDifficulty : rightAiDifficulty;
      for (const auto& vehicle : wave->VehicleCreationData()) {
        if (!vehicle) continue;
        vehicle->ActorType = difficulty > 0 ? vehicles::ActorType::Ai : vehicles::ActorType::Player;
        vehicle->AiDifficulty = difficulty;
      }
    }
  }

  team_manager_ = CreateTeamManager();
  team_manager_->tankControllerTemplate = controllerTemplate;
  // Until the battle screen's own views exist both sides show what the player's tank shows.
  vehicles::VehiclePresentationSettings shown;
  // Looks for the player's entry. If several match, the last one counts; if none does, the default
  // presentation stays.
  for (const auto& entry : teams::LoadPresentationSettings())
    if (entry.ActorType == vehicles::ActorType::Player && entry.PresentationSettings) shown = *entry.PresentationSettings;
  team_manager_->tankPresentationSettingsByActorTypes = {{vehicles::ActorType::Player, shown},
                                                         {vehicles::ActorType::Ai, shown}};
  // The two sides face each other: the left team looks right and the right team looks left, with
  // the same following distance.
  team_manager_->teamPositions = {
      {settings::TeamType::Left, leftPosition, followingDistance, vehicles::VehicleDirection::Right},
      {settings::TeamType::Right, rightPosition, followingDistance, vehicles::VehicleDirection::Left}};
  teams::TeamManagerData data;
  data.LevelRoot = &levelRoot;
  data.VehicleCommonData = common_;
  data.AiManager = ai_manager_.get();
  data.LevelFlowEvents = level_flow_events_;
  data.FeedbackEvents = feedback_.get();
  data.TerrainEvents = terrain_events_.get();
  data.AffectEvents = affect_events_.get();
  data.ColorScheme = color_scheme_;
  data.MatchmakingData = lineUp;
  // The services must match the line-up. The scene's own line-up was made over duel_weapons_, so
  // it is looked up there and not in the game's cached services.
  if (uses_game_line_up_) {
    // The cast of a missing service gives null, so an absent tanks service and one of another kind
    // look the same to the team manager.
    data.TanksService = dynamic_cast<vehicles::IVehiclesService*>(foundation::CachedServices::Tanks().get());
    data.WeaponsService = foundation::CachedServices::Weapons().get();
    data.ExternalGameSettingsService = foundation::CachedServices::ExternalGameSettingsService().get();
  } else {
    data.TanksService = duel_vehicles_.get();
    data.WeaponsService = duel_weapons_.get();
    data.ExternalGameSettingsService = settings_.get();
  }
  data.CustomVehiclesService = foundation::CachedServices::CustomVehicles().get();
  // The weapons manager's own settings (see StartWeapons).
  data.ShotSettingsService = settings_.get();
  // Without init data the battle counts as a common one; StartAi uses the same fallback, which
  // keeps teams and AI in one mode.
  data.GameMode = init_data_ ? init_data_->Mode() : settings::GameMode::Common;
  data.FxController = terrain->FxController();
  data.MotionResolver = &terrain->GetMotionResolver();
  data.Updater = updater_;
  // Passed in each mode; it has a use only for a team manager that places a fort.
  data.FortPosition = terrain->FortSplinePosition();
  // Creates the vehicles and raises the first spawn, so the fields set on the manager above and
  // the affect manager's start have to come before it.
  team_manager_->Initialize(std::move(data));

  int number = 0;
  for (const auto& entity : team_manager_->AllVehicleEntities()) {
    // Tanks, and the computer's forts and kamikaze units of a campaign stage.
    vehicles::VehicleController* tank = entity->Controller();
    // Ends the creation of the battle at once, because the lines below write to the controller.
    if (tank == nullptr) throw vehicles::VehicleException("A vehicle entity has no controller");
    // The running number keeps the names apart when vehicles share an id: the first is number 0,
    // counted across both teams.
    tank->GetGameObject().SetName("Tank " + entity->CreationData()->Id + " " + std::to_string(number++));
    // The push controller is optional; where there is one, it casts against the same ground layers
    // the tank services name.
    if (auto* push = tank->pushController.Get()) push->targetCastLayer = tankServices.groundLayers;
    tank->explosionTemplate = death_explosion_;
  }
  Step("teams");
}

void CommonLevelContentController::StartBattlefieldObjects(engine::Transform& levelRoot) {
  // With the switch off objects_ stays null. The ground's props are then not spawned, the boxes
  // are skipped, and the rewards, the observers and the AI work without terrain objects.
  if (!battlefieldObjects) return;
  terrain::TerrainController* terrain = GetTerrainController();
  objects_ = std::make_unique<vehicles::DuelBattlefieldObjects>();
  vehicles::DuelBattlefieldObjects::Services services;
  services.terrain = terrain;
  services.levelFlowEvents = level_flow_events_;
  services.terrainEvents = terrain_events_.get();
  services.colorScheme = color_scheme_;
  services.parent = &levelRoot;
  // Copies the entities as they are now, which is why the teams must have been started before.
  services.vehicles =
      level::VehicleEntities(team_manager_->AllVehicleEntities().begin(), team_manager_->AllVehicleEntities().end());
  services.feedbackEvents = feedback_.get();
  services.soundManager = foundation::CachedServices::SoundManager().get();
  services.tapticService = foundation::CachedServices::TapticService().get();
  services.teamManager = team_manager_.get();
  services.affectEvents = affect_events_.get();
  // Asks the affect manager for its registry interface; the result is null if it does not offer
  // one.
  services.affectables = dynamic_cast<weapons::IAffectablesRegistry*>(affect_manager_.Get());
  if (weapons::AffectManager* affects = affect_manager_.Get())
    services.affectRanges = [affects] { return affects->ActiveAffectsRanges(); };
  // The turn flow is the level's: its builder receives the interactable objects' manager and
  // events through the getters above.
  services.runFlowSteps = false;
  objects_->Build(services);
  Step("terrain_objects");
  // The ground's props, away from the tanks.
  if (auto* props = props_spawner_.Get()) {
    // The motions must be handed over before SpawnAll, or the props would be placed without regard
    // to where the vehicles stand. Entities without a controller are left out.
    std::vector<const terrain::ITerrainMotion*> motions;
    for (const auto& entity : team_manager_->AllVehicleEntities())
      if (entity->Controller() != nullptr) motions.push_back(entity->Controller()->Motion());
    props->SetVehicleMotions(std::move(motions));
    props->SpawnAll();
    Step("props");
  }
}

void CommonLevelContentController::StartAi() {
  terrain::TerrainController* terrain = GetTerrainController();
  teams::AiManagerParts parts;
  parts.levelFlowEvents = level_flow_events_;
  parts.terrainSpline = terrain->Spline();
  // Without a bounds holder the AI keeps the default motion bounds.
  if (const auto* bounds = terrain->BoundsHolder()) parts.motionBounds = bounds->MotionBounds();
  parts.teamManager = team_manager_.get();
  parts.weaponsManager = weapons_manager_.Get();
  parts.affectManager = affect_manager_.Get();
  parts.gameMode = init_data_ ? init_data_->Mode() : settings::GameMode::Common;
  parts.windPowerCalculator = wind_.get();
  parts.customVehicles = foundation::CachedServices::CustomVehicles().get();
  // The ground objects the computer steers by, as they stand when it plans.
  parts.mapItems = [this](vehicles::AiMapItemKind kind) {
    // The list is collected anew at each call, so boxes that have landed or gone since the last
    // turn are taken into account. Without battlefield objects it is empty.
    std::vector<float> items;
    if (!objects_) return items;
    if (kind != vehicles::AiMapItemKind::BonusBox) return objects_->AiMapItems(kind);
    // Boxes are found among the manager's active terrain objects by their type; the other kinds
    // come ready from the battlefield objects. A box without a motion has no place on the spline
    // and is left out.
    if (const terrain::TerrainObjectsManager* manager = objects_->Manager())
      for (const auto& object : manager->ActiveObjects())
        if (const auto* box = dynamic_cast<const BonusBox*>(object.get()))
          if (const auto* motion = box->motion.Get()) items.push_back(motion->SplinePosition());
    return items;
  };
  // The templates' motions carry no remote numbers; the content's weapon settings give them.
  vehicles::DuelSettings* settings = settings_.get();
  // Fills aim and length and returns whether a shot was found. The settings are held as a raw
  // pointer, which is sound because the teardown resets the AI manager before settings_.
  parts.aimSolver = [settings](weapons::Weapon& weapon, const vehicles::VehicleController& shooter,
                               engine::Vector2 normal, engine::Vector2 start, engine::Vector2 target,
                               terrain::TerrainSpline& spline, std::optional<float> minAngle, engine::Vector2 wind,
                               engine::Vector2& aim, float& length) {
    const std::string& id = weapon.ExternalSettingsId();
    // Arc weapons are solved from the speed and gravity in the settings, with gravity acting on y
    // alone.
    if (settings != nullptr && settings->GetWeaponConfig(id, false).MotionType() == weapons::WeaponMotionTypes::Arc) {
      const auto& values = settings->GetWeaponSettings(id, false);
      return weapons::ArcTrajectory::TryGetAimVector(spline, minAngle, values.MaxSpeed(), {0.0f, values.Gravity()},
                                                     normal, start, target, wind, aim, length);
    }
    auto motion = weapon.MainMotion();
    // Weapons other than arcs are solved by their own motion, if it needs aiming at all.
    if (motion && motion->IsRequireAiming())
      return motion->TryGetAimVector(shooter, normal, start, target, spline, minAngle, wind, aim, length);
    // The rest aim straight at the target, without regard to wind or ground. From (0, 0) to (3, 4)
    // the length is 5 and the aim (0.6, 0.8). When start and target coincide the aim is (1, 0),
    // which avoids a division by zero.
    const engine::Vector2 delta = target - start;
    length = delta.Magnitude();
    aim = length > 0.0f ? delta / length : engine::Vector2{1.0f, 0.0f};
    return true;
  };
  ai_manager_->Initialize(std::move(parts));
  Step("ai");
}

// Called only while the handle is empty. The child remains after the teardown, so a later battle
// in the same scene initializes the same manager again.
std::shared_ptr<BonusBoxManager> CommonLevelContentController::CreateBonusBoxManager() {
  return ChildComponent<BonusBoxManager>(GetTransform(), "Bonus Boxes").Lock();
}

void CommonLevelContentController::StartBonusBoxes(engine::Transform& levelRoot) {
  RegisterBonusBoxComponents();
  // The same choice as in StartTeams, so the boxes read their numbers from the side that supplied
  // the line-up.
  settings::IExternalGameSettingsService* settings =
      uses_game_line_up_ ? foundation::CachedServices::ExternalGameSettingsService().get() : settings_.get();
  // Boxes are terrain objects and cannot exist without their manager. Leaving here is no failure:
  // the level goes on, and GetBonusBoxManager gives no manager that was not initialized.
  if (settings == nullptr || !objects_ || objects_->Manager() == nullptr) {
    engine::LogWarning("Level content: no game settings or terrain objects, the battle plays without boxes");
    return;
  }
  if (!bonus_box_manager_) bonus_box_manager_ = CreateBonusBoxManager();
  try {
    // The game's remote settings hold the boxes' numbers; the scene's own line-up reads the files it names.
    const settings::BonusBoxGeneralSettingsContainer* general = nullptr;
    const settings::BonusBoxSpawnSettingsContainer* spawn = nullptr;
    if (uses_game_line_up_) {
      general = &settings->BonusBoxGeneralSettings();
      spawn = &settings->BonusBoxSpawnSettings();
    } else {
      // Both files are needed; naming just one counts as naming none.
      if (bonusBoxGeneralSettings.empty() || bonusBoxSpawnSettings.empty()) {
        engine::LogInfo("Level content: the scene's own line-up names no box settings, it plays without boxes");
        bonus_box_manager_.Get()->Deinitialize();
        return;
      }
      // Kept in members, because the manager is handed references to these containers and not to
      // the local pointers.
      own_box_general_settings_ = LoadOwnSettings<settings::BonusBoxGeneralSettingsContainer>(
          bonusBoxGeneralSettings, "CommonLevelContentController.bonusBoxGeneralSettings");
      own_box_spawn_settings_ = LoadOwnSettings<settings::BonusBoxSpawnSettingsContainer>(
          bonusBoxSpawnSettings, "CommonLevelContentController.bonusBoxSpawnSettings");
      general = own_box_general_settings_.get();
      spawn = own_box_spawn_settings_.get();
    }
    terrain::TerrainController* terrain = GetTerrainController();
    terrain::ModuleCommonSettings common;
    common.MainManager = objects_->Manager();
    common.TerrainObjectEvents = &objects_->ObjectEvents();
    common.MotionResolver = &terrain->GetMotionResolver();
    common.TerrainEvents = terrain_events_.get();
    common.LevelFlowEvents = level_flow_events_;
    common.FeedbackEvents = feedback_.get();
    common.LevelRoot = &levelRoot;
    common.FxController = terrain->FxController();
    common.SoundManager = foundation::CachedServices::SoundManager().get();
    // The module works over the same box hub as the manager below and shares the updater of the
    // weapons and vehicles.
    bonus_box_module_ = std::make_unique<BonusBoxModule>(common, *bonus_box_events_, updater_);
    BonusBoxManagerServices services;
    // What a box can hand out: the game's weapons for the game's line-up, otherwise the boxes' own
    // garage, and if the scene names no box weapons, the one the duel tanks start with.
    services.Weapons = uses_game_line_up_ ? foundation::CachedServices::Weapons().get()
                       : box_weapons_         ? box_weapons_.get()
                                              : duel_weapons_.get();
    services.Settings = settings;
    weapons::AffectManager* affects = affect_manager_.Get();
    // Read when asked: the zones change during the battle.
    auto affectRanges = [affects] { return affects ? affects->ActiveAffectsRanges() : foundation::MinMaxFloatList{}; };
    bonus_box_manager_.Get()->Initialize(terrain->GetMotionResolver(), *bonus_box_events_, *general, *spawn,
                                         levelRoot, *team_manager_, foundation::CachedServices::PlayerPrefs().get(),
                                         affectRanges, init_data_, services);
    Step("bonus_boxes");
  } catch (...) {
    // A battle without boxes still plays.
    engine::LogCurrentException("level content: the bonus boxes");
    // Undoes a half-finished start in the order the teardown uses, module before manager, so that
    // nothing half-made takes part in the battle.
    if (bonus_box_module_) bonus_box_module_->Deinitialize();
    bonus_box_module_.reset();
    if (auto* manager = bonus_box_manager_.Get()) manager->Deinitialize();
  }
}

void CommonLevelContentController::StartBackground() {
  BackgroundController* background = background_controller_.Get();
  // Without a controller the standing background from StartCamera is the one that shows.
  if (background == nullptr) return;
  if (AnchorsContainer::Instance() != nullptr)
    AnchorsContainer::SetActivePositionZ(background->GetTransform(), AnchorType::Background);
  // The layers move after the rig has placed the camera for the frame.
  CameraUpdateSource updates;
  engine::Camera* camera = engine::Camera::GetMain();
  // An initialized rig's output camera is preferred over the main one. Without such a rig, updates
  // stays empty and the background gets no signal to follow.
  if (CameraController* rig = camera_controller_.Get(); rig != nullptr && rig->IsInitialized()) {
    if (engine::Camera* output = rig->MainCamera()) camera = output;
    updates.subscribe = [rig](std::function<void()> handler) { return rig->OnCameraUpdated.Subscribe(std::move(handler)); };
    updates.unsubscribe = [rig](int token) { rig->OnCameraUpdated.Unsubscribe(token); };
  }
  background->Initialize(camera, *color_scheme_, std::move(updates));
  Step("background");
}

void CommonLevelContentController::StartAudioAnnouncer() {
  AudioAnnouncer* announcer = audio_announcer_.Get();
  if (announcer == nullptr) return;
  const auto sounds = foundation::CachedServices::SoundManager();
  // The announcer cannot work without sound, so its whole start is left out and the battle goes
  // on.
  if (!sounds) {
    engine::LogWarning("Level content: no sound manager, the battle plays without its announcer");
    return;
  }
  // Takes the entities and the acting vehicle as they stand now, so the teams have to be there
  // already.
  announcer->Initialize(*level_flow_events_, *feedback_,
                        level::VehicleEntities(team_manager_->AllVehicleEntities().begin(),
                                               team_manager_->AllVehicleEntities().end()),
                        team_manager_->ActingVehicleEntity(), *sounds, *perfect_events_);
  Step("audio_announcer");
}

void CommonLevelContentController::StartGameplayRewards() {
  GameplayRewardsManager* rewards = gameplay_rewards_manager_.Get();
  if (rewards == nullptr) return;
  const auto prefs = foundation::CachedServices::PlayerPrefs();
  const auto soft = prefs ? prefs->SoftCurrency() : nullptr;
  // Covers both absent saved data and saved data without a soft currency.
  if (!soft) {
    engine::LogWarning("Level content: no saved soft currency, animals pay nothing in this battle");
    return;
  }
  teams::TeamManager* teams = team_manager_.get();
  // The question whose turn it is gets answered at the moment of asking, not now. The raw pointer
  // holds because the rewards are deinitialized before the team manager is reset.
  rewards->Initialize(objects_ ? &objects_->ObjectEvents() : nullptr, *soft,
                      [teams] { return teams->IsActingTeamPlayer(); });
  Step("gameplay_rewards");
}

// The two observers are independent of each other: a missing experience service does not keep the
// perfect observer from starting.
void CommonLevelContentController::StartObservers() {
  terrain::TerrainObjectEvents* objectEvents = objects_ ? &objects_->ObjectEvents() : nullptr;
  if (ExperienceObserver* experience = experience_observer_.Get()) {
    if (const auto bonus = foundation::CachedServices::ExperienceBonusService()) {
      experience->Initialize(*bonus, objectEvents, *perfect_events_, *level_flow_events_, *team_manager_);
      Step("experience");
    } else {
      engine::LogWarning("Level content: no experience bonus service, this battle earns no experience");
    }
  }
  if (PerfectObserver* perfect = perfect_observer_.Get()) {
    perfect->Initialize(*level_flow_events_, *perfect_events_, *team_manager_);
    Step("perfect");
  }
}

void CommonLevelContentController::StartTankCapsules() {
  terrain::TankCapsulesManager* capsules = tank_capsules_manager_.Get();
  if (capsules == nullptr) return;
  // The capsules find the game's particle service when they play an effect.
  capsules->Initialize(foundation::CachedServices::SoundManager().get(), nullptr,
                       &GetTerrainController()->GetMotionResolver(), AnchorsContainer::Instance());
  // The handle alone does not tell whether the capsules were started; the getter and the teardown
  // go by this flag.
  tank_capsules_started_ = true;
  Step("capsules");
}

// Null for a wired manager that has not been started, so the competition's flow does not receive
// one that is not ready.
terrain::TankCapsulesManager* CommonLevelContentController::GetTankCapsulesManager() const noexcept {
  return tank_capsules_started_ ? tank_capsules_manager_.Get() : nullptr;
}

void CommonLevelContentController::StartBoosters() {
  const auto boosterFile = engine::GetContentRoot() / "settings/Balance/BoosterSettings.json";
  booster_settings_ =
      settings::DeserializeSettings<settings::BoosterSettingsContainer>(engine::ReadContentText(boosterFile));
  // Booster settings are required: unlike a failure of the boxes, an empty file ends the creation
  // of the battle.
  if (!booster_settings_) throw vehicles::VehicleException("Empty booster settings " + boosterFile.string());
  // Holds references to the team manager, the settings and the booster hub, so the teardown
  // releases it before the team manager.
  booster_manager_ = std::make_unique<teams::BoosterLevelManager>(
      *team_manager_, &GetTerrainController()->GetMotionResolver(), *booster_settings_, *booster_events_);
  booster_manager_->Initialize();
  Step("boosters");
}

void CommonLevelContentController::Deinitialize() {
  // Makes a repeated call do nothing, as when the scene is destroyed after the level has already
  // been torn down.
  if (!IsInitialized()) return;
  // The vehicles stay until the last step: later steps may still reach them.
  std::vector<std::shared_ptr<vehicles::VehicleEntity>> vehicles;
  // So do the terrain's and the objects' trees (a level scene reused for another battle starts bare).
  std::vector<std::shared_ptr<engine::GameObject>> trees;
  // Taken before the first step runs, because the managers drop their own references on the way
  // and the trees could not be found afterwards.
  if (auto terrain = terrain_manager_->GetTerrainController()) trees.push_back(terrain->GetGameObject().GetPtr());
  if (objects_ && objects_->Root()) trees.push_back(objects_->Root());
  if (background_) trees.push_back(background_);
  // A copy of the list, since the manager's own is gone once the teams are torn down.
  if (team_manager_)
    vehicles.assign(team_manager_->AllVehicleEntities().begin(), team_manager_->AllVehicleEntities().end());
  // Runs one step and logs what it throws, so one failure does not keep the later parts from being
  // released. The step is recorded in both cases, which means an entry shows that it was tried,
  // not that it succeeded.
  const auto guarded = [this](const char* step, auto&& action) {
    try {
      action();
    } catch (...) {
      engine::LogCurrentException(std::string("level content teardown: ") + step);
    }
    Step((std::string("teardown:") + step).c_str());
  };
  guarded("experience", [this] {
    if (auto* experience = experience_observer_.Get()) experience->Deinitialize();
  });
  // 2: the quests observer (not in this battle yet).
  // 3: the colour scheme's link; the scheme itself goes last, every manager has read it.
  guarded("color_scheme", [] {});
  guarded("terrain", [this] {
    if (auto* terrain = GetTerrainController()) terrain->Deinitialize();
    // The blasts' embers and sparks still playing end with the battle.
    terrain::ExplosionVfxSpawner::ReleaseBlastEffects();
  });
  guarded("camera", [this] {
    // The cameras go back before the rig is deinitialized, because the controller that lent them
    // may be the rig's own.
    GetWeaponCameraController().ReturnAllCameras();
    if (auto* rig = camera_controller_.Get(); rig != nullptr && rig->IsInitialized()) rig->Deinitialize();
  });
  guarded("ai", [this] {
    if (ai_manager_) ai_manager_->Deinitialize();
  });
  // A scene unloaded under the battle may have destroyed vehicles first: their teams cannot be torn
  // down any more, only let go of.
  bool vehiclesGone = false;
  // One destroyed vehicle is enough to count the teams as gone. Entities without a controller say
  // nothing either way.
  for (const auto& entity : vehicles)
    if (auto* controller = entity ? entity->Controller() : nullptr; controller && controller->GetGameObject().IsDestroyed())
      vehiclesGone = true;
  guarded("teams", [this, vehiclesGone] {
    if (!team_manager_) return;
    // Giving up ownership leaves the object in place without running its destructor. The booster
    // manager refers to it and is deinitialized only some steps later. The reset further down then
    // finds null.
    if (vehiclesGone) {
      engine::LogWarning("Level content: the vehicles went before the battle's teardown; their teams are dropped");
      (void)team_manager_.release();
      return;
    }
    team_manager_->Deinitialize();
  });
  guarded("weapons", [this] {
    if (auto* manager = weapons_manager_.Get()) manager->Deinitialize();
  });
  guarded("affects", [this] {
    if (auto* affects = affect_manager_.Get()) affects->Deinitialize();
  });
  guarded("background", [this] {
    if (auto* background = background_controller_.Get()) background->Deinitialize();
  });
  // Terrain objects, debris and interactable objects go together (their own teardown order).
  guarded("terrain_objects", [this] {
    // Runs while the terrain manager is still up; that one follows several steps later.
    if (objects_) objects_->Teardown(true);
  });
  guarded("audio_announcer", [this] {
    if (auto* announcer = audio_announcer_.Get()) announcer->Deinitialize();
  });
  // 13: debris went with the terrain objects.
  guarded("bonus_boxes", [this] {
    // The module goes before the manager. Both may be missing when the boxes were skipped or their
    // start failed.
    if (bonus_box_module_) bonus_box_module_->Deinitialize();
    if (auto* manager = bonus_box_manager_.Get()) manager->Deinitialize();
  });
  guarded("perfect", [this] {
    if (auto* perfect = perfect_observer_.Get()) perfect->Deinitialize();
  });
  // The controller was deinitialized in the terrain step; now its manager lets go of it. The
  // terrain's game object lives on in trees until the end.
  guarded("terrain_manager", [this] { terrain_manager_->Deinitialize(); });
  guarded("boosters", [this] {
    if (booster_manager_) booster_manager_->Deinitialize();
  });
  guarded("capsules", [this] {
    if (tank_capsules_started_)
      if (auto* capsules = tank_capsules_manager_.Get()) capsules->Deinitialize();
    // Lowered even when the handle has gone empty, so the getter gives null from here on.
    tank_capsules_started_ = false;
  });
  guarded("gameplay_rewards", [this] {
    if (auto* rewards = gameplay_rewards_manager_.Get()) rewards->Deinitialize();
  });
  guarded("wind", [this] {
    // The start may have failed before the wind was initialized, so its existence alone is not
    // enough.
    if (wind_ && wind_->IsInitialized()) wind_->Deinitialize();
  });
  // 21: the interactable objects went with the terrain objects.
  engine::Tweens::KillTarget(this);
  // Objects are freed only now, after the steps above have run, and users go before what they use:
  // boosters and AI before the team manager, and the team manager before the duel services it was
  // given raw pointers to.
  bonus_box_module_.reset();
  objects_.reset();
  turn_camera_.reset();
  booster_manager_.reset();
  ai_manager_.reset();
  team_manager_.reset();
  duel_vehicles_.reset();
  duel_weapons_.reset();
  box_weapons_.reset();
  // Now the vehicles themselves.
  for (const auto& entity : vehicles)
    if (auto* controller = entity ? entity->Controller() : nullptr)
      if (!controller->GetGameObject().IsDestroyed()) engine::Destroy(controller->GetGameObject());
  // Lets go of the copied entities before the trees they stood on are destroyed.
  vehicles.clear();
  // A tree that went with its scene is already destroyed and is passed over.
  for (const auto& tree : trees)
    if (tree && !tree->IsDestroyed()) engine::Destroy(*tree);
  background_.reset();
  death_explosion_.reset();
  common_.reset();
  // Unloaded after the managers, vehicles and trees that were given the scheme. The pointer is
  // cleared below because its target is gone on either branch of StartTerrain.
  color_scheme_loader_.Unload();
  own_scheme_.reset();
  color_scheme_ = nullptr;
  color_scheme_id_.clear();
  // From here on Update and FixedUpdate do nothing.
  updater_.reset();
  // Freed after the weapons, AI and teams that held raw pointers to it.
  settings_.reset();
  // The level owns the hub, so it is only forgotten here. The content's own hubs stay until the
  // next Initialize replaces them.
  level_flow_events_ = nullptr;
  init_data_.reset();
  level_root_ = nullptr;
}

// A scene unloaded without the level's teardown still lets go of its battle.
void CommonLevelContentController::OnDestroy() {
  // The qualified name calls this class's teardown directly, without virtual dispatch to a
  // subclass.
  if (IsInitialized()) CommonLevelContentController::Deinitialize();
}

void CommonLevelContentController::Update() {
  // The updater exists from StartWeapons until the teardown; outside that span the frames pass
  // without effect.
  if (updater_) updater_->CustomUpdate(static_cast<float>(engine::Time::GetDeltaTime()));
}

void CommonLevelContentController::FixedUpdate() {
  if (updater_) updater_->CustomFixedUpdate(static_cast<float>(engine::Time::GetFixedDeltaTime()));
}

engine::Vector2 CommonLevelContentController::AimAt(const vehicles::VehicleEntity& acting,
                                                    engine::Vector2 target) const {
  auto* tank = dynamic_cast<vehicles::TankController*>(acting.Controller());
  // A vehicle that is no tank, a tank without an inventory, or a content without a running battle
  // gets a plain aim to the right.
  if (tank == nullptr || tank->WeaponsInventory() == nullptr || !settings_) return {1.0f, 0.0f};
  const auto& weaponTemplate = tank->WeaponsInventory()->SelectedWeaponTemplate();
  const engine::Vector3 start3 = tank->AimStartPoint();
  const engine::Vector2 start{start3.x, start3.y};
  // With no weapon selected the aim is level, towards the side the target is on; a target straight
  // above or below counts as right.
  if (!weaponTemplate) return {target.x >= start.x ? 1.0f : -1.0f, 0.0f};
  terrain::TerrainSpline* spline = GetTerrainController()->Spline();
  // Solves with the weapon's settings, the ground and the wind as it blows now. An empty result
  // means that no aim was found.
  if (const auto aim = weapons::AimWeaponAt(*settings_, weaponTemplate->ExternalSettingsId(), spline, start, target,
                                            wind_->GetWindPowerVector()))
    return *aim;
  // Falls back to 45 degrees upwards on the target's side: for a target to the left this gives
  // about (-0.71, 0.71), a vector of length 1.
  const float side = target.x >= start.x ? 1.0f : -1.0f;
  return {side * std::cos(kPi / 4.0f), std::sin(kPi / 4.0f)};
}

}  // namespace quillmoor::level
