/*
 * Spawns a blast's particle effect and, when their template names are set, glowing embers and
 * sparks drawn back to the blast. Spawn resolves the template, takes a pooled copy from the
 * particle manager, fixes its position and passes that position on to the after-effects. These
 * live under one host object, found through a single BlastEffects that all spawners share. A host
 * that has gone is made again on the next use, and ReleaseBlastEffects ends it early. A template
 * that fails to load costs only its own effect and a log entry.
 */
#include "battle/terrain/explosion_vfx_spawner.h"

#include <exception>
#include <string>
#include <unordered_map>
#include <typeindex>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"
#include "engine/scene/transform.h"
#include "foundation/creation/pool_holder.h"
#include "foundation/particles/particle_system_wrapper.h"
#include "foundation/particles/particle_systems_manager.h"
#include "foundation/particles/gravity_vfx.h"
#include "foundation/particles/particle_system_batcher.h"
#include "foundation/routines/routine_chain.h"
#include "foundation/services/cached_services.h"

namespace quillmoor::terrain {

namespace {

// The scene object the blasts' after-effects live on: the embers' batches (one per template)
// and the sparks' spawner. Made on first use in a scene, again after a scene change.
struct BlastEffects {
  engine::Handle<engine::GameObject> host;
  engine::Handle<foundation::GravityVfxSpawner> sparks;
  std::unordered_map<std::string, engine::Handle<foundation::ParticleSystemBatcher>> batchers;
  std::unordered_map<std::string, std::string> unusable;  // template name → why, logged once

  // Batches and sparks live on the host, so when it is gone the batch handles are dropped and a
  // new sparks spawner is added. The unusable list is kept, so known bad templates are not logged
  // again for the new host.
  engine::GameObject& Host() {
    if (auto live = host.Lock()) return *live;
    batchers.clear();
    auto object = engine::GameObject::Create("Blast Effects");
    host = object;
    sparks = object->AddComponent<foundation::GravityVfxSpawner>();
    return *object;
  }

  std::shared_ptr<foundation::ParticleSystemBatcher> Batcher(const std::string& name) {
    // Host comes before the lookup because it may clear the map.
    engine::GameObject& root = Host();
    if (auto live = batchers[name].Lock()) return live;
    std::shared_ptr<foundation::ParticleSystemBatcher> batcher;
    try {
      if (auto made = engine::Instantiate(*engine::LoadTemplate(name), &root.GetTransform()))
        batcher = made->GetComponent<foundation::ParticleSystemBatcher>();
      if (!batcher) Unusable(name, "its root has no ParticleSystemBatcher");
    } catch (const std::exception& error) {
      Unusable(name, error.what());
    }
    // After a failure this stores an empty handle, so the next blast tries the template again;
    // only the log entry is limited to one.
    batchers[name] = batcher;
    return batcher;
  }

  std::shared_ptr<foundation::GravityVfxSpawner> Sparks() {
    // Called for its side effect: it makes the host, and with it the sparks handle, when there is
    // none.
    Host();
    return sparks.Lock();
  }

