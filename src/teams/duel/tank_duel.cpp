#include "teams/duel/tank_duel.h"

#include "teams/duel/duel_objects.h"

#include <cmath>

#include "battle/terrain/controller/terrain_controller.h"
#include "battle/terrain/props/ground_props_spawner.h"
#include "battle/terrain/terrain_bounds_holder.h"
#include "battle/terrain/terrain_spline.h"
#include "battle/vehicles/affects/affect_controller.h"
#include "battle/vehicles/aiming/register_aiming_components.h"
#include "battle/vehicles/boosters/booster_components_implementor.h"
#include "battle/vehicles/controller/register_controller_components.h"
#include "battle/vehicles/data/vehicle_exceptions.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/effects/register_effects_components.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "battle/vehicles/motion/register_vehicle_motion.h"
#include "battle/vehicles/parts/register_vehicle_parts.h"
#include "battle/vehicles/parts/vehicle_pointer_controller.h"
#include "battle/vehicles/skin/vehicle_skin.h"
#include "battle/vehicles/sound/vehicle_taptic.h"
#include "engine/scene/scene_changes.h"
#include "foundation/services/cached_services.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/motion/arc_trajectory.h"
#include "battle/weapons/shots/ground_weapons.h"
#include "battle/weapons/shots/register_weapon_components.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/register_physics_components.h"
#include "engine/render/camera.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"
#include "engine/tween/tween.h"
#include "battle/vehicles/motion/vehicle_push_controller.h"
#include "engine/physics/physics.h"
#include "foundation/effects/register_effect_components.h"
#include "foundation/updater/updater_service.h"
#include "settings/boosters/booster_settings_container.h"
#include "settings/conventions/settings_reader.h"
#include "teams/boosters/booster_level_manager.h"
#include "teams/duel/duel_ai.h"
#include "battle/vehicles/special/fort.h"
#include "teams/team_manager.h"

