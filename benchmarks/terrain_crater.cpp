// One crater end to end on a 2,000-sample ground: the explosion sent through the terrain hub, the
// indent and its peak fix, the refresh of distances and normals, body mesh, collider chunks and
// motion borders, and the terrain-refreshed event. Each step alternates a crater and a mound at
// the same place so every step really moves the ground.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battle/level/level_flow_events.h"
#include "battle/terrain/controller/battle_ground.h"
#include "battle/terrain/controller/terrain_controller.h"
#include "battle/terrain/explosion.h"
#include "battle/terrain/terrain_events.h"
#include "engine/physics/physics.h"
#include "engine/physics/register_physics_components.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/scene.h"

namespace {

using namespace quillmoor;

struct Ground {
  std::shared_ptr<engine::GameObject> root;
  std::shared_ptr<terrain::TerrainController> controller;
  std::shared_ptr<terrain::Explosion> explosion;
  std::shared_ptr<terrain::CircleIndentInternalSettings> indent;
  level::LevelFlowEvents flow;
  terrain::TerrainEvents events;
  terrain::ColorScheme scheme;
  int refreshes = 0;

  explicit Ground(int samples) {
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    engine::PhysicsWorld::Install();
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    terrain::RegisterTerrainControllerComponents();
    const float width = (samples - 1) * 0.25f;
    root = engine::GameObject::Create("Terrain");
    controller = root->AddComponent<terrain::TerrainController>();
    auto spline = engine::GameObject::Create("Spline", &root->GetTransform());
    controller->splineController = spline->AddComponent<terrain::SplineControllerComponent>();
    std::vector<engine::BezierControlPoint> points{{{0, 0, 0}, {}, {}}, {{width, 0, 0}, {}, {}}};
    controller->splineController->SetCurve(std::make_shared<engine::BezierCurve>(std::move(points), 1));
    auto body = engine::GameObject::Create("Body", &root->GetTransform());
    body->AddComponent<engine::MeshRenderer>();
    controller->meshController = body->AddComponent<terrain::MeshController>();
    auto strip = engine::GameObject::Create("Surface", &root->GetTransform());
    strip->AddComponent<engine::MeshRenderer>();
    controller->splineMeshController = strip->AddComponent<terrain::SplineMeshController>();
    controller->Initialize(scheme, flow, events);
    events.SubscribeOnTerrainRefreshed([this](terrain::TerrainRefreshData&) { ++refreshes; });

    auto object = engine::GameObject::Create("Explosion");
    object->GetTransform().SetPosition({width * 0.5f, 0.0f, 0.0f});
    explosion = object->AddComponent<terrain::Explosion>();
    indent = object->AddComponent<terrain::CircleIndentInternalSettings>();
    explosion->indent = indent;
  }
  ~Ground() {
    controller->Deinitialize();
    engine::SceneManager::Reset();
  }
};

void BM_CraterEndToEnd(benchmark::State& state) {
  Ground ground(2000);
  ground.indent->SetCutoutRadius(static_cast<float>(state.range(0)));
  bool raise = false;
  for (auto _ : state) {
    ground.explosion->raise = raise;
    raise = !raise;
    ground.explosion->Initialize(terrain::ExplosionData{});
    ground.events.CreateExplosion(*ground.explosion);
  }
  state.counters["refreshes"] = static_cast<double>(ground.refreshes);
}
BENCHMARK(BM_CraterEndToEnd)->Arg(5)->Arg(10)->Arg(20);

}  // namespace
