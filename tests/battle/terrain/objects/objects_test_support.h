#pragma once
// Shared set-up of the ground-object tests: a fresh scene, clock, physics world and updater, a
// sampled ground with its resolver and hub whose craters are real indents, and a small concrete
// ground object. Frames and physics steps are stepped by hand at 60 per second.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/terrain/indent.h"
#include "battle/terrain/motion_resolver.h"
#include "battle/terrain/objects/base_terrain_object.h"
#include "battle/terrain/objects/register_terrain_object_components.h"
#include "battle/terrain/terrain_events.h"
#include "battle/terrain/terrain_refresh_data.h"
#include "battle/terrain/terrain_spline.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/spline/bezier_curve.h"
#include "engine/tween/tween.h"
#include "foundation/updater/updater_service.h"
#include "support/curves.h"

namespace quillmoor::terrain::testing {

inline constexpr float kStep = 1.0f / 60.0f;

// The smallest concrete ground object.
class TestProp : public BaseTerrainObject {
 public:
  engine::Vector2 BoundsSize() const override { return {1.0f, 1.0f}; }
  void PerformDestroyActions(engine::Vector2 position) override { destroyed_at.push_back(position); }
  std::vector<engine::Vector2> destroyed_at;
};

inline std::shared_ptr<engine::Transform> TransformPtr(engine::Transform& transform) {
  return std::static_pointer_cast<engine::Transform>(transform.shared_from_this());
}

// A ground made of straight segments through `points` (the curve's polyline is exactly them),
// motion bounds over all of it, whose changes are applied the way the terrain controller applies
// them: build, samples, borders, then the hub's refresh event.
class TestGround : public IIndentTerrain {
 public:
  explicit TestGround(const std::vector<engine::Vector2>& points) : curve_(quillmoor::testing::MakeCurve(points)) {
    TerrainRefreshDataPool::Reset();
    spline_ = std::make_unique<TerrainSpline>(curve_, 0.25f);
    resolver.Initialize(*spline_, {{points.front().x, -100.0f, -50.0f}, {points.back().x, 300.0f, 50.0f}});
  }

  TerrainSpline* Spline() override { return spline_.get(); }
  float DestructibleBottom() const override { return -50.0f; }
  void Refresh(TerrainRefreshDataHandle record) override {
    if (record->AffectedPointsCount() == 0) return;
    record->Build();
    spline_->Refresh(record->ExtendedAffectedPointIndices());
    resolver.Refresh();
    events.CompleteTerrainRefresh(*record);
  }
  void CutLightMap(const LightMapCuttingData&) override {}

  // A real crater of `radius` centred at (x, y).
  void Crater(float x, float y, float radius) {
    CircleIndentInternalSettings indent(radius);
    indent.SetCenter({x, y});
    indent.SetTerrain(this);
    indent.Initialize();
    indent.Interact(false);
  }

  // Sets the samples from `first` to `last` to height `y` and announces it with `source`.
  void Reshape(int first, int last, float y, TerrainRefreshData::SourceType source) {
    auto record = TerrainRefreshDataPool::Take(static_cast<int>(spline_->SplinePoints().size()), source);
    for (int i = first; i <= last; ++i) {
      auto& point = spline_->SplinePoints()[static_cast<std::size_t>(i)];
      const engine::Vector2 old{point.Position.x, point.Position.y};
      point.Position.y = y;
      record->AddControlPoint(i, old, {point.Position.x, y});
    }
    Refresh(std::move(record));
  }

  int IndexAtX(float x) const { return static_cast<int>(x / 0.25f + 0.5f); }
  float HeightAt(float x) const { return resolver.GetPositionOnSplineFromPositionX(x).y; }
  float TfAtX(float x) const { return resolver.GetSplineTF(resolver.GetSplinePositionFromPositionX(x)); }

  MotionResolver resolver;
  TerrainEvents events;

 private:
  engine::BezierCurve curve_;
  std::unique_ptr<TerrainSpline> spline_;
};

class TerrainObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    engine::PhysicsWorld::Install();
    engine::Time::Reset();
    engine::Time::SetFixedDeltaTime(kStep);
    engine::Time::SetTargetFrameRate(60);
    engine::FrameLoop::ResetAccumulator();
    RegisterTerrainObjectComponents();
    updater_ = std::make_shared<foundation::UpdaterService>();
  }
  void TearDown() override {
    engine::Tweens::KillAll();
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
  }

  // One physics step through the updater (queries sync the moved transforms themselves).
  void FixedSteps(int count = 1) {
    for (int i = 0; i < count; ++i) updater_->CustomFixedUpdate(kStep);
  }
  // Whole frames: the clock and tweens advance, then the updater's frame calls.
  void Frames(int count = 1) {
    for (int i = 0; i < count; ++i) {
      engine::FrameLoop::StepFrames(1);
      updater_->CustomUpdate(kStep);
    }
  }

  std::shared_ptr<foundation::UpdaterService> updater_;
};

}  // namespace quillmoor::terrain::testing