namespace quillmoor::vehicles {

namespace {

constexpr float kPi = 3.14159265f;
// The shoot state's spacing of the shots of one side.
constexpr double kTeammateShotDelay = 0.2;

template <class T>
std::shared_ptr<T> ChildComponent(engine::Transform& parent, const char* name) {
  return engine::GameObject::Create(name, &parent)->AddComponent<T>();
}

}  // namespace

TankDuel::TankDuel() = default;
TankDuel::~TankDuel() = default;

terrain::BattleGround* TankDuel::Ground() const {
  if (auto* ground = battle_ground_.Get()) return ground;
  return GetComponent<terrain::BattleGround>().get();
}

vehicles::TankEntity* TankDuel::Entity(int index) const {
  if (index < 0 || index >= static_cast<int>(entities_.size())) return nullptr;
  return entities_[static_cast<std::size_t>(index)].get();
}

TankController* TankDuel::Tank(int index) const {
  vehicles::TankEntity* entity = Entity(index);
  return entity != nullptr ? dynamic_cast<TankController*>(entity->Controller()) : nullptr;
}

void TankDuel::Build() {
  if (built_) return;
  terrain::BattleGround* ground = Ground();
  if (ground == nullptr) throw VehicleException("The tank duel needs a BattleGround");
  ground->Build();
  ground_ = std::dynamic_pointer_cast<terrain::BattleGround>(ground->shared_from_this());
  terrain::TerrainController* terrain = ground->Terrain();
  if (terrain == nullptr || ground->GetColorScheme() == nullptr)
    throw VehicleException("The tank duel's battle ground has no terrain");

  settings_ = std::make_unique<DuelSettings>(
      engine::GetContentRoot(), DuelTankValues{.health = health, .armor = armor, .speed = speed, .fuel = fuel});
  updater_ = std::make_shared<foundation::UpdaterService>();
  if (!weapons_manager_) weapons_manager_ = ChildComponent<weapons::WeaponsManager>(GetTransform(), "Weapons");
  if (!affect_manager_) affect_manager_ = ChildComponent<weapons::AffectManager>(GetTransform(), "Affects");

  // The weapon cameras stay inside the level.
  if (const auto* bounds = terrain->BoundsHolder()) {
    const auto level = bounds->LevelBounds();
    camera_controller_.SetConfiner({level.min.x, level.min.y}, {level.max.x, level.max.y});
  }
  weapons::StartGroundWeapons(*ground, {*weapons_manager_.Get(), *affect_manager_.Get(), weapon_events_, affect_events_,
                                        *settings_, wind_, updater_, &feedback_, &camera_controller_,
                                        soundManager ? soundManager : foundation::CachedServices::SoundManager().get()});
  // A barrel's or mine's shot (no shooter) is not the turn's shot: alone it ends no turn. The
  // weapons manager completes once every weapon in flight has finished, whoever fired it.
  shot_started_token_ = ground->GetLevelFlowEvents().SubscribeOnShotStarted([this](const level::ShotDataPtr& shot) {
    weapons_busy_ = true;
    if (!shot || shot->Shooter() != nullptr) shot_in_flight_ = true;
  });
  shot_completed_token_ = ground->GetLevelFlowEvents().SubscribeOnShootCompleted([this] {
    if (shot_in_flight_) OnShotCompleted();
  });
  built_ = true;

  common_ = std::make_shared<VehicleCommonData>();
  if (const auto* bounds = terrain->BoundsHolder()) common_->MotionBounds = bounds->MotionBounds();
  common_->MotionResolver = &terrain->GetMotionResolver();
  // Damage numbers and death explosions live under the duel, not under a tank.
  common_->LevelRoot = &GetTransform();
  death_explosion_ = MakeDeathExplosion(deathCraterRadius);

  // What the computer's extra units (kamikaze, forts) are built with; the sides' tanks get the same
  // through the team manager.
  DuelTankServices tankServices;
  tankServices.initialization.LevelRoot = &GetTransform();
  tankServices.initialization.PresentationSettingsByActorTypes = {{ActorType::Player, VehiclePresentationSettings{}}};
  tankServices.initialization.LevelFlowEvents = &ground->GetLevelFlowEvents();
  tankServices.initialization.FeedbackEvents = &feedback_;
  tankServices.initialization.TerrainEvents = &ground->GetTerrainEvents();
  tankServices.initialization.ColorScheme = ground->GetColorScheme();
  tankServices.initialization.FxController = ground->Terrain() ? ground->Terrain()->FxController() : nullptr;
  tankServices.initialization.Updater = updater_;
  tankServices.initialization.SoundManager = soundManager;
  tankServices.initialization.TapticService = tapticService;
  tankServices.commonData = common_;
  tankServices.settings = settings_.get();
  tankServices.deathExplosion = death_explosion_;
  const auto controllerTemplate = DuelControllerTemplate(tankServices);
  DuelAi* ai = Ai();
  if (ai != nullptr) ai->Prepare(tankServices);

  // The line-up: the game's common matchmaking when the garage is up, else the scene's own.
  std::shared_ptr<teams::MatchmakingData> lineUp = useGameLineUp ? MakeGameLineUp() : nullptr;
  uses_game_line_up_ = lineUp != nullptr;
  if (!uses_game_line_up_) {
    duel_weapons_ = std::make_unique<DuelWeaponsService>(*settings_, weaponTemplates);
    duel_vehicles_ = std::make_unique<DuelVehiclesService>(*settings_);
    lineUp = MakeDuelLineUp({.teamSize = std::max(1, teamSize),
                             .leftSkin = leftSkin,
                             .rightSkin = rightSkin,
                             .weaponTemplates = weaponTemplates,
                             .health = health,
                             .baseDamage = baseVehicleDamage,
                             .armor = armor},
                            *duel_weapons_);
  }
  // The scene says which side the computer plays, and how well.
  if (ai != nullptr) ai->AssignActors(*lineUp);

  // The tanks feel the shots' status effects (fire burns them, frost locks them): the affect manager
  // registers them as they are reported spawned, and the team that kills a tank takes it out.
  affect_manager_.Get()->SetVehicleAffectableResolver([](vehicles::VehicleEntity& entity) -> weapons::IAffectable* {
    VehicleController* controller = entity.Controller();
    return controller != nullptr ? controller->AffectableComponent() : nullptr;
  });

  team_manager_ = std::make_unique<teams::TeamManager>();
  team_manager_->tankControllerTemplate = controllerTemplate;
  // Both sides are played at the keyboard for now: an opponent keeps its computer actor but shows
  // what the player's tank shows (the content's player presentation).
  VehiclePresentationSettings shown;
  for (const auto& entry : teams::LoadPresentationSettings())
    if (entry.ActorType == ActorType::Player && entry.PresentationSettings) shown = *entry.PresentationSettings;
  team_manager_->tankPresentationSettingsByActorTypes = {{ActorType::Player, shown}, {ActorType::Ai, shown}};
  team_manager_->teamPositions = {{settings::TeamType::Left, leftPosition, followingDistance, VehicleDirection::Right},
                                  {settings::TeamType::Right, rightPosition, followingDistance, VehicleDirection::Left}};
  teams::TeamManagerData data;
  data.LevelRoot = &GetTransform();
  data.VehicleCommonData = common_;
  data.LevelFlowEvents = &ground->GetLevelFlowEvents();
  data.FeedbackEvents = &feedback_;
  data.TerrainEvents = &ground->GetTerrainEvents();
  data.AffectEvents = &affect_events_;
  data.ColorScheme = ground->GetColorScheme();
  data.MatchmakingData = lineUp;
  // The computer's side acts through the AI manager (none: both sides at the keyboard).
  data.AiManager = tankServices.initialization.AiManager;
  if (uses_game_line_up_) {
    data.TanksService = dynamic_cast<IVehiclesService*>(foundation::CachedServices::Tanks().get());
    data.WeaponsService = foundation::CachedServices::Weapons().get();
    data.ExternalGameSettingsService = foundation::CachedServices::ExternalGameSettingsService().get();
  } else {
    data.TanksService = duel_vehicles_.get();
    data.WeaponsService = duel_weapons_.get();
    data.ExternalGameSettingsService = settings_.get();
  }
  // The duel's shots take their weapon settings from the duel's own: the aim previews must too.
  data.ShotSettingsService = settings_.get();
  data.CustomVehiclesService = foundation::CachedServices::CustomVehicles().get();
  // The ground's lighting lights the tanks too (it is initialised with the ground, before them).
  data.FxController = terrain->FxController();
  data.MotionResolver = &terrain->GetMotionResolver();
  data.SoundManager = soundManager;
  data.TapticService = tapticService;
  data.Updater = updater_;
  team_manager_->Initialize(std::move(data));

  // What differs per battle: names, the ground the pushes land on, the death crater, the scene's
  // armour; then the sides load their weapons and pick their acting tanks.
  int number = 0;
  for (const auto& entity : team_manager_->AllVehicleEntities()) {
    auto tankEntity = std::dynamic_pointer_cast<vehicles::TankEntity>(entity);
    auto* tank = tankEntity ? dynamic_cast<TankController*>(tankEntity->Controller()) : nullptr;
    if (tank == nullptr) throw VehicleException("The tank's controller template has no TankController");
    const std::string& id = tankEntity->CreationData()->Id;
    tank->GetGameObject().SetName(team_manager_->AllVehicleEntities().size() == 2 ? "Tank " + id
                                                                                  : "Tank " + id + " " +
                                                                                        std::to_string(number++));
    if (auto* push = tank->pushController.Get()) push->targetCastLayer = tankServices.groundLayers;
    tank->explosionTemplate = death_explosion_;
    if (!uses_game_line_up_) tankEntity->VehicleData()->SetMultipliers(std::nullopt, armor, std::nullopt);
    entities_.push_back(std::move(tankEntity));
  }
  team_manager_->InitializeNewVehicles();
  engine::PhysicsWorld::SyncTransforms();
  // A teammate told to fire with the acting tank fires 0.2 s after the one before it.
  for (const auto& [type, team] : team_manager_->Teams()) {
    team->OnShotRequested.Subscribe([this, side = team.get()] {
      if (auto* acting = side->ActingVehicleEntity(); acting != nullptr && acting->Controller() != nullptr)
        FireTeammates(*acting->Controller());
    });
  }
  // The battle's boosters, as the level sets them up with its content.
  const auto boosterFile = engine::GetContentRoot() / "settings/Balance/BoosterSettings.json";
  booster_settings_ =
      settings::DeserializeSettings<settings::BoosterSettingsContainer>(engine::ReadContentText(boosterFile));
  if (!booster_settings_) throw VehicleException("Empty booster settings " + boosterFile.string());
  booster_manager_ = std::make_unique<teams::BoosterLevelManager>(*team_manager_, &terrain->GetMotionResolver(),
                                                                  *booster_settings_, booster_events_);
  booster_manager_->Initialize();
  // The ground's props, placed through the battle's terrain objects manager once the tanks stand,
  // away from them.
  if (auto* props = props_spawner_.Get()) {
    std::vector<const terrain::ITerrainMotion*> motions;
    for (int i = 0; i < static_cast<int>(entities_.size()); ++i)
      if (TankController* tank = Tank(i)) motions.push_back(tank->Motion());
    props->SetVehicleMotions(std::move(motions));
    props->SpawnAll();
  }
  objects_ = std::make_unique<DuelBattlefieldObjects>();
  DuelBattlefieldObjects::Services objectServices;
  objectServices.ground = ground;
  objectServices.parent = &GetTransform();
  objectServices.vehicles = level::VehicleEntities(entities_.begin(), entities_.end());
  objectServices.feedbackEvents = &feedback_;
  objectServices.soundManager = soundManager ? soundManager : foundation::CachedServices::SoundManager().get();
  objectServices.tapticService = tapticService ? tapticService : foundation::CachedServices::TapticService().get();
  objectServices.teamManager = team_manager_.get();
  objectServices.affectEvents = &affect_events_;
  objectServices.affectables = dynamic_cast<weapons::IAffectablesRegistry*>(affect_manager_.Get());
  if (weapons::AffectManager* affects = affect_manager_.Get())
    objectServices.affectRanges = [affects] { return affects->ActiveAffectsRanges(); };
  objects_->Build(objectServices);
  // The computer plans over the battlefield as it stands, objects included.
  if (ai != nullptr) ai->Start(*this);
  StartTurn();
}

bool TankDuel::RequestBooster(char kind) {
  if (!built_) return false;
  switch (kind) {
    case 'H': return booster_events_.RequestHealBooster("heal_booster");
    case 'P': return booster_events_.RequestProtectBooster("protect_booster");
    case 'B': return booster_events_.RequestDamageBooster("damage_booster");
    default: return false;
  }
}

int TankDuel::ActingIndex() const noexcept {
  const VehicleEntity* acting = team_manager_ ? team_manager_->ActingVehicleEntity() : nullptr;
  if (acting == nullptr || acting->Controller() == nullptr || acting->Controller()->IsDead()) return -1;
  for (int i = 0; i < static_cast<int>(entities_.size()); ++i)
    if (entities_[static_cast<std::size_t>(i)].get() == acting) return i;
  return -1;
}

void TankDuel::StartTurn() {
  Drive(0.0f);
  // As the turn flow starts a turn: whose turn it is, the turn start, a full tank.
  vehicles::VehicleEntity* acting = team_manager_->ActingVehicleEntity();
  if (acting != nullptr && (acting->Controller() == nullptr || acting->Controller()->IsDead())) acting = nullptr;
  // The turn flow's "boosters" step follows each turn's start: active boosters count down.
  if (booster_manager_) booster_events_.ReportBoostersAction();
  if (acting != nullptr) {
    ground_->GetLevelFlowEvents().StartTurn(*acting);
    acting->Controller()->RefreshFuel();
  }
  for (const auto& entity : entities_) {
    auto* tank = dynamic_cast<TankController*>(entity->Controller());
    if (tank == nullptr) continue;
    const bool acts = entity.get() == acting;
    // Visibility first: enabling the controls shows the preview as visibility then stands.
    if (acts) {
      tank->SetIsAimVisible(true);
      tank->SetIsControlsEnabled(true);
    } else {
      tank->SetIsControlsEnabled(false);
      tank->SetIsAimVisible(false);
    }
    // The acting tank's pointer shows while it acts.
    if (auto* pointer = tank->PointerController()) acts ? pointer->Enable() : pointer->Disable();
  }
  if (DuelAi* ai = Ai()) ai->OnTurnStarted(acting);
}

DuelAi* TankDuel::Ai() const {
  const std::uint64_t now = engine::StructureChanges();
  if (ai_seen_ == now) return ai_;
  ai_ = GetComponent<DuelAi>().get();
  ai_seen_ = now;
  return ai_;
}

void TankDuel::FireTeammates(const VehicleController& shooter) {
  const teams::Team* team = team_manager_->GetTeamOfVehicleController(shooter);
  if (team == nullptr) return;
  int order = 0;
  for (const auto& entity : team->VehicleEntities()) {
    VehicleController* mate = entity->Controller();
    if (mate == nullptr || mate == &shooter || !mate->IsAlive() || !mate->HasShootRequest) continue;
    ++pending_teammate_shots_;
    engine::Handle<VehicleController> handle(
        std::dynamic_pointer_cast<VehicleController>(mate->shared_from_this()));
    engine::Tweens::DelayedCall(kTeammateShotDelay * static_cast<double>(++order),
                                [this, handle] {
                                  if (VehicleController* tank = handle.Get(); tank != nullptr && tank->IsAlive())
                                    tank->DoShot();
                                  OnTeammateShotDone();
                                },
                                false)
        .SetTarget(this);
  }
}

void TankDuel::OnTeammateShotDone() {
  if (pending_teammate_shots_ > 0) --pending_teammate_shots_;
  // A teammate that could not fire leaves nothing in flight.
  if (pending_teammate_shots_ == 0 && !weapons_busy_ && shot_in_flight_) turn_over_pending_ = true;
}

void TankDuel::OnShotCompleted() {
  ++completed_shots_;
  weapons_busy_ = false;
  if (pending_teammate_shots_ == 0) turn_over_pending_ = true;
}

void TankDuel::FinishTurn() {
  turn_over_pending_ = false;
  shot_in_flight_ = false;
  // The player's action phase is over: the view goes back from the weapons to the duel.
  camera_controller_.ReturnAllCameras();
  // The turn flow's steps once the shot is over: the affects act (zones burn what they hold and
  // count down), the acting side's acting vehicle refreshes its weapons (its teammates with it),
  // and each side kills its emptied tanks (which leave the affects as they die).
  affect_events_.ActAffects();
  if (vehicles::VehicleEntity* shooter = team_manager_->ActingVehicleEntity())
    if (VehicleController* controller = shooter->Controller()) controller->RefreshWeapons();
  team_manager_->ShowNewDeath();
  // The turn flow's "post_turn" step: animals are topped up, timed objects count down.
  if (vehicles::VehicleEntity* acting = team_manager_->ActingVehicleEntity())
    ground_->GetLevelFlowEvents().StartPostTurn(*acting);
  // "switch_player": the other side acts; a side with no tank left gives the turn back.
  team_manager_->SwitchActingTeam();
  if (team_manager_->ActingVehicleEntity() == nullptr) team_manager_->SwitchActingTeam();
  StartTurn();
}

engine::Vector2 TankDuel::AimAt(engine::Vector2 target) const {
  TankController* tank = ActingTank();
  if (tank == nullptr || tank->WeaponsInventory() == nullptr) return {1.0f, 0.0f};
  const auto& weaponTemplate = tank->WeaponsInventory()->SelectedWeaponTemplate();
  const engine::Vector3 start3 = tank->AimStartPoint();
  const engine::Vector2 start{start3.x, start3.y};
  if (!weaponTemplate) return {target.x >= start.x ? 1.0f : -1.0f, 0.0f};
  terrain::TerrainSpline* spline = Ground()->Terrain()->Spline();
  const engine::Vector2 wind = wind_.GetWindPowerVector();
  const std::uint64_t ground = spline != nullptr ? spline->Revision() : 0;
  if (aim_memo_ && aim_memo_->tank == tank && aim_memo_->weapon == weaponTemplate.get() && aim_memo_->start == start &&
      aim_memo_->target == target && aim_memo_->wind == wind && aim_memo_->ground == ground)
    return aim_memo_->aim;
  engine::Vector2 result;
  if (const auto aim =
          weapons::AimWeaponAt(*settings_, weaponTemplate->ExternalSettingsId(), spline, start, target, wind)) {
    result = *aim;
  } else {
    // Out of reach: the strongest 45° shot towards it.
    const float side = target.x >= start.x ? 1.0f : -1.0f;
    result = {side * std::cos(kPi / 4.0f), std::sin(kPi / 4.0f)};
  }
  aim_memo_ = AimMemo{tank, weaponTemplate.get(), start, target, wind, ground, result};
  return result;
}

bool TankDuel::FireAt(engine::Vector2 target) {
  Build();
  TankController* tank = ActingTank();
  if (shot_in_flight_ || tank == nullptr || tank->IsDead() || tank->IsReadyToDie()) return false;
  // A driving or braking tank would drop the shot request.
  if (!IsActingTankReady()) return false;
  // Every weapon cooling: the soonest-ready one may stay selected, but it does not fire.
  if (!tank->CanFireSelectedWeapon()) return false;
  tank->SetAim(AimAt(target));
  const int before = completed_shots_;
  // The acting tank's shot request reaches its teammates through its side (they fire after it).
  tank->RequestShot();
  tank->DoShot();
  return shot_in_flight_ || completed_shots_ > before;
}

bool TankDuel::Drive(float direction) {
  TankController* tank = ActingTank();
  if (tank != nullptr && driving_ != 0.0f) tank->FinishMove();
  driving_ = 0.0f;
  if (tank == nullptr || direction == 0.0f || shot_in_flight_) return false;
  if (!tank->TryToStartMove(direction)) return false;
  driving_ = direction;
  return true;
}

bool TankDuel::IsActingTankReady() const {
  // The side's acting vehicle: a tank, or one of the computer's units (kamikaze, fort) taking the
  // side's turn.
  const vehicles::VehicleEntity* acting = team_manager_ ? team_manager_->ActingVehicleEntity() : nullptr;
  const VehicleController* controller = acting ? acting->Controller() : nullptr;
  if (controller == nullptr) return false;
  if (const auto* tank = dynamic_cast<const TankController*>(controller); tank != nullptr && tank->TypedFlow())
    return tank->TypedFlow()->CurrentStateAlias() == "idle_state";
  const IVehicleFlow* flow = controller->Flow();
  return flow != nullptr && !flow->IsMoving();
}

void TankDuel::SelectWeapon(int index) {
  TankController* tank = ActingTank();
  if (tank == nullptr || tank->WeaponsInventory() == nullptr) return;
  BaseWeaponsInventory& inventory = *tank->WeaponsInventory();
  const auto available = inventory.CurrentAvailableWeapons();
  if (available.empty()) return;
  const int count = static_cast<int>(available.size());
  inventory.SelectWeapon(*available[static_cast<std::size_t>(((index % count) + count) % count)]);
}

void TankDuel::SelectNextWeapon() {
  TankController* tank = ActingTank();
  if (tank == nullptr || tank->WeaponsInventory() == nullptr) return;
  const auto available = tank->WeaponsInventory()->CurrentAvailableWeapons();
  const auto& selected = tank->WeaponsInventory()->SelectedInventoryWeapon();
  int current = -1;
  for (std::size_t i = 0; i < available.size(); ++i)
    if (available[i] == selected) current = static_cast<int>(i);
  SelectWeapon(current + 1);
}

// A duel that cannot be built fails its Start: the engine logs it, and a strict scene load
// (the game's start) reports it instead of showing an empty ground.
void TankDuel::Start() { Build(); }

void TankDuel::Update() {
  if (!built_) return;
  if (turn_over_pending_) {
    try {
      FinishTurn();
    } catch (...) {
      engine::LogCurrentException("tank duel");
    }
  }
  if (updater_) updater_->CustomUpdate(static_cast<float>(engine::Time::GetDeltaTime()));
  if (DuelAi* ai = Ai()) {
    ai->Tick();
    // The computer's tank takes no keys or mouse.
    if (ai->PlaysActing()) return;
  }
  using engine::Input;
  using engine::KeyCode;
  TankController* tank = ActingTank();
  if (tank == nullptr || shot_in_flight_) return;
  try {
    for (int i = 0; i < 9; ++i)
      if (Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + i))) SelectWeapon(i);
    // Tab walks on through the weapons past the ninth.
    if (Input::GetKeyDown(KeyCode::Tab)) SelectNextWeapon();
    // Boosters: heal and protect the left team, strike the nearest enemy. One from stock only
    // when it did something.
    for (const auto& [key, kind] : {std::pair{KeyCode::H, 'H'}, std::pair{KeyCode::P, 'P'}, std::pair{KeyCode::B, 'B'}})
      if (Input::GetKeyDown(key) && !RequestBooster(kind)) engine::LogInfo("The booster changed nothing");
    // Only a change of the held key starts or ends a drive (an empty tank is told once).
    const bool left = Input::GetKey(KeyCode::Left) || Input::GetKey(KeyCode::A);
    const bool right = Input::GetKey(KeyCode::Right) || Input::GetKey(KeyCode::D);
    const float key = left == right ? 0.0f : (right ? 1.0f : -1.0f);
    if (key != drive_key_) {
      drive_key_ = key;
      Drive(key);
    }
    engine::Camera* camera = engine::Camera::GetMain();
    if (camera == nullptr) return;
    const engine::Vector3 world =
        camera->ScreenToWorldPoint(Input::GetMousePosition(), Input::GetScreenWidth(), Input::GetScreenHeight());
    const engine::Vector2 mouse{world.x, world.y};
    if (Input::GetKeyDown(KeyCode::Space) || Input::GetMouseButtonDown(engine::MouseButton::Right)) {
      FireAt(mouse);
    } else {
      // The preview follows the mouse while the acting tank waits.
      tank->SetAim(AimAt(mouse));
    }
  } catch (...) {
    engine::LogCurrentException("tank duel");
  }
}

