// The arc aim solver's worst case on a 2,000- and an 8,000-sample ground: every one of the 15
// angles (45° to 87° by 3°) finds a strength and then tests its arc against the whole ground
// between the columns before a ridge at the far end blocks it. The AI's moving planner runs one
// such solve per frame. "candidates/ms" is the arcs tested per millisecond. For comparison, the
// same solve with the ridge gone (the first angle is accepted after one test).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "battle/terrain/terrain_spline.h"
#include "battle/weapons/motion/arc_trajectory.h"
#include "engine/spline/bezier_curve.h"

namespace {

using namespace quillmoor;
using engine::Vector2;

constexpr Vector2 kGravity{0.0f, -20.0f};
constexpr Vector2 kStart{5.0f, 8.0f};
constexpr int kAngles = 15;  // 45° … 87°

struct Ground {
  engine::BezierCurve curve;
  std::unique_ptr<terrain::TerrainSpline> spline;
  Vector2 target;
  float speed = 0.0f;

  Ground(int samples, bool ridge) {
    const float width = static_cast<float>(samples) * 0.25f;
    const float ridgeX = width - 20.0f;
    target = {ridgeX + 5.0f, 8.0f};
    // Fast enough that even the 87° arc reaches the target, so no angle falls short.
    speed = 1.1f * std::sqrt((target.x - kStart.x) * -kGravity.y / std::sin(174.0f * 3.14159265f / 180.0f));
    // Gentle rolling ground at resolution 1, so the polyline is exactly these points.
    std::vector<engine::BezierControlPoint> points;
    for (float x = 0.0f; x < width + 1.0f; x += 2.0f) {
      float y = 2.0f * std::sin(x * 0.05f);
      if (ridge && std::fabs(x - ridgeX) < 1.0f) y = 10000.0f;
      points.push_back({{x, y, 0.0f}, {}, {}});
    }
    curve = engine::BezierCurve(std::move(points), 1);
    curve.Initialize();
    spline = std::make_unique<terrain::TerrainSpline>(curve, 0.25f);
  }
};

void Solve(benchmark::State& state, bool ridge) {
  const Ground ground(static_cast<int>(state.range(0)), ridge);
  Vector2 aim;
  float length = 0.0f;
  bool found = false;
  for (auto _ : state) {
    found = weapons::ArcTrajectory::TryGetAimVector(*ground.spline, std::nullopt, ground.speed, kGravity, {0.0f, 1.0f},
                                                    kStart, ground.target, {}, aim, length);
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(aim);
  }
  state.counters["samples"] = ground.spline->SplinePointsCount();
  state.counters["found"] = found ? 1 : 0;
  // A rate counter is per second: a thousandth of the arcs gives arcs per millisecond.
  if (ridge)
    state.counters["candidates/ms"] = benchmark::Counter(
        kAngles * static_cast<double>(state.iterations()) / 1000.0, benchmark::Counter::kIsRate);
}

void BM_ArcSolverAllAnglesBlocked(benchmark::State& state) { Solve(state, true); }
void BM_ArcSolverFirstAngleClear(benchmark::State& state) { Solve(state, false); }

BENCHMARK(BM_ArcSolverAllAnglesBlocked)->ArgName("samples")->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArcSolverFirstAngleClear)->ArgName("samples")->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace
