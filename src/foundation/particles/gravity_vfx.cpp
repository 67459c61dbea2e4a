/*
 * Spawns copies of a gravity effect's template, aims them at a target and cleans them up on
 * completion. Spawn places the copy, hands abundance, force field and collider to the controllers
 * found in it, and then subscribes to its completion. From then on the spawner's activeSystems
 * list holds the wrapper until the completion handler removes it, destroys the object and runs the
 * caller's callback. KillAllSystems takes the same route by completing the wrappers early. The
 * codec at the top reads, writes and remaps the spawn data authored in scenes.
 */
#include "foundation/particles/gravity_vfx.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/scene/game_object.h"
#include "foundation/creation/object_creator.h"
#include "foundation/particles/particle_exceptions.h"

namespace quillmoor::engine {

// The authored spawn data as one file field ("spawnData").
template <>
struct FieldCodec<foundation::SerializableGravityVfxSpawnData> {
  using Data = foundation::SerializableGravityVfxSpawnData;
  // Keys that are absent leave the member as it was, so the defaults of a fresh value survive a
  // partial object. The completion callback has no key and can only be set in code.
  static void Read(const nlohmann::json& json, Data& value, ReadContext& context) {
    if (!json.is_object()) context.Fail("expected an object");
    if (json.contains("vfxTemplate"))
      FieldCodec<std::shared_ptr<foundation::ParticleSystemWrapper>>::Read(json.at("vfxTemplate"), value.vfxTemplate,
                                                                          context);
    if (json.contains("spawnRoot")) FieldCodec<Handle<Transform>>::Read(json.at("spawnRoot"), value.spawnRoot, context);
    if (json.contains("spawnPoint"))
      FieldCodec<Handle<Transform>>::Read(json.at("spawnPoint"), value.spawnPoint, context);
    if (json.contains("target"))
      FieldCodec<std::shared_ptr<foundation::GravityVfxTarget>>::Read(json.at("target"), value.target, context);
    if (json.contains("defaultAbundance"))
      FieldCodec<float>::Read(json.at("defaultAbundance"), value.defaultAbundance, context);
    // Missing and null both leave the optional alone; on fresh data RewardAbundance() then falls
    // back to defaultAbundance. An explicit 0 is different: it is stored and gives the fewest
    // cycles.
    if (json.contains("abundance") && !json.at("abundance").is_null()) {
      float abundance = 0;
      FieldCodec<float>::Read(json.at("abundance"), abundance, context);
      value.abundance = abundance;
    }
  }
  static void Write(nlohmann::json& json, const Data& value, WriteContext& context) {
    json = nlohmann::json::object();
    FieldCodec<std::shared_ptr<foundation::ParticleSystemWrapper>>::Write(json["vfxTemplate"], value.vfxTemplate,
                                                                         context);
    FieldCodec<Handle<Transform>>::Write(json["spawnRoot"], value.spawnRoot, context);
    FieldCodec<Handle<Transform>>::Write(json["spawnPoint"], value.spawnPoint, context);
    FieldCodec<std::shared_ptr<foundation::GravityVfxTarget>>::Write(json["target"], value.target, context);
    json["defaultAbundance"] = value.defaultAbundance;
    // Written only when set, so that reading the file back keeps "not set" apart from a real
    // value.
    if (value.abundance) json["abundance"] = *value.abundance;
  }
  // Only the four references need mapping; the two numbers mean the same in any copy.
  static void Remap(Data& value, const CloneContext& context) {
    value.vfxTemplate = context.Map(value.vfxTemplate);
    value.spawnRoot = context.Map(value.spawnRoot);
    value.spawnPoint = context.Map(value.spawnPoint);
    value.target = context.Map(value.target);
  }
};

}  // namespace quillmoor::engine

