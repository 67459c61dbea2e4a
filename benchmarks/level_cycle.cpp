// One battle level's whole life through the level manager, on the stub common level scene: the
// additive load (built by the engine on the next frame), the level found and started, then the
// teardown and the unload, with the frames the waits take (1/60 s each, nothing sleeps).

#include <benchmark/benchmark.h>

#include <memory>

#include "battle/flow/levels/level.h"
#include "engine/core/frame_loop.h"
#include "engine/core/main_thread.h"
#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "flow/level/level_manager.h"
#include "flow/startup/startup_components.h"
#include "framework/container/service_container.h"
#include "support/bench_support.h"

namespace {

using namespace quillmoor;

void BM_StubLevelCreateDestroyCycle(benchmark::State& state) {
  // Task waits resume on the main thread, as in the game.
  engine::MarkMainThread();
  engine::SceneManager::Reset();
  engine::SetContentRoot(bench::ContentDir());
  engine::Time::SetTargetFrameRate(60);
  flow::RegisterStartupComponents();
  auto manager = engine::GameObject::Create("LevelManager")->AddComponent<flow::LevelManager>();
  framework::ServiceContainer container;
  manager->InitializeService(container, nullptr, nullptr);
  manager->SetLevelScene(settings::LevelType::Common, "levels/common_level");
  int frames = 0;
  for (auto _ : state) {
    auto create = manager->CreateLevel<level::CommonLevel, level::CommonLevelInitData>(
        std::make_shared<level::CommonLevelInitData>());
    while (!create.IsCompleted()) {
      engine::FrameLoop::StepFrames(1);
      ++frames;
    }
    if (!create.IsCompletedSuccessfully()) {
      state.SkipWithError("the level did not start");
      break;
    }
    auto destroy = manager->DestroyCurrentLevel();
    while (!destroy.IsCompleted()) {
      engine::FrameLoop::StepFrames(1);
      ++frames;
    }
  }
  state.counters["frames_per_cycle"] =
      benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
  engine::SceneManager::Reset();
}
BENCHMARK(BM_StubLevelCreateDestroyCycle)->Unit(benchmark::kMicrosecond);

}  // namespace
