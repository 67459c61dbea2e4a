/*
 * Sets up everything that stands on the duel's ground besides the vehicles, and takes it down
 * again. Build resolves the terrain and event hubs, spawns the permanent zones, creates the
 * objects manager from a template, then adds the modules and the interactable objects on top of
 * it. The modules and the interactables' manager talk through the two event hubs this class owns
 * as members, which therefore outlive them. Teardown runs at the start of each Build and in the
 * destructor, and releases things in an order that keeps the manager alive until its modules are
 * gone.
 */
#include "teams/duel/duel_objects.h"

#include "battle/terrain/animals/animal.h"
#include "battle/terrain/color_scheme.h"
#include "battle/terrain/controller/battle_ground.h"
#include "battle/terrain/controller/terrain_controller.h"
#include "battle/terrain/graves/fatality_animation.h"
#include "battle/terrain/graves/tank_grave.h"
#include "battle/terrain/props/static_terrain_object.h"
#include "battle/terrain/objects/terrain_objects_manager_extension.h"
#include "battle/terrain/terrain_bounds_holder.h"
#include "battle/vehicles/graves/grave_module.h"
#include "engine/anim/animation_event_timeline.h"
#include "engine/core/log.h"
#include "engine/scene/serialization.h"
#include "battle/terrain/interactables/drone.h"
#include "battle/terrain/interactables/interactable_objects_spawner.h"
#include "battle/terrain/interactables/terrain_interactable_object.h"
#include "foundation/services/cached_services.h"
#include "settings/saved/currency/currency_prefs.h"
#include "contracts/settings/player_prefs_service.h"
#include "teams/interactables/terrain_interactable_objects_manager.h"
#include "battle/terrain/affects/permanent_affect_spawner.h"
#include "battle/weapons/affects/permanent_affect_algorithm.h"

