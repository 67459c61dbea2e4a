#pragma once
// A ground with its resolver, hub and smoother, and bodies standing in the active scene, for the
// ground-motion tests. Frames are stepped by hand at 60 per second.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/terrain/motion_resolver.h"
#include "battle/terrain/terrain_events.h"
#include "battle/terrain/terrain_smoother.h"
#include "battle/terrain/terrain_spline.h"
#include "battle/terrain/terrain_test_support.h"
#include "engine/scene/game_object.h"
#include "engine/spline/bezier_curve.h"

namespace quillmoor::terrain::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

struct Ground {
  engine::BezierCurve curve;
  std::unique_ptr<TerrainSpline> spline;
  MotionResolver resolver;
  TerrainEvents events;
  TerrainSmoother smoother;
  int refreshes = 0;

  // Motion bounds from minX to maxX.
  Ground(engine::BezierCurve groundCurve, float minX, float maxX) : curve(std::move(groundCurve)) {
    TerrainRefreshDataPool::Reset();
    spline = std::make_unique<TerrainSpline>(curve, 0.25f);
    resolver.Initialize(*spline, {{minX, -100.0f, -50.0f}, {maxX, 300.0f, 50.0f}});
  }
  ~Ground() { smoother.Deinitialize(); }

  // Hooks the smoother to the hub with the terrain's refresh: apply, re-border, announce.
  void StartSmoother() {
    smoother.Initialize(events, *spline, [this](TerrainRefreshDataHandle record) {
      ++refreshes;
      record->Build();
      spline->Refresh(record->ExtendedAffectedPointIndices());
      resolver.Refresh();
      events.CompleteTerrainRefresh(*record);
    });
  }

  // Moves samples and refreshes the ground the way a crater would.
  void SetHeights(int first, int last, float y) {
    std::vector<int> changed;
    for (int i = first; i <= last; ++i) {
      spline->SplinePoints()[static_cast<std::size_t>(i)].Position.y = y;
      changed.push_back(i);
    }
    spline->Refresh(changed);
    resolver.Refresh();
  }

  // Raises samples first … last by `dy` through a record, refreshes and announces it (as a crater
  // would), and hands the record back.
  TerrainRefreshDataHandle RaiseThroughRecord(int first, int last, float dy) {
    auto record = TerrainRefreshDataPool::Take(spline->SplinePointsCount(), TerrainRefreshData::SourceType::Indent);
    auto& points = spline->SplinePoints();
    for (int i = first; i <= last; ++i) {
      auto& point = points[static_cast<std::size_t>(i)];
      const engine::Vector2 old = point.Position;
      point.Position.y += dy;
      record->AddControlPoint(i, old, point.Position);
    }
    record->Build();
    spline->Refresh(record->ExtendedAffectedPointIndices());
    resolver.Refresh();
    events.CompleteTerrainRefresh(*record);
    return record;
  }

  float HeightAt(float x) const { return resolver.GetPositionOnSplineFromPositionX(x).y; }
};

inline engine::Handle<engine::Transform> HandleOf(engine::Transform& transform) {
  return engine::Handle<engine::Transform>(std::static_pointer_cast<engine::Transform>(transform.shared_from_this()));
}

inline engine::BezierCurve LoadCurve(const std::string& name) {
  auto curve = engine::BezierCurve::LoadFile(std::string(QM_CONTENT_DIR) + "/terrain/curves/" + name + ".json");
  curve.Initialize();
  return curve;
}

// Objects made by a test, destroyed with it.
class SceneObjects {
 public:
  SceneObjects() = default;
  SceneObjects(const SceneObjects&) = delete;
  SceneObjects& operator=(const SceneObjects&) = delete;
  ~SceneObjects() {
    for (auto& object : objects_)
      if (object && !object->IsDestroyed()) engine::DestroyImmediate(*object);
  }
  std::shared_ptr<engine::GameObject> Make(std::string name) {
    objects_.push_back(engine::GameObject::Create(std::move(name)));
    return objects_.back();
  }

 private:
  std::vector<std::shared_ptr<engine::GameObject>> objects_;
};

}  // namespace quillmoor::terrain::testing
