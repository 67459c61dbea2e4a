// The per-frame smoothing refresh: bodies driving along a 2,000-sample ground each report their step,
// the smoother levels the ground under them and the ground's distances, normals and motion borders
// are refreshed, as the terrain's refresh does before meshes and colliders.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "battle/terrain/motion/spline_path_motion.h"
#include "battle/terrain/motion_resolver.h"
#include "battle/terrain/terrain_events.h"
#include "battle/terrain/terrain_smoother.h"
#include "battle/terrain/terrain_spline.h"
#include "engine/scene/game_object.h"
#include "engine/spline/bezier_curve.h"

namespace {

using namespace quillmoor;

constexpr float kFrame = 1.0f / 60.0f;

struct Battlefield {
  engine::BezierCurve curve;
  std::unique_ptr<terrain::TerrainSpline> spline;
  terrain::MotionResolver resolver;
  terrain::TerrainEvents events;
  terrain::TerrainSmoother smoother;
  std::vector<std::shared_ptr<engine::GameObject>> bodies;
  std::vector<std::shared_ptr<terrain::SplinePathMotion>> motions;

  Battlefield(int samples, int bodyCount) {
    terrain::TerrainRefreshDataPool::Reset();
    const float width = samples * 0.25f;
    std::vector<engine::BezierControlPoint> points;
    for (int i = 0; i <= 8; ++i) {
      const float x = width * i / 8.0f;
      points.push_back({{x, 5.0f * std::sin(i * 1.3f), 0.0f}, {-width / 24.0f, 0, 0}, {width / 24.0f, 0, 0}});
    }
    curve = engine::BezierCurve(std::move(points), 16);
    curve.Initialize();
    spline = std::make_unique<terrain::TerrainSpline>(curve, 0.25f);
    resolver.Initialize(*spline, {{2.0f, -50, -50}, {width - 2.0f, 200, 50}});
    smoother.Initialize(events, *spline, [this](terrain::TerrainRefreshDataHandle record) {
      record->Build();
      spline->Refresh(record->ExtendedAffectedPointIndices());
      resolver.Refresh();
      events.CompleteTerrainRefresh(*record);
    });
    for (int i = 0; i < bodyCount; ++i) {
      bodies.push_back(engine::GameObject::Create("Body"));
      auto motion = bodies.back()->AddComponent<terrain::SplinePathMotion>();
      motion->Initialize(6.0f, (i + 0.5f) / bodyCount, 0.0f, resolver, &events);
      motion->SetSpeedDirection(i % 2 == 0 ? 1.0f : -1.0f);
      motion->Move();
      motions.push_back(motion);
    }
  }
  ~Battlefield() {
    smoother.Deinitialize();
    for (auto& body : bodies) engine::DestroyImmediate(*body);
  }

  void Frame() {
    for (auto& motion : motions) {
      // Turn around at the borders so every frame is a moving one.
      if (motion->RightBoundaryDistance() < 1.0f) motion->SetSpeedDirection(-1.0f);
      if (motion->LeftBoundaryDistance() < 1.0f) motion->SetSpeedDirection(1.0f);
      motion->CustomUpdate(kFrame);
    }
  }
};

void BM_SmoothingRefreshPerFrame(benchmark::State& state) {
  Battlefield field(2000, static_cast<int>(state.range(0)));
  for (int i = 0; i < 30; ++i) field.Frame();  // up to full speed
  for (auto _ : state) {
    field.Frame();
    benchmark::DoNotOptimize(field.spline->SplinePoints().data());
  }
}
BENCHMARK(BM_SmoothingRefreshPerFrame)->Arg(1)->Arg(4);

}  // namespace
