// One crater end to end on the game's own battle ground (the "battle_ground" scene: the shipped
// terrain template with its colour scheme, light map, scorch decals and static decals), as a click
// makes it: BattleGround::ExplodeAt (indent and peak fix, spline refresh, meshes, colliders, motion
// bounds, light map, decal), then one physics step so the world takes the new colliders in.
// The ground's curve is the shipped one laid side by side (and squeezed a little) to 500, 2,000 and
// 8,000 samples; the craters walk along the ground, and the ground is built again (untimed) once
// every place has two craters, so every crater cuts into ground of the same kind.
// Between craters the battle goes on, untimed, as it does between shots: the next turn starts (the
// scorch marks' clean-up fades the oldest beyond the battle's limit) and the game clock runs on by
// kBattleGap, so faded marks are back in the decal pool and a crater takes its mark from there as
// in play. Without that no mark ever faded, and every crater copied the decal template afresh.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/terrain/controller/battle_ground.h"
#include "battle/terrain/controller/terrain_controller.h"
#include "battle/terrain/decals/decal_controller.h"
#include "battle/terrain/terrain_refresh_data.h"
#include "battle/terrain/terrain_spline.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/physics/register_physics_components.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/tween/tween.h"
#include "foundation/creation/pool_holder.h"
#include "framework/assets/guid_mapper.h"
#include "framework/pools/pool_manager.h"
#include "support/bench_support.h"

namespace {

using namespace quillmoor;
namespace fs = std::filesystem;

constexpr const char* kCurve = "terrain/curves/rolling_hills.json";
// Seconds from one shot's crater to the next in a battle (aim, flight, the turn passing on); longer
// than a decal's fade.
constexpr double kBattleGap = 3.0;

// A content folder that is the real one except for the ground's curve, tiled to `samples`.
fs::path ContentWithSamples(int samples) {
  const fs::path source = bench::ContentDir();
  const fs::path root = fs::temp_directory_path() / ("qm_bench_crater_" + std::to_string(::getpid()) + "_" +
                                                     std::to_string(samples));
  fs::remove_all(root);
  // Mirror by links, one level of folders deep along the curve's path.
  const fs::path curve(kCurve);
  fs::path from = source, to = root;
  for (const auto& part : curve.parent_path()) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from))
      if (entry.path().filename() != part) fs::create_symlink(entry.path(), to / entry.path().filename());
    from /= part;
    to /= part;
  }
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from))
    if (entry.path().filename() != curve.filename()) fs::create_symlink(entry.path(), to / entry.path().filename());

  nlohmann::json json;
  std::ifstream(source / curve) >> json;
  const auto& points = json["points"];
  const float left = points.front()["position"][0].get<float>();
  const float period = points.back()["position"][0].get<float>() - left;
  const float width = static_cast<float>(samples) * 0.25f;
  const int tiles = std::max(1, static_cast<int>(std::ceil(width / period)));
  const float scale = width / (period * static_cast<float>(tiles));
  nlohmann::json tiled = nlohmann::json::array();
  for (int tile = 0; tile < tiles; ++tile)
    for (std::size_t i = tile == 0 ? 0 : 1; i < points.size(); ++i) {
      nlohmann::json point = points[i];
      const float x = point["position"][0].get<float>() - left + period * static_cast<float>(tile);
      point["position"][0] = left + x * scale;
      for (const char* handle : {"inHandle", "outHandle"})
        if (point.contains(handle)) point[handle][0] = point[handle][0].get<float>() * scale;
      tiled.push_back(point);
    }
  json["points"] = tiled;
  std::ofstream(root / curve) << json.dump();
  return root;
}

class Battle {
 public:
  Battle(int samples, float radius) : content_(ContentWithSamples(samples)) {
    radius_ = radius;
    Load();
  }
  ~Battle() {
    Unload();
    fs::remove_all(content_);
  }

  void Load() {
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    engine::PhysicsWorld::Install();
    engine::Time::Reset();
    engine::Tweens::KillAll();
    framework::GUIDMapper::Reset();
    engine::SetContentRoot(content_);
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    terrain::RegisterTerrainControllerComponents();
    terrain::TerrainRefreshDataPool::Reset();
    engine::SceneManager::LoadScene("battle_ground", engine::LoadSceneMode::Single);
    engine::FrameLoop::StepFrames(2);
    ground_ = engine::GameObject::Find("Battle Ground")->GetComponent<terrain::BattleGround>().get();
    ground_->craterRadius = radius_;
    ground_->Build();
    spline_ = ground_->Terrain()->Spline();
    // Places a crater apart along the ground, away from its ends.
    const auto& points = spline_->SplinePoints();
    const float left = points.front().Position.x + 3.0f * radius_, right = points.back().Position.x - 3.0f * radius_;
    places_.clear();
    for (float x = left; x < right; x += 2.5f * radius_) places_.push_back(x);
    next_ = 0;
  }
  void Unload() {
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    foundation::PoolHolder::Reset();
    framework::PoolManager::ResetInstance();
  }

  bool NeedsFreshGround() const { return next_ >= 2 * places_.size(); }

  void Crater() {
    const float x = places_[next_ % places_.size()];
    ++next_;
    const float y = spline_->GetPositionOnSplineFromPositionX(x).y;
    ground_->ExplodeAt({x, y});
    engine::PhysicsWorld::Step(static_cast<float>(engine::Time::GetFixedDeltaTime()));
  }

  // The battle goes on until the next shot: the next turn starts, and one frame of kBattleGap
  // seconds runs the fades due.
  void Pass() {
    if (const auto& decals = ground_->Terrain()->decalController) decals->OnTurnStarted();
    engine::FrameLoop::Step(kBattleGap);
  }

  int Samples() const { return spline_->SplinePointsCount(); }

 private:
  fs::path content_;
  float radius_ = 5.0f;
  terrain::BattleGround* ground_ = nullptr;
  terrain::TerrainSpline* spline_ = nullptr;
  std::vector<float> places_;
  std::size_t next_ = 0;
};

void BM_CraterEndToEnd(benchmark::State& state) {
  static_cast<void>(bench::kMainThreadMarked);
  Battle battle(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
  for (auto _ : state) {
    battle.Crater();
    state.PauseTiming();
    if (battle.NeedsFreshGround()) {
      battle.Unload();
      battle.Load();
    } else {
      battle.Pass();
    }
    state.ResumeTiming();
  }
  state.counters["samples"] = battle.Samples();
}
BENCHMARK(BM_CraterEndToEnd)
    ->ArgNames({"samples", "radius"})
    ->Args({500, 5})
    ->Args({2000, 5})
    ->Args({8000, 5})
    ->Args({2000, 10})
    ->Args({2000, 20})
    ->Unit(benchmark::kMicrosecond);

// Building the whole ground once (curve sampling, static-decal pass, meshes, colliders, light map).
void BM_GroundBuild(benchmark::State& state) {
  static_cast<void>(bench::kMainThreadMarked);
  Battle battle(static_cast<int>(state.range(0)), 5.0f);
  for (auto _ : state) {
    state.PauseTiming();
    battle.Unload();
    state.ResumeTiming();
    battle.Load();
  }
  state.counters["samples"] = battle.Samples();
}
BENCHMARK(BM_GroundBuild)->ArgNames({"samples"})->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
