// The arc aim solver's worst case on a 2,000-sample ground: every one of the 15 angles finds a
// strength and then walks the whole ground between the columns before a ridge at the far end
// blocks it. The AI's moving planner runs one such solve per frame. For comparison, the same
// solve with the ridge gone (the first angle is accepted after one walk).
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

constexpr int kSamples = 2000;
constexpr float kWidth = kSamples * 0.25f;
constexpr float kRidgeX = kWidth - 20.0f;
// Fast enough that even the 87° arc reaches the target, so no angle falls short.
constexpr float kSpeed = 330.0f;
constexpr Vector2 kGravity{0.0f, -20.0f};
constexpr Vector2 kStart{5.0f, 8.0f};
constexpr Vector2 kTarget{kRidgeX + 5.0f, 8.0f};

struct Ground {
  engine::BezierCurve curve;
  std::unique_ptr<terrain::TerrainSpline> spline;

  explicit Ground(bool ridge) {
    // Gentle rolling ground at resolution 1, so the polyline is exactly these points.
    std::vector<engine::BezierControlPoint> points;
    for (float x = 0.0f; x < kWidth + 1.0f; x += 2.0f) {
      float y = 2.0f * std::sin(x * 0.05f);
      if (ridge && std::fabs(x - kRidgeX) < 1.0f) y = 10000.0f;
      points.push_back({{x, y, 0.0f}, {}, {}});
    }
    curve = engine::BezierCurve(std::move(points), 1);
    curve.Initialize();
    spline = std::make_unique<terrain::TerrainSpline>(curve, 0.25f);
  }
};

void Solve(benchmark::State& state, bool ridge) {
  static Ground blocked(true);
  static Ground open(false);
  Ground& ground = ridge ? blocked : open;
  Vector2 aim;
  float length = 0.0f;
  bool found = false;
  for (auto _ : state) {
    found = weapons::ArcTrajectory::TryGetAimVector(*ground.spline, std::nullopt, kSpeed, kGravity, {0.0f, 1.0f},
                                                    kStart, kTarget, {}, aim, length);
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(aim);
  }
  state.counters["samples"] = ground.spline->SplinePointsCount();
  state.counters["found"] = found ? 1 : 0;
}

void BM_ArcSolverAllAnglesBlocked(benchmark::State& state) { Solve(state, true); }
void BM_ArcSolverFirstAngleClear(benchmark::State& state) { Solve(state, false); }

BENCHMARK(BM_ArcSolverAllAnglesBlocked)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArcSolverFirstAngleClear)->Unit(benchmark::kMicrosecond);

}  // namespace
