/*
 * Builds a small terrain object tree in code and joins it to event hubs of its own, so that
 * controller tests need no scene file. ResetWorld comes first: it clears the global scene, physics
 * and record pool and registers the component types. CodeTerrain then creates and links the
 * components, and Initialize hands the controller the scheme and hubs that the struct owns.
 */
#pragma once
// A terrain built in code over a given curve (no lighting, no decals) with the battle's two hubs,
// for the controller tests.

#include <memory>
#include <vector>

#include "battle/level/level_flow_events.h"
#include "battle/terrain/controller/battle_ground.h"
#include "battle/terrain/controller/terrain_controller.h"
#include "battle/terrain/terrain_events.h"
#include "engine/physics/physics.h"
#include "engine/physics/register_physics_components.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/scene.h"
#include "engine/scene/serialization.h"
#include "engine/spline/bezier_curve.h"

namespace quillmoor::terrain::testing {

// Points go in at z = 0 with the other two fields of each control point left at their defaults, so
// a test describes ground by its corners alone.
inline std::shared_ptr<engine::BezierCurve> Polyline(const std::vector<engine::Vector2>& points) {
  std::vector<engine::BezierControlPoint> controls;
  for (const auto& p : points) controls.push_back({{p.x, p.y, 0.0f}, {}, {}});
  return std::make_shared<engine::BezierCurve>(std::move(controls), 1);
}

inline void ResetWorld() {
  engine::SceneManager::Reset();
  engine::PhysicsWorld::Reset();
  engine::PhysicsWorld::Install();
  engine::SetContentRoot(QM_CONTENT_DIR);
  engine::RegisterRenderComponents();
  engine::RegisterPhysicsComponents();
  RegisterTerrainControllerComponents();
  TerrainRefreshDataPool::Reset();
}

struct CodeTerrain {
  std::shared_ptr<engine::GameObject> root;
  std::shared_ptr<TerrainController> controller;
  level::LevelFlowEvents flow;
  TerrainEvents events;
  ColorScheme scheme;

  // In each object that has both, the renderer is added before the mesh component that goes with
  // it.
  explicit CodeTerrain(std::shared_ptr<engine::BezierCurve> curve) {
    root = engine::GameObject::Create("Terrain");
    controller = root->AddComponent<TerrainController>();
    auto spline = engine::GameObject::Create("Spline", &root->GetTransform());
    controller->splineController = spline->AddComponent<SplineControllerComponent>();
    controller->splineController->SetCurve(std::move(curve));
    auto body = engine::GameObject::Create("Body", &root->GetTransform());
    body->AddComponent<engine::MeshRenderer>();
    controller->meshController = body->AddComponent<MeshController>();
    auto bottom = engine::GameObject::Create("Bottom", &body->GetTransform());
    bottom->AddComponent<engine::MeshRenderer>();
    controller->meshController->bottomMeshController = bottom->AddComponent<BottomMeshController>();
    auto strip = engine::GameObject::Create("Surface", &root->GetTransform());
    strip->AddComponent<engine::MeshRenderer>();
    controller->splineMeshController = strip->AddComponent<SplineMeshController>();
    controller->terrainSmoother = root->AddComponent<TerrainSmootherComponent>();
  }
  // Members are destroyed after this body, the hubs before the controller, so the controller has
  // to let go of them here.
  ~CodeTerrain() {
    if (controller) controller->Deinitialize();
  }

  // Kept apart from the constructor so that a test can deinitialize and start a second battle on
  // the same objects.
  void Initialize() { controller->Initialize(scheme, flow, events); }
  // Needs an initialised controller. Samples are made anew at each initialise, so don't keep the
  // reference across battles.
  TerrainSpline& Samples() { return *controller->Spline(); }
};

}  // namespace quillmoor::terrain::testing
