// One frame of 500 batched emitters feeding one batch of two particle systems (the blast
// embers' kind of load, many times over): every emitter's emission plus the systems' own
// simulation. The time per iteration is the per-frame figure.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/scene.h"
#include "foundation/effects/register_effect_components.h"
#include "foundation/particles/particle_system_batcher.h"
#include "framework/pools/pool_manager.h"

namespace {

using namespace quillmoor;

// A detached template with two child systems and a batcher is instantiated once, and the copy's
// batcher hands out the requested number of emitters, which a vector holds for the whole run.
// Frames are stepped through the engine's loop, so the timing covers whatever the scene updates in
// a frame, not single calls on the systems. The global scene and pool state is reset before the
// set-up and again at the end; the particle counter is read in between, while the batch still
// exists.
void AddSystem(engine::GameObject& object, float rate) {
  auto system = object.AddComponent<engine::ParticleSystem>();
  system->GetMain().playOnAwake = false;
  system->GetMain().maxParticles = 30;
  system->GetMain().startLifetime = engine::MinMax(0.5f, 0.9f);
  system->GetMain().simulationSpace = engine::ParticleSimulationSpace::World;
  system->GetEmission().rateOverTime = rate;
}

void BM_BatchedEmittersFrame(benchmark::State& state) {
  const int emitterCount = static_cast<int>(state.range(0));
  engine::SceneManager::Reset();
  framework::PoolManager::ResetInstance();
  engine::Time::Reset();
  engine::Time::SetTargetFrameRate(60);
  engine::RegisterRenderComponents();
  foundation::RegisterEffectComponents();
  auto templateObject = engine::GameObject::CreateDetached("Zone");
  AddSystem(*engine::GameObject::Create("Flames", &templateObject->GetTransform()), 30.0f);
  AddSystem(*engine::GameObject::Create("Smoke", &templateObject->GetTransform()), 8.0f);
  // Set on the template before it is instantiated, so the value is in place when the copy is made;
  // it equals the number of emitters taken below.
  templateObject->AddComponent<foundation::ParticleSystemBatcher>()->poolInitCapacity = emitterCount;
  auto batch = engine::Instantiate(*templateObject);
  auto batcher = batch->GetComponent<foundation::ParticleSystemBatcher>();
  std::vector<std::shared_ptr<foundation::BatchedParticleSystemEmitter>> emitters;
  for (int i = 0; i < emitterCount; ++i) {
    emitters.push_back(batcher->GetEmitter());
    // Fifty emitters to a row, one unit apart: emitter 123 lands at x = 23, y = 2, and 500
    // emitters fill ten rows.
    emitters.back()->GetTransform().SetPosition({static_cast<float>(i % 50), static_cast<float>(i / 50), 0});
  }
  // At 60 frames a second this is two seconds, more than twice the longest lifetime of 0.9 s.
  engine::FrameLoop::StepFrames(120);  // steady state: particles born and dying every frame
  for (auto _ : state) engine::FrameLoop::Step(1.0 / 60.0);
  // A snapshot after the last timed frame, not an average over the run.
  int particles = 0;
  for (const auto& [id, system] : batcher->GetParticleSystems()) particles += system->GetParticleSystem()->GetParticleCount();
  state.counters["emitters"] = emitterCount;
  state.counters["particles"] = particles;
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  engine::SceneManager::Reset();
  framework::PoolManager::ResetInstance();
}
BENCHMARK(BM_BatchedEmittersFrame)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
