/*
 * Builds one mirror object tree for the particle systems below a batcher and hands out pooled
 * copies of it, each linked to the same shared systems. Awake fills particleSystems, keyed by the
 * instance id of the source child, and the emitter components in the mirror are recorded under the
 * same ids. Those ids are the only link between a copy and the shared systems, and ForEachSystem
 * follows them both when a copy goes out and when it comes back. The tester components at the end
 * place such copies at marked spots in a scene.
 */
#include "foundation/particles/particle_system_batcher.h"

#include <string>

#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/components/transform_extensions.h"
#include "foundation/creation/object_creator.h"
#include "foundation/creation/pool_manager_extensions.h"
#include "framework/pools/pool_manager.h"

namespace quillmoor::foundation {

void ParticleSystemBatcher::Describe(engine::ComponentType<ParticleSystemBatcher>& type) {
  type.Field("poolInitCapacity", &ParticleSystemBatcher::poolInitCapacity);
}

void ParticleSystemBatcher::Awake() {
  particleSystems.clear();
  engine::GameObject& self = GetGameObject();
  auto mirrorRoot = engine::GameObject::Create(self.GetName() + " (Batched Emitter Source)");
  sourceEmitter = mirrorRoot->AddComponent<BatchedParticleSystemEmitter>();
  // The tree is mirrored before the mirror is parented below this object; the other way round, the
  // walk would meet the mirror as one more child and copy it too. The pool comes last because it
  // is made from the finished mirror.
  Mirror(self, *mirrorRoot, *sourceEmitter);
  mirrorRoot->GetTransform().SetParent(&GetTransform(), false);

  // The instance id keeps pools apart when two batchers share a name: an object "Fire" whose
  // mirror has id 42 gives "Fire (Batched Emitter Source) (42)".
  const std::string poolId = mirrorRoot->GetName() + " (" + std::to_string(mirrorRoot->GetInstanceId()) + ")";
  emittersPool =
      PoolManagerExtensions::MakePool(framework::PoolManager::Instance(), poolId, mirrorRoot, poolInitCapacity);
}

// Walks the children only, so a particle system on the batcher's own object is not batched. Every
// child gets a mirror object with its local transform, even one without a system, because deeper
// emitters need the whole chain of parents to sit at the right offset.
void ParticleSystemBatcher::Mirror(engine::GameObject& source, engine::GameObject& mirrorParent,
                                   BatchedParticleSystemEmitter& aggregator) {
  // Children are read by index: adding components below never changes the child list.
  for (int i = 0, n = source.GetChildCount(); i < n; ++i) {
    engine::GameObject& child = source.GetChild(i);
    auto mirror = engine::GameObject::Create(child.GetName(), &mirrorParent.GetTransform());
    TransformExtensions::CopyLocalValuesFrom(mirror->GetTransform(), child.GetTransform());
    Mirror(child, *mirror, aggregator);

    auto system = child.GetComponent<engine::ParticleSystem>();
    // Tested after the recursion, so a child that fails here can still have batched descendants.
    if (!child.IsActiveInHierarchy() || !system || !system->GetEmission().enabled) continue;
    auto batched = child.AddComponent<BatchedParticleSystem>();
    auto emitter = mirror->AddComponent<BatchedParticleEmitter>();
    // Only the upper value of the rate is carried over: a rate with a max of 12 gives 12.
    emitter->_emissionRate = system->GetEmission().rateOverTime.max;
    // The id is the source child's, not the mirror's, so that the emitter and its shared system
    // meet under one key.
    const std::int32_t id = child.GetInstanceId();
    aggregator.AddEmitter(id, emitter);
    particleSystems[id] = batched;
    mirror->SetActive(child.IsActiveSelf());
  }
}

// Adds or removes the emitters of one copy; an id without a batched system is skipped.
void ParticleSystemBatcher::ForEachSystem(const BatchedParticleSystemEmitter& emitter, bool add) {
  for (std::int32_t id : emitter.EmitterIds()) {
    auto found = particleSystems.find(id);
    if (found == particleSystems.end()) continue;
    const auto& batched = emitter.GetEmitterById(id);
    if (add)
      found->second->AddEmitter(batched);
    else
      found->second->RemoveEmitter(batched);
  }
}

std::shared_ptr<BatchedParticleSystemEmitter> ParticleSystemBatcher::GetEmitter() {
  if (!sourceEmitter || !emittersPool) return nullptr;
  auto object = ObjectCreator::CreateObject(sourceEmitter->GetGameObjectPtr(), nullptr, emittersPool, true);
  if (!object) return nullptr;
  auto emitter = object->GetComponent<BatchedParticleSystemEmitter>();
  if (!emitter) return nullptr;
  // Refreshed before linking, since ForEachSystem reads the ids and emitters from this copy.
  emitter->RefreshEmitters();
  ForEachSystem(*emitter, true);
  return emitter;
}

void ParticleSystemBatcher::ReturnEmitter(const std::shared_ptr<BatchedParticleSystemEmitter>& emitter) {
  if (!emitter) return;
  // Unlinked before the object goes back, so the shared systems hold no emitter of a copy that
  // lies in the pool.
  ForEachSystem(*emitter, false);
  if (engine::GameObject* object = emitter->TryGetGameObject())
    ObjectCreator::DestroyObject(object->GetPtr(), emittersPool);
}

void ParticleSystemBatcher::OnDestroy() {
  if (!emittersPool) return;
  // The name is read before the reset. Once the pool is gone GetEmitter returns null, and a second
  // call here does nothing.
  framework::PoolManager::Instance().ClearPool(emittersPool->GetName(), true);
  emittersPool.reset();
}

void VfxEmitterRoot::Describe(engine::ComponentType<VfxEmitterRoot>& type) {
  type.Field("radius", &VfxEmitterRoot::radius).Field("color", &VfxEmitterRoot::color);
}

void VfxBatcherTester::Describe(engine::ComponentType<VfxBatcherTester>& type) {
  type.Field("batcher", &VfxBatcherTester::batcher)
      .Field("emitterRootsRoot", &VfxBatcherTester::emitterRootsRoot)
      .Operation("GetEmitter", &VfxBatcherTester::GetEmitter);
}

void VfxBatcherTester::Awake() {
  roots_.clear();
  if (emitterRootsRoot) emitterRootsRoot->GetComponentsInChildren(true, roots_);
}

void VfxBatcherTester::Start() {
  if (!batcher) return;
  for (const auto& root : roots_) {
    auto emitter = batcher->GetEmitter();
    if (!emitter) continue;
    emitter->GetTransform().SetParent(&root->GetTransform(), false);
    // Parenting keeps the local values, so the world position is set afterwards to land exactly on
    // the root.
    emitter->GetTransform().SetPosition(root->GetTransform().GetPosition());
    emitters_.push_back(emitter);
  }
}

void VfxBatcherTester::GetEmitter() {
  if (!batcher) return;
  auto emitter = batcher->GetEmitter();
  if (!emitter) return;
  emitter->GetTransform().SetParent(&GetTransform(), false);
  emitters_.push_back(emitter);
}

void VfxBatcherTester::ReturnEmitter(const std::shared_ptr<BatchedParticleSystemEmitter>& emitter) {
  if (!batcher) return;
  std::erase(emitters_, emitter);
  batcher->ReturnEmitter(emitter);
}

void RegisterParticleBatchingComponents() {
  using engine::ComponentRegistry;
  // Scene files refer to components by such names, so a changed string no longer matches existing
  // files.
  ComponentRegistry::RegisterOnce<BatchedParticleEmitter>("BatchedParticleEmitter");
  ComponentRegistry::RegisterOnce<BatchedParticleSystem>("BatchedParticleSystem");
  ComponentRegistry::RegisterOnce<BatchedParticleSystemEmitter>("BatchedParticleSystemEmitter");
  ComponentRegistry::RegisterOnce<ParticleSystemBatcher>("ParticleSystemBatcher");
  ComponentRegistry::RegisterOnce<VfxEmitterRoot>("VfxEmitterRoot");
  ComponentRegistry::RegisterOnce<VfxBatcherTester>("VfxBatcherTester");
}

}  // namespace quillmoor::foundation