namespace quillmoor::foundation {

namespace {
// Fills a reference only while it is empty, so an authored one wins. It stays null when the object
// has no such component, which is why the users of these references test them first.
template <class T>
void TakeOwn(const engine::Component& self, std::shared_ptr<T>& reference) {
  if (!reference) reference = self.GetComponent<T>();
}
}  // namespace

void GravityVfxTarget::Describe(engine::ComponentType<GravityVfxTarget>& type) {
  type.Field("forceField", &GravityVfxTarget::forceField).Field("triggerCollider", &GravityVfxTarget::triggerCollider);
}

void GravityVfxTarget::Awake() {
  TakeOwn(*this, forceField);
  TakeOwn(*this, triggerCollider);
}

// The copy shares the template and target objects with the source, and an unset abundance stays
// unset.
SerializableGravityVfxSpawnData SerializableGravityVfxSpawnData::Clone() const {
  SerializableGravityVfxSpawnData copy;
  copy.vfxTemplate = vfxTemplate;
  copy.spawnRoot = spawnRoot;
  copy.spawnPoint = spawnPoint;
  copy.target = target;
  copy.defaultAbundance = defaultAbundance;
  copy.abundance = abundance;
  return copy;
}

void ParticleSystemBurstsController::Describe(engine::ComponentType<ParticleSystemBurstsController>& type) {
  type.Field("targetSystem", &ParticleSystemBurstsController::targetSystem)
      .Field("dynamicAbundance", &ParticleSystemBurstsController::dynamicAbundance)
      .Field("minBurstCycles", &ParticleSystemBurstsController::minBurstCycles)
      .Field("maxBurstCycles", &ParticleSystemBurstsController::maxBurstCycles);
}

void ParticleSystemBurstsController::Awake() { TakeOwn(*this, targetSystem); }

// The flag is tested before the target, so a disabled controller throws even when it has no
// system. Callers ask IsDynamicAbundanceEnabled() first, as the spawner does.
void ParticleSystemBurstsController::SetAbundance(float abundance) {
  if (!dynamicAbundance) throw ParticleSystemException("Dynamic abundance disabled.");
  if (!targetSystem) return;
  // With 1 to 5 cycles, an abundance of 0.5 gives 4 × 0.5 + 1 = 3, and 0.6 gives 3.4, floored to
  // 3. Because of the floor, the full 5 is reached only at abundance 1.
  const double raw = std::floor(static_cast<double>(maxBurstCycles - minBurstCycles) * abundance + minBurstCycles);
  // An abundance outside 0..1 (or not a number) must not make an out-of-range integer.
  const double low = std::min(minBurstCycles, maxBurstCycles), high = std::max(minBurstCycles, maxBurstCycles);
  // Clamping needs ordered bounds, hence the sorted low and high even if the authored minimum
  // exceeds the maximum. For 1 to 5 cycles, abundance 2 gives 9 and is cut to 5. Infinity and
  // not-a-number skip the clamp and give minBurstCycles.
  const int cycles = std::isfinite(raw) ? static_cast<int>(std::clamp(raw, low, high)) : minBurstCycles;
  for (auto& burst : targetSystem->GetEmission().bursts) burst.cycleCount = cycles;
}

void ParticleSystemForcesController::Describe(engine::ComponentType<ParticleSystemForcesController>& type) {
  type.Field("targetSystem", &ParticleSystemForcesController::targetSystem);
}

void ParticleSystemForcesController::Awake() { TakeOwn(*this, targetSystem); }

void ParticleSystemForcesController::SetForceField(const std::shared_ptr<engine::ParticleSystemForceField>& forceField) {
  if (targetSystem) targetSystem->AddForceInfluence(forceField);
}

void ParticleSystemTriggersController::Describe(engine::ComponentType<ParticleSystemTriggersController>& type) {
  type.Field("targetSystem", &ParticleSystemTriggersController::targetSystem);
}

void ParticleSystemTriggersController::Awake() { TakeOwn(*this, targetSystem); }

void ParticleSystemTriggersController::SetTriggerCollider(int index, const std::shared_ptr<engine::Collider2D>& collider) {
  if (targetSystem) targetSystem->SetTriggerCollider(index, collider);
}

void GravityVfxController::Describe(engine::ComponentType<GravityVfxController>& type) {
  type.Field("targetSystem", &GravityVfxController::targetSystem)
      .Field("burstsController", &GravityVfxController::burstsController)
      .Field("forcesController", &GravityVfxController::forcesController)
      .Field("triggersController", &GravityVfxController::triggersController);
}

// Can be repeated freely, since references already filled are kept. Awake and the spawner both
// call it.
void GravityVfxController::TakeOwnComponents() {
  TakeOwn(*this, targetSystem);
  TakeOwn(*this, burstsController);
  TakeOwn(*this, forcesController);
  TakeOwn(*this, triggersController);
}

void GravityVfxSpawner::Describe(engine::ComponentType<GravityVfxSpawner>& type) {
  type.Operation("KillAllSystems", &GravityVfxSpawner::KillAllSystems);
}

// The copy is placed and aimed before its completion is subscribed. The spawn data is read during
// this call only, apart from the callback, which the handler copies, so the caller may pass a
// temporary.
std::shared_ptr<ParticleSystemWrapper> GravityVfxSpawner::Spawn(const IGravityVfxSpawnData& spawnData) {
  auto vfxTemplate = spawnData.VfxTemplate();
  if (!vfxTemplate) return nullptr;
  auto wrapper = engine::Instantiate(*vfxTemplate, spawnData.SpawnRoot());
  if (!wrapper) return nullptr;
  ConfigureTransform(*wrapper, spawnData);
  ConfigureGravityParticleSystems(*wrapper, spawnData);
  SubscribeOnComplete(wrapper, spawnData);
  return wrapper;
}

// With a spawn point the copy takes its position and rotation but not its scale; without one the
// transform is reset.
void GravityVfxSpawner::ConfigureTransform(ParticleSystemWrapper& wrapper, const IGravityVfxSpawnData& spawnData) {
  engine::Transform& transform = wrapper.GetTransform();
  if (const engine::Transform* point = spawnData.SpawnPoint()) {
    transform.SetPosition(point->GetPosition());
    transform.SetRotation(point->GetRotation());
  } else {
    ObjectCreator::ResetTransform(transform);
  }
}

void GravityVfxSpawner::ConfigureGravityParticleSystems(ParticleSystemWrapper& wrapper,
                                                        const IGravityVfxSpawnData& spawnData) {
  auto target = spawnData.Target();
  for (const auto& controller : wrapper.GetGameObject().GetComponentsInChildren<GravityVfxController>(true)) {
    // Makes sure the companions are filled in before use, whether or not the controller's Awake
    // has run.
    controller->TakeOwnComponents();
    if (controller->burstsController && controller->burstsController->IsDynamicAbundanceEnabled())
      controller->burstsController->SetAbundance(spawnData.RewardAbundance());
    // Abundance has been applied by now, so an effect without a target still gets its burst
    // cycles; only the force field and collider are left out.
    if (!target) continue;
    if (controller->forcesController) controller->forcesController->SetForceField(target->ForceField());
    if (controller->triggersController) controller->triggersController->SetTriggerCollider(0, target->TriggerCollider());
  }
}

void GravityVfxSpawner::SubscribeOnComplete(const std::shared_ptr<ParticleSystemWrapper>& wrapper,
                                            const IGravityVfxSpawnData& spawnData) {
  activeSystems.push_back(wrapper);
  // The handler must know its own token to unsubscribe, but Add returns that token only after the
  // handler exists. Both therefore share this integer, which is filled in once Add returns.
  auto token = std::make_shared<int>(0);
  engine::Handle<GravityVfxSpawner> self(std::static_pointer_cast<GravityVfxSpawner>(shared_from_this()));
  *token = wrapper->OnComplete.Add(
      [self, token, callback = spawnData.OnAnimationComplete()](ParticleSystemWrapper* completed) {
        // A self-updating wrapper completes every frame while dead: handle the first only.
        completed->OnComplete.Remove(*token);
        // The spawner may be gone by now; the object is still destroyed and the callback still
        // runs. The callback comes last, so it sees a list that no longer holds this effect and
        // can spawn a new one.
        if (auto spawner = self.Lock()) std::erase_if(spawner->activeSystems, [&](const auto& w) { return w.get() == completed; });
        if (engine::GameObject* object = completed->TryGetGameObject()) engine::Destroy(*object);
        if (callback) callback();
      });
}

void GravityVfxSpawner::KillAllSystems() {
  // Completing a wrapper makes its handler erase it from activeSystems, which would break a loop
  // over that list. The copy also keeps each wrapper object in memory until the loop ends. Effects
  // spawned by a callback during the loop are not in the copy and keep playing.
  const auto copy = activeSystems;
  for (const auto& wrapper : copy)
    if (engine::IsAlive(wrapper) && wrapper->TryGetGameObject() != nullptr) wrapper->Complete();
}

void PredefinedGravityVfxSpawner::Describe(engine::ComponentType<PredefinedGravityVfxSpawner>& type) {
  type.Inherit<GravityVfxSpawner>().Field("spawnData", &PredefinedGravityVfxSpawner::SpawnData);
  // The cast picks the overload without arguments, as the class also exposes the inherited Spawn
  // that takes spawn data.
  type.Operation("Spawn", static_cast<void (PredefinedGravityVfxSpawner::*)()>(&PredefinedGravityVfxSpawner::Spawn));
}

// Both operations do nothing while spawner is empty.
void GravityVfxExample::Describe(engine::ComponentType<GravityVfxExample>& type) {
  type.Field("spawner", &GravityVfxExample::spawner)
      .Operation("Spawn", &GravityVfxExample::Spawn)
      .Operation("KillAll", &GravityVfxExample::KillAll);
}

void RegisterGravityVfxComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::RegisterOnce<GravityVfxTarget>("GravityVfxTarget");
  ComponentRegistry::RegisterOnce<ParticleSystemBurstsController>("ParticleSystemBurstsController");
  ComponentRegistry::RegisterOnce<ParticleSystemForcesController>("ParticleSystemForcesController");
  ComponentRegistry::RegisterOnce<ParticleSystemTriggersController>("ParticleSystemTriggersController");
  ComponentRegistry::RegisterOnce<GravityVfxController>("GravityVfxController");
  ComponentRegistry::RegisterOnce<GravityVfxSpawner>("GravityVfxSpawner");
  ComponentRegistry::RegisterOnce<PredefinedGravityVfxSpawner>("PredefinedGravityVfxSpawner");
  ComponentRegistry::RegisterOnce<GravityVfxExample>("GravityVfxExample");
}

}  // namespace quillmoor::foundation