void TankDuel::FixedUpdate() {
  if (built_ && updater_) updater_->CustomFixedUpdate(static_cast<float>(engine::Time::GetFixedDeltaTime()));
}

void TankDuel::Teardown() {
  if (!built_) return;
  built_ = false;
  turn_over_pending_ = false;
  if (DuelAi* ai = Ai()) ai->Teardown();
  // The teams deinitialize their entities; the affect manager then lets go of the survivors.
  camera_controller_.ReturnAllCameras();
  engine::Tweens::KillTarget(this);
  pending_teammate_shots_ = 0;
  weapons_busy_ = false;
  // The battlefield's objects go before the tanks: a grave torn down mid-fatality completes its death.
  if (objects_) objects_->Teardown(true);
  objects_.reset();
  if (booster_manager_) booster_manager_->Deinitialize();
  booster_manager_.reset();
  if (team_manager_) team_manager_->Deinitialize();
  entities_.clear();
  team_manager_.reset();
  duel_vehicles_.reset();
  duel_weapons_.reset();
  if (auto* manager = weapons_manager_.Get()) manager->Deinitialize();
  if (auto* affects = affect_manager_.Get()) affects->Deinitialize();
  if (ground_) {
    ground_->GetLevelFlowEvents().UnsubscribeOnShotStarted(shot_started_token_);
    ground_->GetLevelFlowEvents().UnsubscribeOnShootCompleted(shot_completed_token_);
  }
  shot_in_flight_ = false;
  ground_.reset();
}

