// Placing 20 ground objects with the terrain objects manager on a 2,000-sample ground with 4
// vehicles and 10 status-effect zones to keep away from: the candidate points (chance, no-spawn
// intervals, slope), the weighted draws, the removal of nearby candidates and the pooled
// creation of each prop, with one physics synchronisation for the whole call. The props go back
// to the pool between iterations (outside the timing).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "battle/terrain/motion/terrain_motion.h"
#include "battle/terrain/motion_resolver.h"
#include "battle/terrain/objects/terrain_objects_manager.h"
#include "battle/terrain/props/ground_props_spawner.h"
#include "battle/terrain/terrain_spline.h"
#include "battle/weapons/shots/register_weapon_components.h"
#include "engine/physics/physics.h"
#include "engine/physics/register_physics_components.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/scene.h"
#include "engine/scene/serialization.h"
#include "engine/spline/bezier_curve.h"
#include "foundation/creation/pool_holder.h"
#include "framework/pools/pool_manager.h"
#include "support/bench_support.h"

namespace {

using namespace quillmoor;

// Lays out a wavy ground, a motion resolver over it, four standing vehicles and ten zone pairs,
// hands them to one manager and times its spawn call. The scene, physics world and pools are
// global state, reset before the set-up and again once the manager is deinitialized. The resolver,
// vehicles and events are locals that the manager's config points to, so they stay alive until the
// function ends. The width is 500 units: 2,000 samples at the 0.25 step given to the spline.
constexpr float kWidth = 2000 * 0.25f;

// Position and speed are fixed and the nearest-position request does nothing, so the vehicles
// stand in the same places in every iteration.
class StandingMotion final : public terrain::ITerrainMotion {
 public:
  explicit StandingMotion(float at) : at_(at) {}
  float SplinePosition() const override { return at_; }
  float Speed() const override { return 0.0f; }
  void SetNearestSplinePosition() override {}

 private:
  float at_;
};

void BM_PlaceTwentyGroundObjects(benchmark::State& state) {
  engine::SceneManager::Reset();
  engine::PhysicsWorld::Reset();
  engine::PhysicsWorld::Install();
  engine::SetContentRoot(bench::ContentDir());
  engine::RegisterRenderComponents();
  engine::RegisterPhysicsComponents();
  weapons::RegisterWeaponComponents();
  terrain::RegisterTerrainPropsComponents();
  framework::PoolManager::ResetInstance();
  foundation::PoolHolder::Reset();

  std::vector<engine::BezierControlPoint> points;
  // The extra 1 in the bound lets x = 500 in and keeps 502 out: 251 points, 2 units apart.
  for (float x = 0.0f; x < kWidth + 1.0f; x += 2.0f) points.push_back({{x, 2.0f * std::sin(x * 0.05f), 0.0f}, {}, {}});
  engine::BezierCurve curve(std::move(points), 1);
  curve.Initialize();
  terrain::TerrainSpline spline(curve, 0.25f);
  terrain::MotionResolver resolver;
  resolver.Initialize(spline, foundation::Bounds{{0, -50, -10}, {kWidth, 50, 10}});

  std::vector<StandingMotion> vehicles{StandingMotion(60), StandingMotion(180), StandingMotion(300),
                                       StandingMotion(420)};
  terrain::TerrainObjectsManagerConfig config;
  config.MotionResolver = &resolver;
  // The config keeps addresses of the vector's elements, so the vector must not grow after this
  // loop.
  for (const auto& vehicle : vehicles) config.VehicleMotions.push_back(&vehicle);
  config.GetAffectPositionsCallback = [] {
    std::vector<engine::Vector2> zones;
    // The two values of a pair lie 4 apart and pairs start 45 apart: i = 0 gives (20, 24), i = 9
    // gives (425, 429), still inside the 500-unit ground.
    for (int i = 0; i < 10; ++i) zones.push_back({20.0f + 45.0f * i, 24.0f + 45.0f * i});
    return zones;
  };
  terrain::TerrainObjectEvents events;
  config.TerrainObjectEvents = &events;
  auto manager = engine::GameObject::Create("Terrain Objects")->AddComponent<terrain::TerrainObjectsManager>();
  manager->Initialize(config);

  auto spawn = terrain::TerrainObjectSpawnConfig::FromJson(
      {{"templates",
        {{{"weight", {{{"time", 0}, {"value", 1}}}}, {"template", "props/rock"}},
         {{"weight", {{{"time", 0}, {"value", 0.5}}}}, {"template", "props/crate"}}}},
       {"chanceCurve", {{{"time", 0}, {"value", 1}}, {{"time", 1}, {"value", 0.5}}}},
       {"maxAmount", 20},
       {"pointGenerationStepX", 2},
       {"nearbyNoSpawnExtentsX", 3},
       {"tankNoSpawnExtentsX", 10}},
      "benchmark config");

  std::size_t placed = 0;
  for (auto _ : state) {
    manager->MultipleSpawn<terrain::GroundProp>(spawn, 20, {});
    // Read before the release loop empties the list.
    placed += manager->ActiveObjects().size();
    // The release loop ends only because Release shrinks the active list. Without it, props of
    // earlier iterations would stay and be counted again.
    state.PauseTiming();
    while (!manager->ActiveObjects().empty()) manager->Release(*manager->ActiveObjects().back());
    state.ResumeTiming();
  }
  // Both operands become doubles, so an average such as 19.5 is not cut to 19.
  state.counters["objects_per_call"] =
      benchmark::Counter(static_cast<double>(placed) / static_cast<double>(state.iterations()));
  manager->Deinitialize();
  engine::SceneManager::Reset();
  engine::PhysicsWorld::Reset();
  foundation::PoolHolder::Reset();
  framework::PoolManager::ResetInstance();
}
BENCHMARK(BM_PlaceTwentyGroundObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
