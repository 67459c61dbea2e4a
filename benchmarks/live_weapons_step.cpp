// One physics step of 55 live weapons through the weapons manager: 5 cluster bombs still rising
// (their burst comes at the top of the arc) and 50 bomblets falling from high above a
// 2,000-sample ground, each running its motion, circle cast and activators in the holder's order.
// Every 60 steps the weapons are taken down and made again (outside the timing), so each step
// has all 55 in the air.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battle/level/level_flow_events.h"
#include "battle/level/wind_power_calculator.h"
#include "battle/terrain/color_scheme.h"
#include "battle/terrain/controller/battle_ground.h"
#include "battle/terrain/controller/terrain_controller.h"
#include "battle/terrain/controller/terrain_mesh_controllers.h"
#include "battle/terrain/controller/terrain_parts.h"
#include "battle/terrain/terrain_events.h"
#include "battle/terrain/terrain_refresh_data.h"
#include "battle/weapons/affects/affect_events.h"
#include "battle/weapons/core/shot_data.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/core/weapon_events.h"
#include "battle/weapons/core/weapons_manager.h"
#include "battle/weapons/shots/content_weapon_settings.h"
#include "battle/weapons/shots/register_weapon_components.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/physics/register_physics_components.h"
#include "engine/render/register_render_components.h"
#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "engine/scene/serialization.h"
#include "engine/spline/bezier_curve.h"
#include "engine/storage/preferences_store.h"
#include "foundation/creation/pool_holder.h"
#include "foundation/updater/updater_service.h"
#include "framework/pools/pool_manager.h"
#include "framework/prefs/custom_player_prefs.h"
#include "support/bench_support.h"

namespace {

using namespace quillmoor;
using engine::Vector2;

// The engine's fixed step and the step passed to the updater both come from this constant, so they
// cannot drift apart. Sixty steps are 1.2 s of flight.
constexpr float kStep = 0.02f;

// This holds everything the weapons need without a full level: a flat terrain, the event objects,
// the wind, the settings and the manager. The services structure points into the other members, so
// a Battle must stay where it was built and must not be copied or moved.
struct Battle {
  engine::PreferencesStore store;
  terrain::ColorScheme scheme;
  terrain::TerrainEvents terrainEvents;
  level::LevelFlowEvents flow;
  level::WindPowerCalculator wind;
  weapons::WeaponEvents weaponEvents;
  weapons::AffectEvents affectEvents;
  std::unique_ptr<weapons::ContentWeaponSettings> settings;
  std::shared_ptr<foundation::UpdaterService> updater = std::make_shared<foundation::UpdaterService>();
  std::shared_ptr<terrain::TerrainController> terrain;
  std::shared_ptr<weapons::WeaponsManager> manager;
  std::shared_ptr<weapons::Weapon> cluster, bomblet;
  // Kept as a member because TakeDown initialises the manager again with the same services.
  weapons::WeaponsManagerServices services;

  Battle() {
    // The library can build several Battles in one process, one for each call of the benchmark, so
    // scenes, physics, time and pools are reset before anything is created.
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    engine::PhysicsWorld::Install();
    engine::Time::Reset();
    engine::Time::SetFixedDeltaTime(kStep);
    engine::SetContentRoot(bench::ContentDir());
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    terrain::RegisterTerrainControllerComponents();
    weapons::RegisterWeaponComponents();
    terrain::TerrainRefreshDataPool::Reset();
    framework::PoolManager::ResetInstance();
    foundation::PoolHolder::Reset();
    // This store is never opened on a folder, so the benchmark leaves the preferences on disk
    // alone. The destructor clears the global pointer before the member is destroyed.
    framework::CustomPlayerPrefs::SetStore(&store);

    auto root = engine::GameObject::Create("Terrain");
    terrain = root->AddComponent<terrain::TerrainController>();
    auto spline = engine::GameObject::Create("Spline", &root->GetTransform());
    terrain->splineController = spline->AddComponent<terrain::SplineControllerComponent>();
    // Two control points at height 0, from x = -250 to x = 250, make a flat ground 500 units wide,
    // so the height a weapon falls does not depend on where it starts.
    std::vector<engine::BezierControlPoint> controls{{{-250.0f, 0.0f, 0.0f}, {}, {}}, {{250.0f, 0.0f, 0.0f}, {}, {}}};
    terrain->splineController->SetCurve(std::make_shared<engine::BezierCurve>(std::move(controls), 1));
    auto body = engine::GameObject::Create("Body", &root->GetTransform());
    body->AddComponent<engine::MeshRenderer>();
    terrain->meshController = body->AddComponent<terrain::MeshController>();
    auto bottom = engine::GameObject::Create("Bottom", &body->GetTransform());
    bottom->AddComponent<engine::MeshRenderer>();
    terrain->meshController->bottomMeshController = bottom->AddComponent<terrain::BottomMeshController>();
    auto strip = engine::GameObject::Create("Surface", &root->GetTransform());
    strip->AddComponent<engine::MeshRenderer>();
    terrain->splineMeshController = strip->AddComponent<terrain::SplineMeshController>();
    terrain->terrainSmoother = root->AddComponent<terrain::TerrainSmootherComponent>();
    // Initialize comes after the spline, mesh, strip and smoother parts have been assigned,
    // because the controller works through those fields.
    terrain->Initialize(scheme, flow, terrainEvents);

    settings = std::make_unique<weapons::ContentWeaponSettings>(bench::ContentDir());
    manager = engine::GameObject::Create("Weapons")->AddComponent<weapons::WeaponsManager>();
    // All launch points fit inside these limits: x runs from -220 to 221 and y is 150 or 300. Move
    // the launch points and the limits together.
    services.WeaponBounds = foundation::Bounds{{-250, -50, -10}, {250, 400, 10}};
    services.LevelFlowEvents = &flow;
    services.WeaponEvents = &weaponEvents;
    services.AffectEvents = &affectEvents;
    services.TerrainEvents = &terrainEvents;
    // The resolver belongs to the terrain, so the terrain has to be initialised before this line
    // and must outlast the manager's use of it.
    services.MotionResolver = &terrain->GetMotionResolver();
    services.ExternalGameSettingsService = settings.get();
    services.ColorScheme = &scheme;
    services.WindPowerCalculator = &wind;
    // The manager works on this private updater, which lets the benchmark step the weapons without
    // running the engine's whole frame.
    services.Updater = updater;
    manager->Initialize(services);
    // The templates are loaded once and kept, so a relaunch reads no content; each shot only
    // refers to them.
    cluster = engine::LoadTemplate("weapons/cluster_bomb")->GetComponent<weapons::Weapon>();
    bomblet = engine::LoadTemplate("weapons/bomblet")->GetComponent<weapons::Weapon>();
  }
  // The manager is shut down before the terrain whose resolver it uses, and both before the scene
  // reset destroys their objects. The preferences pointer is cleared while the store member still
  // exists.
  ~Battle() {
    manager->Deinitialize();
    terrain->Deinitialize();
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    foundation::PoolHolder::Reset();
    framework::PoolManager::ResetInstance();
    framework::CustomPlayerPrefs::SetStore(nullptr);
  }

