/*
 * Puts props on a battle ground and keeps them running. Each spawn path first goes through
 * Manager(), which builds the ground and sets up the objects manager on demand, then takes a
 * pooled object and hands it to InitializeProp. That call gives the prop its services and enters
 * its affectable in the registry; the manager's release callback takes it out again. The spawner
 * owns the updater its props share and ticks it from its own Update and FixedUpdate.
 */
#include "battle/terrain/props/ground_props_spawner.h"

#include <nlohmann/json.hpp>
#include <typeindex>

#include "battle/terrain/controller/terrain_controller.h"
#include "battle/terrain/motion/spline_path_rotation.h"
#include "battle/terrain/objects/register_terrain_object_components.h"
#include "battle/terrain/terrain_exceptions.h"
#include "engine/core/time.h"
#include "engine/scene/serialization.h"
#include "foundation/creation/object_creator.h"
#include "foundation/creation/pool_holder.h"
#include "foundation/effects/collision_reporters.h"
#include "foundation/effects/register_effect_components.h"
#include "foundation/particles/particle_system_wrapper.h"
#include "foundation/updater/updater_service.h"

namespace quillmoor::engine {

// A placement reads as {"template": name, "splineTf": t, "z": z}; a missing template is an error.
template <>
struct FieldCodec<terrain::GroundPropPlacement> {
  static void Read(const nlohmann::json& json, terrain::GroundPropPlacement& value, ReadContext& context) {
    // Only the template name is required. A splineTf or z of the wrong type is skipped without an
    // error: "splineTf": "0.5" is a string, so the value already in the placement stays.
    if (!json.is_object() || !json.contains("template") || !json["template"].is_string()) {
      context.Fail("a prop placement needs a \"template\" name");
      return;
    }
    value.templateName = json["template"].get<std::string>();
    if (json.contains("splineTf") && json["splineTf"].is_number()) value.splineTf = json["splineTf"].get<float>();
    if (json.contains("z") && json["z"].is_number()) value.z = json["z"].get<float>();
  }
  static void Write(nlohmann::json& json, const terrain::GroundPropPlacement& value, WriteContext&) {
    json = {{"template", value.templateName}, {"splineTf", value.splineTf}, {"z", value.z}};
  }
  // A placement holds a name and two numbers, no references, so a clone has nothing to re-point.
  static void Remap(terrain::GroundPropPlacement&, const CloneContext&) {}
};

}  // namespace quillmoor::engine

