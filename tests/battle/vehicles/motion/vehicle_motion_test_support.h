#pragma once
// A battle ground for the vehicle motion tests: the sampled ground with its resolver, hub, smoother
// and colliders on the ground layer, a tank standing on it, and a stepped game clock whose frames
// run the updater (frame and physics step) and the tank's drive, as the game's loop does.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/terrain/motion/spline_path_motion.h"
#include "battle/terrain/motion/spline_path_rotation.h"
#include "battle/terrain/motion_resolver.h"
#include "battle/terrain/terrain_colliders_generator.h"
#include "battle/terrain/terrain_events.h"
#include "battle/terrain/terrain_smoother.h"
#include "battle/terrain/terrain_spline.h"
#include "battle/vehicles/data/vehicle_events.h"
#include "battle/vehicles/motion/tank_motion_controller.h"
#include "battle/vehicles/motion/vehicle_fuel_controller.h"
#include "battle/vehicles/motion/vehicle_push_controller.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/spline/bezier_curve.h"
#include "foundation/updater/updater_service.h"

namespace quillmoor::vehicles::testing {

inline constexpr int kGroundLayer = 8;
inline constexpr float kFrame = 1.0f / 60.0f;

inline engine::BezierCurve LoadCurve(const std::string& name) {
  auto curve = engine::BezierCurve::LoadFile(std::string(QM_CONTENT_DIR) + "/terrain/curves/" + name + ".json");
  curve.Initialize();
  return curve;
}

// A flat ground from x = 0 to `width` at y = 0 (the polyline is the two points).
inline engine::BezierCurve FlatCurve(float width) {
  engine::BezierCurve curve({{{0.0f, 0.0f, 0.0f}, {}, {}}, {{width, 0.0f, 0.0f}, {}, {}}}, 1);
  curve.Initialize();
  return curve;
}

// The ground of one battle. Motion bounds are `sideOffset` in from both ends and reach from
// `bottom` up to 300.
struct Ground {
  engine::BezierCurve curve;
  std::unique_ptr<terrain::TerrainSpline> spline;
  terrain::MotionResolver resolver;
  terrain::TerrainEvents events;
  terrain::TerrainSmoother smoother;
  std::shared_ptr<engine::GameObject> colliderTemplate;
  std::shared_ptr<engine::GameObject> collidersRoot;
  std::unique_ptr<terrain::TerrainCollidersGenerator> colliders;
  foundation::Bounds motionBounds;
  int refreshes = 0;

  Ground(engine::BezierCurve groundCurve, float sideOffset, float depth = 20.0f, float bottom = -40.0f)
      : curve(std::move(groundCurve)) {
    terrain::TerrainRefreshDataPool::Reset();
    spline = std::make_unique<terrain::TerrainSpline>(curve, 0.25f);
    const auto& points = spline->SplinePoints();
    motionBounds = {{points.front().Position.x + sideOffset, bottom, -50.0f},
                    {points.back().Position.x - sideOffset, 300.0f, 50.0f}};
    resolver.Initialize(*spline, motionBounds);
    colliderTemplate = engine::GameObject::CreateDetached("Ground Collider");
    colliderTemplate->SetLayer(kGroundLayer);
    colliderTemplate->AddComponent<engine::PolygonCollider2D>();
    collidersRoot = engine::GameObject::Create("Ground Colliders");
    colliders = std::make_unique<terrain::TerrainCollidersGenerator>(colliderTemplate, *spline, depth, 10.0f,
                                                                     &collidersRoot->GetTransform());
    colliders->InitializeAllColliders();
    // The terrain's refresh as the terrain controller runs it: apply, re-border, re-collide, announce.
    smoother.Initialize(events, *spline, [this](terrain::TerrainRefreshDataHandle record) {
      ++refreshes;
      record->Build();
      spline->Refresh(record->ExtendedAffectedPointIndices());
      resolver.Refresh();
      colliders->RefreshColliders(record->ExtendedAffectedPointIndices());
      events.CompleteTerrainRefresh(*record);
    });
  }
  ~Ground() { smoother.Deinitialize(); }