  // 5 cluster bombs and their 50 bomblets, the bomblets requested as the bombs' sub-weapons.
  void Launch() {
    // One shot starts the whole group. The first bomb enters through the flow object as a player's
    // shot would; the other 54 weapons are requested as clones of it that name its current
    // iteration as their origin, so StartShot has to come first.
    auto shot =
        std::make_shared<weapons::ShotData>(nullptr, "cluster_bomb", 1, nullptr, 100, std::nullopt, std::nullopt, true);
    shot->AddIteration(std::make_shared<weapons::ShotIterationData>(cluster, Vector2{-200, 150}, Vector2{0.1f, 1.0f}));
    flow.StartShot(shot);
    // Bombs 2 to 5 stand 80 units apart: i = 1 gives x = -120 and i = 4 gives x = 120, following
    // the first at -200. The new iteration goes onto the clone, not onto the shot already started.
    for (int i = 1; i < 5; ++i) {
      auto more = shot->Clone();
      more->AddIteration(std::make_shared<weapons::ShotIterationData>(
          cluster, Vector2{-200.0f + 80.0f * i, 150}, Vector2{0.1f, 1.0f}, shot->CurrentIteration(), nullptr));
      weaponEvents.RequestWeaponCreation(more);
    }
    // The bomblets start 9 units apart, from x = -220 at i = 0 to x = 221 at i = 49. At height 300
    // they begin 150 above the bombs, and the small sideways velocity leaves them to fall almost
    // straight.
    for (int i = 0; i < 50; ++i) {
      auto drop = shot->Clone();
      drop->AddIteration(std::make_shared<weapons::ShotIterationData>(
          bomblet, Vector2{-220.0f + 9.0f * i, 300}, Vector2{0.05f, 0.0f}, shot->CurrentIteration(), nullptr));
      weaponEvents.RequestWeaponCreation(drop);
    }
  }
  // Only the manager is restarted; terrain, templates and settings stay as they are. Launch has to
  // follow, since this leaves no weapons in flight.
  void TakeDown() {
    manager->Deinitialize();
    manager->Initialize(services);
  }
};

// Building the Battle and the first launch happen before the loop and are not timed. The loop then
// advances the updater by one fixed step per iteration.
void BM_LiveWeaponsStep(benchmark::State& state) {
  Battle battle;
  battle.Launch();
  int steps = 0;
  std::size_t live = 0;
  for (auto _ : state) {
    battle.updater->CustomFixedUpdate(kStep);
    // The count is taken after the step, so a weapon that burst or landed during it shows up as a
    // change in the average.
    live += battle.manager->ActiveWeapons().size();
    // The counter rises before the test, so the first relaunch follows step 60 and not step 1.
    // Raising the interval gives bombs time to burst and bomblets time to land, and the steps
    // would no longer be alike.
    if (++steps % 60 == 0) {
      state.PauseTiming();
      battle.TakeDown();
      battle.Launch();
      state.ResumeTiming();
    }
  }
  // The average number of weapons per step: 55 means the group stayed complete, and any other
  // value means the timing covers a different load.
  state.counters["live_weapons"] =
      benchmark::Counter(static_cast<double>(live) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LiveWeaponsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