namespace quillmoor::terrain {

void GroundPropsSpawner::Describe(engine::ComponentType<GroundPropsSpawner>& type) {
  type.Field("battleGround", &GroundPropsSpawner::battle_ground_)
      .Field("affectManager", &GroundPropsSpawner::affect_manager_)
      .Field("vfxRoot", &GroundPropsSpawner::vfx_root_)
      .Field("props", &GroundPropsSpawner::props)
      .Field("foliageSpawnConfig", &GroundPropsSpawner::foliageSpawnConfig)
      .Field("spawnOnStart", &GroundPropsSpawner::spawnOnStart);
}

GroundPropsSpawner::GroundPropsSpawner() : updater_(std::make_shared<foundation::UpdaterService>()) {}

GroundPropsSpawner::~GroundPropsSpawner() = default;

// The explicit reference wins; otherwise a BattleGround on the spawner's own object is used. Null
// when there is neither.
BattleGround* GroundPropsSpawner::Ground() const {
  if (auto* ground = battle_ground_.Get()) return ground;
  if (auto* object = TryGetGameObject()) return object->GetComponent<BattleGround>().get();
  return nullptr;
}

// Throws TerrainException when there is no ground or it has no terrain after Build, so callers
// that get a manager back can rely on both.
TerrainObjectsManager& GroundPropsSpawner::Manager() {
  BattleGround* ground = Ground();
  if (ground == nullptr) throw TerrainException("Ground props need a battle ground.");
  ground->Build();
  TerrainController* terrain = ground->Terrain();
  if (terrain == nullptr) throw TerrainException("Ground props need a built battle ground.");
  // The handle may be empty or its component gone, so a manager already on this object is reused
  // before a new one is added.
  auto manager = manager_.Lock();
  if (!manager) {
    manager = GetGameObject().GetComponent<TerrainObjectsManager>();
    if (!manager) manager = GetGameObject().AddComponent<TerrainObjectsManager>();
    manager_ = manager;
  }
  // Runs once per initialised manager. This is the only place the vehicle motions are handed over,
  // so SetVehicleMotions has to come before the first spawn.
  if (!manager->IsInitialized()) {
    TerrainObjectsManagerConfig config;
    config.MotionResolver = &terrain->GetMotionResolver();
    config.VehicleMotions = vehicle_motions_;
    config.TerrainObjectEvents = &object_events_;
    manager->Initialize(std::move(config));
    // Props are the static objects the hub reports.
    manager->SetKindOf([](const BaseTerrainObject& object) {
      return dynamic_cast<const GroundProp*>(&object) != nullptr ? TerrainObjectKind::StaticObject
                                                                 : TerrainObjectKind::Other;
    });
    // Counterpart of AddAffectable in InitializeProp: without it the registry would keep pointing
    // at the affectable of a prop that went back to the pool. The callback captures this spawner.
    manager->SetOnReleased([this](BaseTerrainObject& object) {
      auto* prop = dynamic_cast<GroundProp*>(&object);
      if (auto* registry = AffectablesRegistry();
          registry != nullptr && prop != nullptr && prop->Affectable() != nullptr)
        registry->RemoveAffectable(*prop->Affectable());
    });
  }
  return *manager;
}

void GroundPropsSpawner::SetVehicleMotions(std::vector<const ITerrainMotion*> motions) {
  vehicle_motions_ = std::move(motions);
}

void GroundPropsSpawner::SpawnAll() {
  // The placements are spawned once per spawner. RemoveAll does not reset the flag, so calling
  // SpawnAll after it brings nothing back.
  if (spawned_) return;
  spawned_ = true;
  for (const auto& placement : props) Spawn(placement.templateName, placement.splineTf, placement.z);
  if (!foliageSpawnConfig.empty()) SpawnFoliage(TerrainObjectSpawnConfig::Load(foliageSpawnConfig));
}

void GroundPropsSpawner::SpawnFoliage(const TerrainObjectSpawnConfig& config) {
  TerrainObjectsManager& manager = Manager();
  // config.maxAmount is passed as the limit on the number spawned. Each prop goes through the same
  // InitializeProp as a single spawn, with z at 0.
  manager.MultipleSpawn<GroundProp>(config, config.maxAmount,
                                    [this](GroundProp& prop, float tf) { InitializeProp(prop, tf, 0.0f); });
}

// Dereferences the ground and its terrain unchecked, so Manager() must have succeeded first, as it
// has in both spawn paths.
GroundPropServices GroundPropsSpawner::Services() {
  TerrainController* terrain = Ground()->Terrain();
  GroundPropServices services;
  services.terrainEvents = &Ground()->GetTerrainEvents();
  services.motionResolver = &terrain->GetMotionResolver();
  services.fxController = terrain->FxController();
  // Without a vfxRoot, effects hang on the spawner's own transform.
  services.vfxRoot = vfx_root_.Get() != nullptr ? vfx_root_.Get() : &GetTransform();
  services.updater = updater_;
  return services;
}

void GroundPropsSpawner::InitializeProp(GroundProp& prop, float splineTf, float z) {
  // The object has already left the pool here, so a failed Initialize gives it back before the
  // exception goes on to the caller.
  try {
    prop.Initialize(Services(), splineTf, z);
  } catch (...) {
    Manager().Release(prop);
    throw;
  }
  // Comes after Initialize, which is what gives the affectable its radius and damage receiver.
  // Props without an affectable are not entered.
  if (auto* manager = AffectablesRegistry(); manager != nullptr && prop.Affectable() != nullptr)
    manager->AddAffectable(*prop.Affectable());
}

std::shared_ptr<GroundProp> GroundPropsSpawner::Spawn(const std::string& templateName, float splineTf, float z) {
  TerrainObjectsManager& manager = Manager();
  const auto objectTemplate = engine::LoadTemplate(templateName);
  // Checked on the template before anything is taken from the pool, so a wrong name leaves no
  // object to return.
  if (!objectTemplate->GetComponent<GroundProp>())
    throw TerrainException("Prop template '" + templateName + "' has no GroundProp.");
  auto prop = manager.SingleSpawn<GroundProp>(objectTemplate);
  if (!prop) throw TerrainException("The pool gave no object for prop template '" + templateName + "'.");
  InitializeProp(*prop, splineTf, z);
  return prop;
}

// Empty until the first spawn has made the manager. Active objects of other types are filtered
// out.
std::vector<std::shared_ptr<GroundProp>> GroundPropsSpawner::Props() const {
  std::vector<std::shared_ptr<GroundProp>> result;
  if (auto manager = manager_.Lock())
    for (const auto& object : manager->ActiveObjects())
      if (auto prop = std::dynamic_pointer_cast<GroundProp>(object)) result.push_back(std::move(prop));
  return result;
}

// The manager's running total, not a count of the props present now; 0 while there is no manager.
int GroundPropsSpawner::BrokenCount() const {
  auto manager = manager_.Lock();
  return manager ? manager->TotalTerrainObjectsDestroyed() : 0;
}

void GroundPropsSpawner::Remove(GroundProp& prop) {
  if (auto manager = manager_.Lock()) manager->Release(prop);
}

void GroundPropsSpawner::RemoveAll() {
  if (auto manager = manager_.Lock()) {
    while (!manager->ActiveObjects().empty()) manager->Release(*manager->ActiveObjects().back());
  }
}

void GroundPropsSpawner::Start() {
  if (spawnOnStart) SpawnAll();
}

// Moving props get their CustomUpdate from here, so they stop turning at their bounds when this
// component is not updated.
void GroundPropsSpawner::Update() { updater_->CustomUpdate(engine::Time::GetDeltaTime()); }

void GroundPropsSpawner::FixedUpdate() { updater_->CustomFixedUpdate(engine::Time::GetFixedDeltaTime()); }

// The props are in this object's tree and go with it; the manager lets go of them itself.
void GroundPropsSpawner::OnDestroy() {}

// The two Find checks let this run after another module has registered the effect or motion
// components, without registering them again. The props' own three types use RegisterOnce for the
// same reason.
void RegisterTerrainPropsComponents() {
  // The props' colliders report to their prop through the foundation's collision reporters.
  if (engine::ComponentRegistry::Find(std::type_index(typeid(foundation::CollisionReporter2D))) == nullptr)
    foundation::RegisterEffectComponents();
  RegisterTerrainObjectComponents();
  if (engine::ComponentRegistry::Find(std::type_index(typeid(SplinePathMotion))) == nullptr)
    RegisterTerrainMotionComponents();
  engine::ComponentRegistry::RegisterOnce<GroundProp>("GroundProp");
  engine::ComponentRegistry::RegisterOnce<TerrainObjectsManager>("TerrainObjectsManager");
  engine::ComponentRegistry::RegisterOnce<GroundPropsSpawner>("GroundPropsSpawner");
}

}  // namespace quillmoor::terrain
