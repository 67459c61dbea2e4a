// Debris from craters: one fixed step of 100 temporary stones in flight (each moved by hand with one
// circle overlap), and the burst of a cluster weapon's 5 craters at once (500 stones taken from the
// gameplay pool, placed, launched and tracked). Stones are made from the content's templates.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battle/terrain/debris/debris_manager.h"
#include "battle/terrain/terrain_events.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics.h"
#include "engine/physics/register_physics_components.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/scene.h"
#include "engine/scene/serialization.h"
#include "foundation/creation/pool_holder.h"
#include "foundation/updater/updater_service.h"
#include "framework/pools/pool_manager.h"
#include "support/bench_support.h"

namespace {

using namespace quillmoor;

// Measures crater debris by driving the debris manager's fixed updates by hand, without the
// engine's frame loop. A fixture sets up the scene, physics, pools, a ground slab and the manager,
// and takes them down again when the benchmark function returns. Both benchmarks feed it the same
// 100-point crater shape and rely on the live debris count falling as stones land. Letting stones
// land to prepare the next measurement is done with the timer paused.
constexpr float kStep = 1.0f / 60.0f;

struct DebrisBench {
  // Order matters: old scene, physics and pool state is cleared first, and component types are
  // registered before the manager is created and initialized.
  DebrisBench() {
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    engine::PhysicsWorld::Install();
    engine::SetContentRoot(bench::ContentDir());
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    terrain::RegisterDebrisManagerComponents();
    framework::PoolManager::ResetInstance();
    foundation::PoolHolder::Reset();
    // The ground the stones fall onto.
    auto slab = engine::GameObject::Create("Ground");
    // Centred at y -40 and 2 high, the slab has its top at -39, well below the craters at y 0 to
    // 1.6. It spans x -50 to 550, which covers each crater used here.
    slab->GetTransform().SetPosition({250.0f, -40.0f, 0.0f});
    slab->AddComponent<engine::BoxCollider2D>()->SetSize({600.0f, 2.0f});
    manager = engine::GameObject::Create("Debris")->AddComponent<terrain::DebrisManager>();
    manager->temporaryStoneTemplate = "debris/temporary_stone";
    manager->persistentStoneTemplate = "";
    manager->stonesSpeedRandomX = {-2.0f, 2.0f};
    manager->stonesSpeedRandomY = {0.0f, 2.0f};
    manager->Initialize(events, foundation::Bounds{{-100, -100, -10}, {600, 200, 10}}, nullptr);
  }
  // The manager is shut down while its scene and pools still exist; only then are they reset.
  ~DebrisBench() {
    manager->Deinitialize();
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    foundation::PoolHolder::Reset();
    framework::PoolManager::ResetInstance();
  }
  // Lays 100 points in 5 rows of 20, spaced 0.4 apart. The integer division picks the row: i = 45
  // gives column 5, row 2, so the point is x + 2.0, y + 0.8.
  static std::vector<engine::Vector2> Crater(float x, float y) {
    std::vector<engine::Vector2> points;
    for (int i = 0; i < 100; ++i) points.push_back({x + 0.4f * static_cast<float>(i % 20), y + 0.4f * (i / 20)});
    return points;
  }
  // Steps until every stone has touched the ground.
  void Settle() {
    // The cap of 2000 steps, about 33 s of simulated time, ends the loop even if some stone never
    // lands.
    for (int i = 0; i < 2000 && manager->LiveDebrisCount() > 0; ++i) manager->Updater().CustomFixedUpdate(kStep);
  }

  terrain::TerrainEvents events;
  std::shared_ptr<terrain::DebrisManager> manager;
};

void BM_HundredTemporaryStonesFixedStep(benchmark::State& state) {
  DebrisBench bench;
  bench.manager->GenerateStones(DebrisBench::Crater(100.0f, 0.0f));
  for (auto _ : state) {
    // One landed stone is enough to start over: the rest are settled untimed and a full hundred
    // launched, so timed steps don't run on a thinning set.
    if (bench.manager->LiveDebrisCount() < 100) {
      state.PauseTiming();
      bench.Settle();
      bench.manager->GenerateStones(DebrisBench::Crater(100.0f, 0.0f));
      state.ResumeTiming();
    }
    bench.manager->Updater().CustomFixedUpdate(kStep);
  }
  state.counters["stones"] = benchmark::Counter(static_cast<double>(bench.manager->LiveDebrisCount()));
}
BENCHMARK(BM_HundredTemporaryStonesFixedStep)->Unit(benchmark::kMicrosecond);

void BM_FiveCratersAtOnce(benchmark::State& state) {
  DebrisBench bench;
  std::vector<std::vector<engine::Vector2>> craters;
  // Craters start at x 40, 100, 160, 220 and 280 and are 7.6 wide, so they don't overlap.
  for (int i = 0; i < 5; ++i) craters.push_back(DebrisBench::Crater(40.0f + 60.0f * i, 0.0f));
  std::size_t made = 0;
  for (auto _ : state) {
    for (const auto& crater : craters) bench.manager->GenerateStones(crater);
    // Read before settling, while the burst is still in flight. Stones left from an earlier burst
    // would be counted again, which is why Settle runs between bursts.
    made += static_cast<std::size_t>(bench.manager->LiveDebrisCount());
    state.PauseTiming();
    bench.Settle();
    state.ResumeTiming();
  }
  state.counters["stones_per_burst"] =
      benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FiveCratersAtOnce)->Unit(benchmark::kMicrosecond);

}  // namespace
