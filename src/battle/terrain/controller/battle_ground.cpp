/*
 * Builds a playable ground from content and lets mouse clicks blow craters into it. Build loads
 * the colour scheme and terrain registry, starts the terrain, fits it under its static decals,
 * then puts up the background and frames the camera. A click becomes a world point, and ExplodeAt
 * sends one reused explosion through the terrain hub, where the terrain's own subscribers answer
 * it. The scheme and both hubs live in this component and are lent to the terrain, so OnDestroy
 * shuts the terrain down while they still exist.
 */
#include "battle/terrain/controller/battle_ground.h"

#include "battle/terrain/affects/permanent_affect_spawner.h"
#include "battle/terrain/interactables/drone.h"
#include "battle/terrain/interactables/interactable_objects_spawner.h"

#include <algorithm>
#include <typeindex>
#include <utility>

#include "battle/level/parallax_manager.h"
#include "battle/terrain/decals/register_decal_components.h"
#include "battle/terrain/decals/static_decals_controller.h"
#include "battle/terrain/lighting/terrain_fx_controller.h"
#include "battle/terrain/terrain_bounds_holder.h"
#include "battle/terrain/terrain_exceptions.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/background_renderer.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"

namespace quillmoor::terrain {

BattleGround::BattleGround() = default;
BattleGround::~BattleGround() = default;

void BattleGround::Build() {
  if (built_) return;
  // Set before the work, so a later call returns at once, even after a build that threw.
  built_ = true;
  try {
    scheme_ = ColorScheme::LoadFile(engine::ContentFilePath(engine::GetContentRoot(), colorScheme, "BattleGround.colorScheme"));
  } catch (const engine::ContentError& error) {
    throw TerrainException(error.what());
  }
  storage_ = TerrainsStorage::LoadFile(terrainsStorage);
  // Needed even with a fixed terrainId, because the manager finds the id in this config's own
  // terrain list.
  const TerrainsConfig& config = storage_->GetConfig(levelType);
  const std::string id = terrainId.empty() ? config.GetRandomTerrainId(1) : terrainId;
  manager_.Initialize(id, config.terrainsStorage, &GetTransform());
  TerrainController& terrain = *manager_.GetTerrainController();
  // The terrain keeps the address of the scheme, so scheme_ must not be reset or replaced while
  // the terrain is in use.
  terrain.Initialize(*scheme_, level_flow_events_, terrain_events_);
  // As a level does right after its terrain has started: the ground rises under the static decals.
  if (TerrainSpline* spline = terrain.Spline()) {
    // Runs after Initialize, when Refresh has its bounds, meshes and hub. The closing
    // RefreshMeshBounds also draws changes that Refresh put off. The smoother is a temporary that
    // ends with this statement, so capturing the local terrain by reference is enough.
    TerrainDecalsSmoother(
        *spline, [&terrain](TerrainRefreshDataHandle record) { terrain.Refresh(std::move(record)); },
        [&terrain] { terrain.RefreshMeshBounds(); })
        .Smooth();
  }
  if (engine::Camera* camera = engine::Camera::GetMain()) camera->SetBackgroundColor(scheme_->SkyTopColor());
  PutUpBackground();
  if (frameCamera) FrameMainCamera();
}

// A scheme without a template name leaves background_ null. Otherwise the sky colours go to every
// gradient found under the new object, not just the first.
void BattleGround::PutUpBackground() {
  const std::string& name = scheme_->BackgroundTemplate();
  if (name.empty()) return;
  background_ = engine::InstantiateTemplate(name, &GetTransform());
  for (const auto& sky : background_->GetComponentsInChildren<engine::SkyGradientRenderer>()) {
    sky->topColor = scheme_->SkyTopColor();
    sky->bottomColor = scheme_->SkyBottomColor();
  }
}

void BattleGround::FrameMainCamera() {
  engine::Camera* camera = engine::Camera::GetMain();
  const TerrainBoundsHolder* bounds = Terrain() ? Terrain()->BoundsHolder() : nullptr;
  // Written as a negated comparison so that a NaN aspect is turned away as well as zero and
  // negative ones, before the division below.
  if (camera == nullptr || bounds == nullptr || !(frameAspect > 0.0f)) return;
  const foundation::Bounds& ground = bounds->TerrainBounds();
  float highest = ground.max.y;
  if (const TerrainSpline* spline = Terrain()->Spline(); spline != nullptr && spline->SplinePointsCount() > 0) {
    // Starts from the first point rather than the top of the bounds, which would win whenever it
    // lies above the whole surface.
    highest = spline->SplinePoints().front().Position.y;
    for (const auto& point : spline->SplinePoints()) highest = std::max(highest, point.Position.y);
  }
  const float width = ground.max.x - ground.min.x;
  const float height = width / frameAspect;
  // With x from -60 to 60, highest point 10, aspect 2.4 and frameBelowSurface 20, the width is 120
  // and the height 50, so the frame runs from y = -10 up to y = 40.
  frame_ = {ground.min.x, highest - frameBelowSurface, width, height};
  camera->FrameRect(frame_.x, frame_.y, frame_.z, frame_.w);
}

// The object is made at the first click and reused. Radius and decal template are written on every
// call, so a changed field counts from the next explosion.
DecalledExplosion& BattleGround::ClickExplosion() {
  if (!explosion_) {
    auto object = engine::GameObject::Create("Click_Explosion", &GetTransform());
    explosion_ = object->AddComponent<DecalledExplosion>();
    explosion_->indent = object->AddComponent<CircleIndentInternalSettings>();
  }
  // The cast holds because the indent is created above as exactly this type; giving the explosion
  // another indent would break it.
  static_cast<CircleIndentInternalSettings&>(*explosion_->indent).SetCutoutRadius(craterRadius);
  explosion_->decalTemplate = decalTemplate;
  return *explosion_;
}

void BattleGround::ExplodeAt(engine::Vector2 worldPoint) {
  // Lets a caller explode before Start has run.
  Build();
  DecalledExplosion& explosion = ClickExplosion();
  explosion.GetTransform().SetPosition({worldPoint.x, worldPoint.y, 0.0f});
  explosion.Initialize(ExplosionData{});
  // Subscribers have to be done with the explosion when this call returns, because it is
  // deinitialized right after and used again for the next click.
  terrain_events_.CreateExplosion(explosion);
  explosion.Deinitialize();
}

// A ground that cannot be built fails its Start (logged by the engine; a strict scene load
// reports it).
void BattleGround::Start() { Build(); }

void BattleGround::Update() {
  if (!built_ || !engine::Input::GetMouseButtonDown(engine::MouseButton::Left)) return;
  engine::Camera* camera = engine::Camera::GetMain();
  if (camera == nullptr) return;
  const engine::Vector3 world = camera->ScreenToWorldPoint(
      engine::Input::GetMousePosition(), engine::Input::GetScreenWidth(), engine::Input::GetScreenHeight());
  ExplodeAt({world.x, world.y});
}

void BattleGround::OnDestroy() {
  // The terrain goes first, while the manager can still hand it out, so its handlers leave the
  // hubs owned here. There is no controller if the build never got that far.
  if (auto terrain = manager_.GetTerrainController()) terrain->Deinitialize();
  manager_.Deinitialize();
}

void BattleGround::Describe(engine::ComponentType<BattleGround>& type) {
  type.Field("terrainId", &BattleGround::terrainId)
      .Field("levelType", &BattleGround::levelType)
      .Field("colorScheme", &BattleGround::colorScheme)
      .Field("craterRadius", &BattleGround::craterRadius, engine::kNonNegative)
      .Field("decalTemplate", &BattleGround::decalTemplate)
      .Field("terrainsStorage", &BattleGround::terrainsStorage)
      .Field("frameCamera", &BattleGround::frameCamera)
      .Field("frameAspect", &BattleGround::frameAspect)
      .Field("frameBelowSurface", &BattleGround::frameBelowSurface);
}

void RegisterTerrainControllerComponents() {
  RegisterExplosionComponents();
  RegisterDecalComponents();
  engine::ComponentRegistry::RegisterOnce<TerrainFxController>("TerrainFxController");
  // The registered name is what scene and template files hold, and it can differ from the class
  // name, as here and for the smoother. Renaming the string breaks files that use it.
  engine::ComponentRegistry::RegisterOnce<SplineControllerComponent>("SplineController");
  engine::ComponentRegistry::RegisterOnce<TerrainSmootherComponent>("TerrainSmoother");
  engine::ComponentRegistry::RegisterOnce<BottomMeshController>("BottomMeshController");
  engine::ComponentRegistry::RegisterOnce<MeshController>("MeshController");
  engine::ComponentRegistry::RegisterOnce<SplineMeshController>("SplineMeshController");
  engine::ComponentRegistry::RegisterOnce<TerrainController>("TerrainController");
  engine::ComponentRegistry::RegisterOnce<BattleGround>("BattleGround");
  // Background templates carry their parallax manager.
  engine::ComponentRegistry::RegisterOnce<level::ParallaxManager>("ParallaxManager");
  // Maps list their preset hazards and pick-ups on the terrain.
  RegisterInteractableObjectsSpawner();
  // And their status-effect zones from the battle's start.
  RegisterPermanentAffectSpawner();
  engine::ComponentRegistry::RegisterOnce<DronesBoundsHolder>("DronesBoundsHolder");
}

}  // namespace quillmoor::terrain
