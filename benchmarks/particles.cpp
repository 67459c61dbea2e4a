// The particle manager's per-frame check with 30 ordinary and 20 important effects alive.
#include <benchmark/benchmark.h>

#include "engine/render/register_render_components.h"
#include "engine/scene/scene.h"
#include "foundation/effects/register_effect_components.h"
#include "foundation/particles/particle_systems_manager.h"

namespace {

using namespace quillmoor;

// Builds an effect template, one root system with three child systems under a wrapper, spawns it
// fifty times through the manager, and times CustomUpdate called directly with a fixed step,
// without the frame loop. The wrapper is given its root before the first spawn because it is the
// template for all of them.
void BM_ParticleManagerUpdate(benchmark::State& state) {
  engine::SceneManager::Reset();
  engine::RegisterRenderComponents();
  foundation::RegisterEffectComponents();
  auto templateObject = engine::GameObject::CreateDetached("Effect");
  auto root = templateObject->AddComponent<engine::ParticleSystem>();
  for (int i = 0; i < 3; ++i)
    engine::GameObject::Create("Child", &templateObject->GetTransform())->AddComponent<engine::ParticleSystem>();
  auto wrapper = templateObject->AddComponent<foundation::ParticleSystemWrapper>();
  wrapper->SetRootSystem(root);
  auto manager = engine::GameObject::Create("Particles")->AddComponent<foundation::ParticleSystemsManager>();
  for (int i = 0; i < 30; ++i) manager->Spawn(wrapper);
  for (int i = 0; i < 20; ++i) manager->Spawn(wrapper, nullptr, nullptr, nullptr, true);
  for (auto _ : state) manager->CustomUpdate(1.0f / 60.0f);
  // Reads 50 while both lists still hold all the spawns (30 + 20); a lower figure means effects
  // left the lists during the run, so later iterations checked fewer.
  state.counters["effects"] =
      static_cast<double>(manager->GetActiveParticleSystems().size() + manager->GetImportantParticleSystems().size());
  engine::SceneManager::Reset();
}
BENCHMARK(BM_ParticleManagerUpdate);

}  // namespace
