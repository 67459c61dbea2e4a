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
  static void Remap(terrain::GroundPropPlacement&, const CloneContext&) {}
};

}  // namespace quillmoor::engine

namespace quillmoor::terrain {

void GroundPropsSpawner::Describe(engine::ComponentType<GroundPropsSpawner>& type) {
  type.Field("battleGround", &GroundPropsSpawner::battle_ground_)
      .Field("affectManager", &GroundPropsSpawner::affect_manager_)
      .Field("vfxRoot", &GroundPropsSpawner::vfx_root_)
      .Field("props", &GroundPropsSpawner::props);
}

GroundPropsSpawner::GroundPropsSpawner() : updater_(std::make_shared<foundation::UpdaterService>()) {}

GroundPropsSpawner::~GroundPropsSpawner() = default;

BattleGround* GroundPropsSpawner::Ground() const {
  if (auto* ground = battle_ground_.Get()) return ground;
  if (auto* object = TryGetGameObject()) return object->GetComponent<BattleGround>().get();
  return nullptr;
}

void GroundPropsSpawner::SpawnAll() {
  if (spawned_) return;
  spawned_ = true;
  for (const auto& placement : props) Spawn(placement.templateName, placement.splineTf, placement.z);
}

std::shared_ptr<GroundProp> GroundPropsSpawner::Spawn(const std::string& templateName, float splineTf, float z) {
  BattleGround* ground = Ground();
  if (ground == nullptr) throw TerrainException("Ground props need a battle ground.");
  ground->Build();
  TerrainController* terrain = ground->Terrain();
  if (terrain == nullptr) throw TerrainException("Ground props need a built battle ground.");

  const auto objectTemplate = engine::LoadTemplate(templateName);
  if (!objectTemplate->GetComponent<GroundProp>())
    throw TerrainException("Prop template '" + templateName + "' has no GroundProp.");
  const auto pool = foundation::PoolHolder::GameplayPool();
  auto prop = foundation::ObjectCreator::CreateObject<GroundProp>(objectTemplate, &GetTransform(), pool);
  if (!prop) throw TerrainException("The pool gave no object for prop template '" + templateName + "'.");

  GroundPropServices services;
  services.terrainEvents = &ground->GetTerrainEvents();
  services.motionResolver = &terrain->GetMotionResolver();
  services.fxController = terrain->FxController();
  services.vfxRoot = vfx_root_.Get() != nullptr ? vfx_root_.Get() : &GetTransform();
  services.updater = updater_;
  try {
    prop->Initialize(services, splineTf, z);
  } catch (...) {
    prop->Deinitialize();
    foundation::ObjectCreator::DestroyObject(prop->GetGameObject().GetPtr(), pool);
    throw;
  }

  Entry entry{prop, 0};
  entry.readyToDestroyToken = prop->SubscribeOnReadyToDestroy([this](BaseTerrainObject& broken) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].prop.get() == &broken) {
        Release(i, true, true);
        return;
      }
    }
  });
  if (auto* manager = AffectablesRegistry(); manager != nullptr && prop->Affectable() != nullptr)
    manager->AddAffectable(*prop->Affectable());
  entries_.push_back(std::move(entry));
  active_.push_back(prop);
  return prop;
}

void GroundPropsSpawner::Remove(GroundProp& prop) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].prop.get() == &prop) {
      Release(i, false, true);
      return;
    }
  }
}

void GroundPropsSpawner::RemoveAll() {
  while (!entries_.empty()) Release(entries_.size() - 1, false, true);
}

void GroundPropsSpawner::Release(std::size_t index, bool broken, bool giveBack) {
  Entry entry = std::move(entries_[index]);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(index));
  GroundProp& prop = *entry.prop;
  prop.UnsubscribeOnReadyToDestroy(entry.readyToDestroyToken);
  if (auto* manager = AffectablesRegistry(); manager != nullptr && prop.Affectable() != nullptr)
    manager->RemoveAffectable(*prop.Affectable());
  prop.Deinitialize();
  if (broken) ++broken_count_;
  if (auto* object = prop.TryGetGameObject(); giveBack && object != nullptr && !object->IsDestroyed())
    foundation::ObjectCreator::DestroyObject(object->GetPtr(), foundation::PoolHolder::GameplayPool());
}

void GroundPropsSpawner::Start() { SpawnAll(); }

void GroundPropsSpawner::Update() { updater_->CustomUpdate(engine::Time::GetDeltaTime()); }

void GroundPropsSpawner::FixedUpdate() { updater_->CustomFixedUpdate(engine::Time::GetFixedDeltaTime()); }

// The props are in this object's tree and go with it: no hand-back to the pool mid-teardown.
void GroundPropsSpawner::OnDestroy() {
  while (!entries_.empty()) Release(entries_.size() - 1, false, false);
}

void RegisterTerrainPropsComponents() {
  // The props' colliders report to their prop through the foundation's collision reporters.
  if (engine::ComponentRegistry::Find(std::type_index(typeid(foundation::CollisionReporter2D))) == nullptr)
    foundation::RegisterEffectComponents();
  RegisterTerrainObjectComponents();
  if (engine::ComponentRegistry::Find(std::type_index(typeid(SplinePathMotion))) == nullptr)
    RegisterTerrainMotionComponents();
  engine::ComponentRegistry::RegisterOnce<GroundProp>("GroundProp");
  engine::ComponentRegistry::RegisterOnce<GroundPropsSpawner>("GroundPropsSpawner");
}

}  // namespace quillmoor::terrain