namespace quillmoor::vehicles {

DuelBattlefieldObjects::DuelBattlefieldObjects() = default;
// Passes true because the owner is being destroyed too: the root is left to go with its parent's
// tree instead of being destroyed here.
DuelBattlefieldObjects::~DuelBattlefieldObjects() { Teardown(true); }

// Can be called again: the previous set is torn down first. Component types are registered before
// the template is instantiated, since its components are created from the registered types.
void DuelBattlefieldObjects::Build(const Services& services) {
  Teardown();
  RegisterBattlefieldObjectComponents();
  terrain::BattleGround* ground = services.ground;
  // A terrain or hub given directly wins over the ground's own, so a level can run this without a
  // BattleGround.
  terrain::TerrainController* terrain =
      services.terrain != nullptr ? services.terrain : (ground != nullptr ? ground->Terrain() : nullptr);
  if (terrain == nullptr) return;
  level::LevelFlowEvents* levelFlow =
      services.levelFlowEvents != nullptr ? services.levelFlowEvents : (ground ? &ground->GetLevelFlowEvents() : nullptr);
  terrain::TerrainEvents* terrainEvents =
      services.terrainEvents != nullptr ? services.terrainEvents : (ground ? &ground->GetTerrainEvents() : nullptr);
  const terrain::ColorScheme* scheme =
      services.colorScheme != nullptr ? services.colorScheme : (ground ? ground->GetColorScheme() : nullptr);
  // Both early returns come before anything is created, so a Build without terrain or hubs leaves
  // the object empty, as after Teardown.
  if (levelFlow == nullptr || terrainEvents == nullptr) return;
  // The map's permanent zones come with the battle, before anything is placed around them.
  if (services.affectEvents != nullptr)
    if (auto spawner = terrain->GetGameObject().GetComponentInChildren<terrain::PermanentAffectSpawner>()) {
      // Made only when the terrain has a spawner. The algorithm gets the affect hub before the
      // spawner gets the algorithm, so it is ready when zones are spawned through it.
      permanent_affects_ = std::make_unique<weapons::PermanentAffectAlgorithm>();
      permanent_affects_->Initialize(*services.affectEvents);
      spawner->Initialize(*permanent_affects_);
    }
  root_ = engine::InstantiateTemplate(TemplateName, services.parent);
  manager_ = root_->GetComponent<terrain::TerrainObjectsManager>();
  // The template may come without a manager, and one is added then. The debris manager is optional
  // instead: without it debris_ stays null and its setup is skipped.
  if (!manager_) manager_ = root_->AddComponent<terrain::TerrainObjectsManager>();
  debris_ = root_->GetComponent<terrain::DebrisManager>();

  terrain::TerrainObjectsManagerConfig config;
  config.MotionResolver = &terrain->GetMotionResolver();
  // Vehicles without an entity or a controller are skipped, here and in the loops below, as there
  // is no motion or layer to take from them.
  for (const auto& entity : services.vehicles)
    if (entity && entity->Controller() != nullptr) config.VehicleMotions.push_back(entity->Controller()->Motion());
  config.TerrainObjectEvents = &object_events_;
  if (services.affectRanges)
    config.GetAffectPositionsCallback = [ranges = services.affectRanges] {
      std::vector<engine::Vector2> positions;
      for (const auto& range : ranges())
        if (range) positions.push_back({range->MinValue(), range->MaxValue()});
      return positions;
    };
  manager_->Initialize(std::move(config));
  // The animal test comes first, so an object that would pass both tests counts as an animal.
  manager_->SetKindOf([](const terrain::BaseTerrainObject& object) {
    if (dynamic_cast<const terrain::AnimalTerrainObject*>(&object) != nullptr) return terrain::TerrainObjectKind::Animal;
    return dynamic_cast<const terrain::StaticTerrainObject*>(&object) != nullptr ? terrain::TerrainObjectKind::StaticObject
                                                                                : terrain::TerrainObjectKind::Other;
  });

  if (debris_) {
    // The rigid-body debris keeps out of the vehicles' way: theirs is the layer their controllers were
    // made on, which their skins' colliders take.
    for (const auto& entity : services.vehicles)
      if (entity && entity->Controller() != nullptr) {
        debris_->vehiclesLayer = entity->Controller()->GetGameObject().GetLayer();
        // The first vehicle with a controller decides the layer for all of them. With no such
        // vehicle the debris manager keeps the layer it already has.
        break;
      }
    const foundation::Bounds bounds =
        terrain->BoundsHolder() != nullptr ? terrain->BoundsHolder()->LevelBounds() : foundation::Bounds{};
    debris_->Initialize(*terrainEvents, bounds, scheme);
  }

  terrain::ModuleCommonSettings common;
  common.MainManager = manager_.get();
  common.MotionResolver = &terrain->GetMotionResolver();
  common.LevelFlowEvents = levelFlow;
  common.FeedbackEvents = services.feedbackEvents;
  common.TerrainEvents = terrainEvents;
  common.TerrainObjectEvents = &object_events_;
  common.LevelRoot = services.parent;
  common.FxController = terrain->FxController();
  common.SoundManager = services.soundManager;
  common.TapticService = services.tapticService;
  common.Affectables = services.affectables;

  // The manager's order: graves, (bonus boxes), foliage.
  auto graves = std::make_unique<GraveModule>(common, services.vehicles);
  // The plain pointer is taken before the module moves into modules_, which owns it from then on.
  // Teardown clears it together with the list.
  graves_ = graves.get();
  modules_.push_back(std::move(graves));
  if (scheme != nullptr && !scheme->FoliageSpawnConfig().empty()) {
    // A broken foliage config is logged and costs only the foliage. The module joins the list
    // after it has been fully built, so a failure leaves no half-made entry behind. The animals
    // below work the same way.
    try {
      const auto foliage = terrain::TerrainObjectSpawnConfig::Load(scheme->FoliageSpawnConfig());
      modules_.push_back(std::make_unique<terrain::FoliageModule>(common, foliage));
    } catch (...) {
      engine::LogCurrentException("battlefield objects: the colour scheme's foliage");
    }
  }
  if (scheme != nullptr && !scheme->AnimalsSpawnConfig().empty()) {
    try {
      std::vector<const terrain::ITerrainMotion*> tanks;
      for (const auto& entity : services.vehicles)
        if (entity && entity->Controller() != nullptr) tanks.push_back(entity->Controller()->Motion());
      modules_.push_back(std::make_unique<terrain::AnimalsModule>(
          common, terrain::TerrainObjectSpawnConfig::Load(scheme->AnimalsSpawnConfig()), std::move(tanks)));
    } catch (...) {
      engine::LogCurrentException("battlefield objects: the colour scheme's animals");
    }
  }
  // The same hub is passed twice because it serves as both the managers' side and the internal
  // side of the events, as it does in the services filled in below.
  modules_.push_back(std::make_unique<terrain::TerrainInteractableObjectsModule>(common, interactable_events_,
                                                                                 interactable_events_, scheme));

  // The interactable objects' manager, after the teams; then the map's presets.
  interactables_ = std::make_unique<teams::TerrainInteractableObjectsManager>(
      teams::TerrainInteractableObjectsGeneralConfig::Load(InteractablesConfigName));
  teams::TerrainInteractableObjectsManagerServices interactables;
  interactables.managerEvents = &interactable_events_;
  interactables.internalEvents = &interactable_events_;
  interactables.levelFlowEvents = levelFlow;
  interactables.teamManager = services.teamManager;
  interactables.mode = settings::GameMode::Common;
  // Looks the prefs up at each call instead of capturing them, so it gives null while they do not
  // exist and works once they do. Currencies other than soft and hard also give null.
  interactables.currency = [](settings::CurrencyType type) -> settings::ICurrencyPrefs* {
    const auto prefs = foundation::CachedServices::PlayerPrefs();
    if (!prefs) return nullptr;
    if (type == settings::CurrencyType::Soft) return prefs->SoftCurrency().get();
    if (type == settings::CurrencyType::Hard) return prefs->HardCurrency().get();
    return nullptr;
  };
  interactables_->Initialize(std::move(interactables));
  // The presets are announced through interactable_events_, so the manager is given that hub
  // before they are spawned.
  if (auto spawner = terrain->GetGameObject().GetComponentInChildren<terrain::InteractableObjectsSpawner>())
    spawner->Spawn(interactable_events_);
  // A level with its own turn flow stops here. level_flow_ then stays null, so Teardown has no
  // subscription to remove.
  if (!services.runFlowSteps) return;
  // The turn flow's "terrain_interactable_objects_spawn" state, once, before the first turn.
  try {
    interactables_->TryCreateRandomTerrainInteractableObjects();
    terrain::BoundsList boxes;
    // Without a bounds holder the list of boxes stays empty. If the random objects above throw,
    // the presets are skipped too, but the battle goes on and the turn count is still set up.
    if (auto holder = terrain->GetGameObject().GetComponentInChildren<terrain::DronesBoundsHolder>()) boxes = holder->Boxes();
    interactables_->TryCreatePresetTerrainInteractableObjects(boxes);
  } catch (...) {
    engine::LogCurrentException("battlefield objects: random interactable objects");
  }
  // "pre_turn": the hub hears the number of turns started, from 1.
  level_flow_ = levelFlow;
  turns_started_ = 0;
  // The handler captures this, so the token must be kept for Teardown to unsubscribe it. The
  // counter is raised before it is sent: the first turn sends 1, and after three turns
  // TurnsStarted() is 3.
  turn_token_ = level_flow_->SubscribeOnTurnStarted([this](vehicles::VehicleEntity&) {
    interactable_events_.SendStartTurn(++turns_started_);
  });
}

// Safe to repeat, since each pointer is checked before use and cleared after it. The turn
// subscription goes first, so no turn start can reach objects that are already partly gone.
void DuelBattlefieldObjects::Teardown(bool levelGoing) {
  if (level_flow_ != nullptr) level_flow_->UnsubscribeOnTurnStarted(turn_token_);
  level_flow_ = nullptr;
  turn_token_ = 0;
  if (interactables_) interactables_->Deinitialize();
  interactables_.reset();
  permanent_affects_.reset();
  // Objects first (a grave torn down mid-fatality completes its death), then the modules.
  if (manager_) manager_->Deinitialize(!levelGoing);
  // The modules were given a plain pointer to the manager, so manager_ is released only after they
  // are deinitialized and deleted.
  for (auto& module : modules_) module->Deinitialize();
  modules_.clear();
  graves_ = nullptr;
  if (debris_) debris_->Deinitialize();
  // The root may already have been destroyed along with its parent, which is why its state is
  // checked as well as the pointer.
  if (root_ && !root_->IsDestroyed() && !levelGoing) engine::Destroy(*root_);
  root_.reset();
  manager_.reset();
  debris_.reset();
}

std::vector<float> DuelBattlefieldObjects::AiMapItems(AiMapItemKind kind) const {
  using Extension = terrain::TerrainObjectsManagerExtension;
  switch (kind) {
    case AiMapItemKind::Barrel: return Extension::GetActiveBarrelsSplinePositions(manager_.get());
    case AiMapItemKind::InteractableMine: return Extension::GetActiveInteractableMinesSplinePositions(manager_.get());
    case AiMapItemKind::ResourcesPack: return Extension::GetActiveResourcesPacksSplinePositions(manager_.get());
    case AiMapItemKind::HealPack: return Extension::GetActiveHealPacksSplinePositions(manager_.get());
    // Bonus boxes leave the switch and get the empty list. There is no default, so a kind added
    // later also gives an empty list until it has a case of its own.
    case AiMapItemKind::BonusBox: break;
  }
  return {};
}

// Gives 0 when Build had no affect hub or the terrain had no spawner, and again after Teardown, as
// the count lives in the algorithm.
int DuelBattlefieldObjects::PermanentAffectsSpawned() const {
  return permanent_affects_ ? permanent_affects_->Spawned() : 0;
}

// Build calls this every time, so the registrations here have to tolerate being repeated.
void RegisterBattlefieldObjectComponents() {
  using engine::ComponentRegistry;
  terrain::RegisterGraveComponents();
  terrain::RegisterStaticTerrainObjectComponents();
  terrain::RegisterDebrisManagerComponents();
  terrain::RegisterInteractableObjectComponents();
  terrain::RegisterInteractableObjectsSpawner();
  terrain::RegisterPermanentAffectSpawner();
  terrain::RegisterAnimalComponents();
  ComponentRegistry::RegisterOnce<terrain::TerrainObjectsManager>("TerrainObjectsManager");
}

}  // namespace quillmoor::vehicles