void TankDuel::OnDestroy() { Teardown(); }

void TankDuel::Describe(engine::ComponentType<TankDuel>& type) {
  type.Field("battleGround", &TankDuel::battle_ground_)
      .Field("weaponsManager", &TankDuel::weapons_manager_)
      .Field("affectManager", &TankDuel::affect_manager_)
      .Field("leftSkin", &TankDuel::leftSkin)
      .Field("rightSkin", &TankDuel::rightSkin)
      .Field("leftPosition", &TankDuel::leftPosition, engine::kUnitInterval)
      .Field("rightPosition", &TankDuel::rightPosition, engine::kUnitInterval)
      .Field("teamSize", &TankDuel::teamSize, engine::Between(1, 9))
      .Field("followingDistance", &TankDuel::followingDistance, engine::kNonNegative)
      .Field("useGameLineUp", &TankDuel::useGameLineUp)
      .Field("weaponTemplates", &TankDuel::weaponTemplates)
      .Field("propsSpawner", &TankDuel::props_spawner_)
      .Field("health", &TankDuel::health, engine::Between(1, 1e9))
      .Field("armor", &TankDuel::armor, engine::kNonNegative)
      .Field("speed", &TankDuel::speed, engine::kNonNegative)
      .Field("fuel", &TankDuel::fuel, engine::kNonNegative)
      .Field("baseVehicleDamage", &TankDuel::baseVehicleDamage, engine::kNonNegative)
      .Field("deathCraterRadius", &TankDuel::deathCraterRadius, engine::kNonNegative);
}

void RegisterDuelComponents() {
  engine::RegisterAnimComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterRenderComponents();
  foundation::RegisterEffectComponents();
  terrain::RegisterTerrainControllerComponents();
  weapons::RegisterWeaponComponents();
  RegisterEffectsComponents();
  RegisterSkinComponents();
  RegisterSoundComponents();
  RegisterAimingComponents();
  RegisterVehicleMotionComponents();
  RegisterVehicleAffectsComponents();
  RegisterBoosterComponents();
  RegisterVehiclePartsComponents();
  RegisterControllerComponents();
  RegisterBattlefieldObjectComponents();
  engine::ComponentRegistry::Register<TankDuel>("TankDuel");
  engine::ComponentRegistry::RegisterOnce<DuelAi>("DuelAi");
  RegisterSpecialVehicleComponents();
}

}  // namespace quillmoor::vehicles