  void Unusable(const std::string& name, const std::string& why) {
    // emplace reports true only for a name not seen before, so the first reason is kept and a
    // later, different failure of the same name stays silent.
    if (unusable.emplace(name, why).second)
      engine::LogError("Blast after-effect \"" + name + "\" is not usable: " + why);
  }
};

BlastEffects& Effects() {
  static BlastEffects effects;
  return effects;
}

}  // namespace

std::shared_ptr<foundation::ParticleSystemWrapper> ExplosionVfxSpawner::ResolveTemplate() {
  if (vfxTemplate || vfxTemplateName.empty()) return vfxTemplate;
  std::shared_ptr<foundation::ParticleSystemWrapper> wrapper;
  // This reason stands when the template loads but has no wrapper; a load that throws replaces it.
  std::string why = "its root has no ParticleSystemWrapper";
  try {
    wrapper = engine::LoadTemplate(vfxTemplateName)->GetComponent<foundation::ParticleSystemWrapper>();
  } catch (const std::exception& error) {
    why = error.what();
  }
  // Spawn comes through here for every blast, so the last failed name is remembered to keep a bad
  // template from logging each time. The memory is per spawner: another spawner with the same bad
  // name logs it once too.
  if (!wrapper && failed_name_ != vfxTemplateName) {
    failed_name_ = vfxTemplateName;
    engine::LogError("Blast effect \"" + vfxTemplateName + "\" is not usable: " + why);
  }
  return wrapper;
}

void ExplosionVfxSpawner::ReleaseBlastEffects() {
  BlastEffects& effects = Effects();
  // The handle may still lock an object that is already destroyed, hence the second check.
  // Clearing the handles below makes the next Host call start afresh.
  if (auto host = effects.host.Lock(); host && !host->IsDestroyed()) engine::Destroy(*host);
  effects.host = {};
  effects.sparks = {};
  effects.batchers.clear();
}

std::shared_ptr<foundation::ParticleSystemWrapper> ExplosionVfxSpawner::Spawn() {
  auto wrapperTemplate = ResolveTemplate();
  if (!wrapperTemplate) return nullptr;
  // A manager set on this spawner wins over the game's shared one.
  auto manager = manager_ ? manager_ : foundation::CachedServices::ParticleSystemsManager();
  if (!manager) return nullptr;
  // From the gameplay pool: a blast still playing when its battle ends goes with the pool's clear.
  auto effect = manager->Spawn(wrapperTemplate, nullptr, foundation::PoolHolder::GameplayPool());
  if (!effect) return nullptr;
  auto position = GetTransform().GetPosition();
  // Only the depth changes: a spawner at (3, 4, 0) whose anchor lies at -2 puts the effect at (3,
  // 4, -2). Embers and sparks get this same corrected position.
  if (anchors_ != nullptr && anchors_->Contains(anchorType)) position.z = anchors_->GetPositionZ(anchorType);
  effect->GetTransform().SetPosition(position);
  if (!embersBatcherName.empty()) SpawnEmbers(position);
  if (!gravityVfxTemplateName.empty()) SpawnSparks(position);
  return effect;
}

void ExplosionVfxSpawner::SpawnEmbers(engine::Vector3 position) {
  auto batcher = Effects().Batcher(embersBatcherName);
  // Having no batch or no emitter only drops the embers; the blast effect is already placed and
  // Spawn still returns it.
  if (!batcher) return;
  auto emitter = batcher->GetEmitter();
  if (!emitter) return;
  emitter->GetTransform().SetPosition(position);
  // The batch outlives the blast's own object, so it runs the chain that gives the emitter back.
  engine::Handle<foundation::ParticleSystemBatcher> owner(batcher);
  engine::Handle<foundation::BatchedParticleSystemEmitter> lent(emitter);
  foundation::BehaviourExtend::StartChain(batcher)->Wait(embersSeconds).Call([owner, lent] {
    // The chain fires after embersSeconds, by which time the batch or the emitter may be gone.
    // Handles let it notice that and do nothing, where a captured shared pointer would keep them
    // alive.
    if (auto live = owner.Lock(); live && lent) live->ReturnEmitter(lent.Lock());
  });
}

void ExplosionVfxSpawner::SpawnSparks(engine::Vector3 position) {
  auto spawner = Effects().Sparks();
  if (!spawner) return;
  std::shared_ptr<foundation::ParticleSystemWrapper> wrapper;
  try {
    wrapper = engine::LoadTemplate(gravityVfxTemplateName)->GetComponent<foundation::ParticleSystemWrapper>();
    if (!wrapper) Effects().Unusable(gravityVfxTemplateName, "its root has no ParticleSystemWrapper");
  } catch (const std::exception& error) {
    Effects().Unusable(gravityVfxTemplateName, error.what());
  }
  // Leaving before the pull object is made matters, since only the burst's completion callback
  // removes that object.
  if (!wrapper) return;
  // The crater pulls the sparks back in: a field at the blast that absorbs what reaches it.
  auto targetObject = engine::GameObject::Create("Blast Pull", &Effects().Host().GetTransform());
  targetObject->GetTransform().SetPosition(position);
  auto field = targetObject->AddComponent<engine::ParticleSystemForceField>();
  field->gravity = 26.0f;
  field->endRange = 8.0f;
  field->absorbRadius = 0.3f;
  foundation::GravityVfxSpawnData data;
  data.vfxTemplate = wrapper;
  // The sparks start from the same object that attracts them, so they fly out and are drawn back
  // to one point. It must be positioned before Spawn is called below.
  data.spawnPoint = targetObject->GetComponent<engine::Transform>();
  data.spawnRoot = Effects().Host().GetComponent<engine::Transform>();
  data.target = targetObject->AddComponent<foundation::GravityVfxTarget>();
  data.rewardAbundance = gravityAbundance;
  engine::Handle<engine::GameObject> pull(targetObject);
  // The pull object is a child of the host and can go with it before the burst ends; the handle
  // then locks to null and nothing is destroyed twice.
  data.onAnimationComplete = [pull] {
    if (auto live = pull.Lock()) engine::Destroy(*live);
  };
  spawner->Spawn(data);
}

void ExplosionVfxSpawner::Describe(engine::ComponentType<ExplosionVfxSpawner>& type) {
  type.Field("vfxTemplate", &ExplosionVfxSpawner::vfxTemplate)
      .Field("anchorType", &ExplosionVfxSpawner::anchorType)
      .Field("vfxTemplateName", &ExplosionVfxSpawner::vfxTemplateName)
      .Field("embersBatcherName", &ExplosionVfxSpawner::embersBatcherName)
      .Field("embersSeconds", &ExplosionVfxSpawner::embersSeconds)
      .Field("gravityVfxTemplateName", &ExplosionVfxSpawner::gravityVfxTemplateName)
      .Field("gravityAbundance", &ExplosionVfxSpawner::gravityAbundance)
      .Operation("Spawn", &ExplosionVfxSpawner::SpawnWired);
}

void RegisterExplosionVfxSpawner() {
  engine::ComponentRegistry::RegisterOnce<ExplosionVfxSpawner>("ExplosionVfxSpawner");
}

}  // namespace quillmoor::terrain
