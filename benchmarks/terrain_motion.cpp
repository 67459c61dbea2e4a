// The motion resolver's per-frame look-ups on grounds of 400 and 2,000 samples.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "battle/terrain/motion_resolver.h"
#include "battle/terrain/terrain_spline.h"
#include "engine/spline/bezier_curve.h"

namespace {

using namespace quillmoor;

// Each ground joins a wavy curve, the spline sampled from it and a resolver set up on that spline,
// and the benchmarks put their queries to the resolver. The constructor's order matters: the curve
// is initialised before the spline is made from it, and the resolver comes last. The grounds are
// static and obtained before the timed loops, so building them is not measured.
struct Ground {
  engine::BezierCurve curve;
  std::unique_ptr<terrain::TerrainSpline> spline;
  terrain::MotionResolver resolver;

  explicit Ground(int samples) {
    // 400 samples at a spacing of 0.25 make a ground 100 units wide, 2,000 samples one of 500.
    const float width = samples * 0.25f;
    std::vector<engine::BezierControlPoint> points;
    for (int i = 0; i <= 8; ++i) {
      const float x = width * i / 8.0f;
      // Neighbouring points are width / 8 apart and each handle is a third of that, so x advances
      // evenly along every segment.
      points.push_back({{x, 5.0f * std::sin(i * 1.3f), 0.0f}, {-width / 24.0f, 0, 0}, {width / 24.0f, 0, 0}});
    }
    curve = engine::BezierCurve(std::move(points), 16);
    curve.Initialize();
    spline = std::make_unique<terrain::TerrainSpline>(curve, 0.25f);
    resolver.Initialize(*spline, {{2.0f, -50, -50}, {width - 2.0f, 200, 50}});
  }
};

Ground& GroundOf(int samples) {
  // The first call builds both grounds, whichever is asked for; any count other than 400 gets the
  // large one.
  static Ground small(400);
  static Ground large(2000);
  return samples == 400 ? small : large;
}

void BM_ResolvePosition(benchmark::State& state) {
  auto& ground = GroundOf(static_cast<int>(state.range(0)));
  const float total = ground.resolver.TotalSplineDistance();
  float s = 0.0f;
  for (auto _ : state) {
    // The step is not a multiple of the 0.25 spacing, so successive look-ups fall at different
    // places between samples.
    s += 0.37f;
    // Subtracting the length keeps the overshoot: on a length of 100, 100.2 becomes 0.2, so later
    // rounds use new positions.
    if (s > total) s -= total;
    benchmark::DoNotOptimize(ground.resolver.ResolvePosition(ground.resolver.ClampPosition(s)));
    benchmark::DoNotOptimize(ground.resolver.ResolveRotation(s));
  }
}
BENCHMARK(BM_ResolvePosition)->Arg(400)->Arg(2000);

void BM_SplinePositionFromX(benchmark::State& state) {
  auto& ground = GroundOf(static_cast<int>(state.range(0)));
  const float width = state.range(0) * 0.25f;
  float x = 0.0f;
  for (auto _ : state) {
    x += 0.37f;
    if (x > width) x -= width;
    benchmark::DoNotOptimize(ground.resolver.GetSplinePositionFromPositionX(x));
  }
}
BENCHMARK(BM_SplinePositionFromX)->Arg(400)->Arg(2000);

void BM_NearestSplinePosition(benchmark::State& state) {
  auto& ground = GroundOf(static_cast<int>(state.range(0)));
  const float width = state.range(0) * 0.25f;
  float x = 0.0f;
  for (auto _ : state) {
    x += 0.37f;
    if (x > width) x -= width;
    benchmark::DoNotOptimize(ground.resolver.GetNearestSplinePosition({x, 3.0f, 0.0f}));
  }
}
BENCHMARK(BM_NearestSplinePosition)->Arg(400)->Arg(2000);

void BM_AffectedZoneRanges(benchmark::State& state) {
  auto& ground = GroundOf(static_cast<int>(state.range(0)));
  const float width = state.range(0) * 0.25f;
  for (auto _ : state) {
    // The query stays at the middle, x = 50 on the small ground and 250 on the large, so only the
    // ground's size differs between the two runs.
    benchmark::DoNotOptimize(ground.resolver.GetAffectedZoneRangesX({width / 2.0f, 0.0f}, 6.0f));
  }
}
BENCHMARK(BM_AffectedZoneRanges)->Arg(400)->Arg(2000);

}  // namespace