  float HeightAt(float x) const { return resolver.GetPositionOnSplineFromPositionX(x).y; }
};

// A tank as its controller template wires it: ground motion, tilt, drive, fuel and push, with the
// landing circle's centre 0.6 above the tank's origin (radius 0.5, so the circle clears the ground
// it stands on).
struct Tank {
  std::shared_ptr<engine::GameObject> object;
  std::shared_ptr<engine::GameObject> castPoint;
  std::shared_ptr<terrain::SplinePathMotion> groundMotion;
  std::shared_ptr<terrain::SplinePathComplexRotation> tilt;
  std::shared_ptr<TankMotionController> motion;
  std::shared_ptr<VehicleFuelController> fuel;
  std::shared_ptr<VehiclePushController> push;
  VehicleEvents events;

  Tank() {
    object = engine::GameObject::Create("Tank");
    castPoint = engine::GameObject::Create("Cast Point", &object->GetTransform());
    castPoint->GetTransform().SetLocalPosition({0.0f, 0.6f, 0.0f});
    groundMotion = object->AddComponent<terrain::SplinePathMotion>();
    tilt = object->AddComponent<terrain::SplinePathComplexRotation>();
    motion = object->AddComponent<TankMotionController>();
    fuel = object->AddComponent<VehicleFuelController>();
    push = object->AddComponent<VehiclePushController>();
    push->castPoint = engine::Handle<engine::Transform>(
        std::static_pointer_cast<engine::Transform>(castPoint->GetTransform().shared_from_this()));
    push->targetCastLayer = 1u << kGroundLayer;
    push->circleCastRadius = 0.5f;
    push->gravityMultiplier = 20.0f;
    push->pushVelocityY = 1.0f;
  }
  // Gone before the ground it subscribed to.
  ~Tank() {
    if (object && !object->IsDestroyed()) engine::DestroyImmediate(*object);
  }
  Tank(const Tank&) = delete;
  Tank& operator=(const Tank&) = delete;

  engine::Vector3 Position() const { return object->GetTransform().GetPosition(); }

  // What the push state does when the flight ends: seat on the nearest ground point, follow the
  // ground again and report the landing to the terrain hub (its smoother levels the ground).
  void Land(terrain::ITerrainEvents& terrainEvents) {
    motion->SetNearestSplinePosition();
    motion->SetIsAdjustmentAllowed(true);
    terrainEvents.ProcessObjectLanding(motion->WorldPosition(), motion->TerrainSmoothSettings());
  }
};

// The game's frame loop for the test's lifetime: each frame runs the updater's frame pass and the
// tank's drive (the vehicle controller's update), each fixed step the updater's physics-step pass,
// then the physics world.
class SteppedClock {
 public:
  SteppedClock() {
    engine::Time::Reset();
    engine::FrameLoop::ResetAccumulator();
    engine::PhysicsWorld::Install();
    update_hook_ = engine::FrameLoop::AddHook(engine::FramePhase::Update, 0, [this] {
      const auto dt = static_cast<float>(engine::Time::GetDeltaTime());
      updater->CustomUpdate(dt);
      for (auto* motion : drives_) motion->CustomUpdate(dt);
    });
    fixed_hook_ = engine::FrameLoop::AddHook(engine::FramePhase::FixedUpdate, 0, [this] {
      ++fixedSteps;
      updater->CustomFixedUpdate(static_cast<float>(engine::Time::GetFixedDeltaTime()));
    });
  }
  ~SteppedClock() {
    engine::FrameLoop::RemoveHook(update_hook_);
    engine::FrameLoop::RemoveHook(fixed_hook_);
    engine::FrameLoop::ResetAccumulator();
    engine::Time::Reset();
  }
  SteppedClock(const SteppedClock&) = delete;
  SteppedClock& operator=(const SteppedClock&) = delete;

  void Drive(VehicleMotionController& motion) { drives_.push_back(&motion); }
  void Step(double frameSeconds, int frames) {
    for (int i = 0; i < frames; ++i) engine::FrameLoop::Step(frameSeconds);
  }

  std::shared_ptr<foundation::UpdaterService> updater = std::make_shared<foundation::UpdaterService>();
  int fixedSteps = 0;

 private:
  std::vector<VehicleMotionController*> drives_;
  int update_hook_ = 0;
  int fixed_hook_ = 0;
};

// A clean scene and physics world around each test.
class SceneReset {
 public:
  SceneReset() {
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
  }
  ~SceneReset() {
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
  }
  SceneReset(const SceneReset&) = delete;
  SceneReset& operator=(const SceneReset&) = delete;
};

}  // namespace quillmoor::vehicles::testing
