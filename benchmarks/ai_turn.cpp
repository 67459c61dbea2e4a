// The computer opponent's costs:
// - BM_MovingPlannerCandidates: the moving planner's per-place work on a 2,000-sample ground with a
//   ridge that blocks every one of the arc solver's angles: the place and normal on the ground, one
//   aim solve (IsAimPossibleFromPosition's solver run) and the place's score from its maps.
//   "candidates/ms" is places scored per millisecond.
// - BM_WholeAiTurn: one whole AI tank turn of the duel on the stepped game clock (plan one place a
//   frame, drive, sweep, fire, the shot's flight), both sides the computer's; wall time per turn,
//   the mean of the duel's first 100 turns.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "battle/terrain/terrain_spline.h"
#include "battle/vehicles/ai/ai_configs.h"
#include "battle/vehicles/ai/ai_moving_planner.h"
#include "battle/weapons/motion/arc_trajectory.h"
#include "engine/core/frame_loop.h"
#include "engine/core/main_thread.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/spline/bezier_curve.h"
#include "engine/tween/tween.h"
#include "foundation/creation/pool_holder.h"
#include "framework/assets/guid_mapper.h"
#include "framework/pools/pool_manager.h"
#include "support/bench_support.h"
#include "teams/duel/duel_ai.h"
#include "teams/duel/tank_duel.h"

namespace {

using namespace quillmoor;
using engine::Vector2;

constexpr Vector2 kGravity{0.0f, -20.0f};

void BM_MovingPlannerCandidates(benchmark::State& state) {
  constexpr int kSamples = 2000;
  const float width = kSamples * 0.25f;
  const float ridgeX = width - 20.0f;
  const Vector2 target{ridgeX + 5.0f, 8.0f};
  std::vector<engine::BezierControlPoint> points;
  for (float x = 0.0f; x < width + 1.0f; x += 2.0f) {
    float y = 2.0f * std::sin(x * 0.05f);
    if (std::fabs(x - ridgeX) < 1.0f) y = 10000.0f;
    points.push_back({{x, y, 0.0f}, {}, {}});
  }
  engine::BezierCurve curve(std::move(points), 1);
  curve.Initialize();
  terrain::TerrainSpline ground(curve, 0.25f);
  const float speed = 1.1f * std::sqrt((target.x - 5.0f) * -kGravity.y / std::sin(174.0f * 3.14159265f / 180.0f));
  const vehicles::AiConfig config;
  // The places of a tank near the left end with 40 units of fuel each way.
  vehicles::AiMoveGrid grid{60.0f, config.StepLength(), vehicles::AiMoveGrid::MaxIndentFor(40.0f, config.StepLength())};
  const auto mines = grid.ItemsMap({55.0f, 70.0f});
  const auto priority = grid.DistancePriorityMap(settings::TankType::Medium);
  int cell = 0;
  long long found = 0;
  for (auto _ : state) {
    const float distance = grid.DistanceOf(cell);
    const Vector2 place = ground.GetPositionFromDistance(distance);
    const Vector2 normal = ground.GetNormalFromDistance(distance);
    Vector2 aim;
    float length = 0.0f;
    const bool hit = weapons::ArcTrajectory::TryGetAimVector(ground, std::nullopt, speed, kGravity, normal,
                                                             place + Vector2{0.0f, 1.0f}, target, {}, aim, length);
    vehicles::AiCellInputs inputs{.hit = hit, .healthModifier = 1.0f};
    inputs.mines = mines[static_cast<std::size_t>(cell)];
    inputs.priority = priority[static_cast<std::size_t>(cell)];
    benchmark::DoNotOptimize(vehicles::ScoreCell(config.PositionWeights(), inputs));
    found += hit ? 1 : 0;
    cell = (cell + 1) % grid.Count();
  }
  state.counters["samples"] = ground.SplinePointsCount();
  state.counters["hits"] = static_cast<double>(found);
  state.counters["candidates/ms"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MovingPlannerCandidates)->Unit(benchmark::kMicrosecond);

void BM_WholeAiTurn(benchmark::State& state) {
  // The waits of the AI's act run on the main thread's frame hooks.
  engine::MarkMainThread();
  engine::SceneManager::Reset();
  engine::PhysicsWorld::Reset();
  engine::PhysicsWorld::Install();
  engine::Tweens::KillAll();
  engine::Time::Reset();
  engine::Time::SetFixedDeltaTime(0.02f);
  // A fixed-step remainder left by an earlier run would shift every step of this one: another duel.
  engine::FrameLoop::ResetAccumulator();
  framework::GUIDMapper::Reset();
  engine::Input::Reset();
  engine::Input::SetScreenSize(1280, 720);
  engine::SetContentRoot(bench::ContentDir());
  engine::Random::Seed(1);
  vehicles::RegisterDuelComponents();
  engine::SceneManager::LoadScene("ai_duel", engine::LoadSceneMode::Single);
  auto duel = engine::GameObject::Find("Tank Duel")->GetComponent<vehicles::TankDuel>();
  duel->health = 1 << 30;  // the duel never ends
  duel->Ai()->turnLimit = 0;
  duel->Ai()->quitWhenOver = false;
  engine::FrameLoop::StepFrames(2);
  long long frames = 0;
  for (auto _ : state) {
    const int shots = duel->CompletedShots();
    const int turns = duel->Ai()->Turns();
    // Until the shot is over and the next turn has begun.
    for (int i = 0; i < 20000 && (duel->CompletedShots() == shots || duel->Ai()->Turns() == turns); ++i) {
      engine::FrameLoop::StepFrames(1);
      ++frames;
    }
    if (duel->Ai()->Turns() == turns) {
      state.SkipWithError("the computer's turn did not end");
      break;
    }
  }
  state.counters["frames/turn"] =
      static_cast<double>(frames) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  engine::Tweens::KillAll();
  engine::SceneManager::Reset();
  engine::PhysicsWorld::Reset();
  foundation::PoolHolder::Reset();
  framework::PoolManager::ResetInstance();
}
// Turns differ (a long drive, a crater under the stones), so every run measures the same ones: the
// duel's first 100.
BENCHMARK(BM_WholeAiTurn)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
