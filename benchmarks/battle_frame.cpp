// One frame of a five-against-five battle as the game plays it: the game starts headless once (its
// content, its start-up, the main screen starting battles through the level manager with the common
// matchmaking's line-up, the computer on both sides), and each timed frame is one with a shell in
// flight. Around it run the rest of the battle: ten tanks with their followers and bars, two tank
// cameras and the brain, the parallax background, supply boxes as their countdown drops them,
// damage numbers and the battle's texts. Frames without a shell in flight run untimed in between.
// Counters: "boxes" (supply boxes on the ground or falling, mean over the timed frames) and
// "shells" (live weapons, mean).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "battle/flow/boxes/bonus_box.h"
#include "battle/flow/levels/level.h"
#include "battle/weapons/core/weapons_manager.h"
#include "engine/app/application.h"
#include "engine/core/frame_loop.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "flow/level/level_manager.h"
#include "foundation/services/cached_services.h"
#include "framework/startup/initialization_queue.h"
#include "game/startup/game_audio.h"
#include "game/startup/game_battle_loop.h"
#include "game/startup/game_flow_bridges.h"
#include "game/startup/game_startup.h"
#include "support/bench_support.h"

namespace {

using namespace quillmoor;

constexpr double kFrame = 1.0 / 60.0;

// The running battle's weapons manager, or null between battles.
weapons::WeaponsManager* RunningWeapons() {
  auto manager = foundation::CachedServices::LevelManager();
  auto level = manager ? manager->CurrentLevel() : nullptr;
  auto content = level ? game::GameBattleLoop::FindContent(*level) : nullptr;
  return content && content->IsInitialized() ? content->GetWeaponsManager() : nullptr;
}

int CountBoxes() {
  int boxes = 0;
  for (int i = 0; i < engine::SceneManager::GetSceneCount(); ++i)
    for (const auto& root : engine::SceneManager::GetSceneAt(i).GetRootGameObjects())
      if (root && !root->IsDestroyed())
        for (const auto& box : root->GetComponentsInChildren<level::BonusBox>())
          if (box && !box->GetGameObject().IsDestroyed()) ++boxes;
  return boxes;
}

// The game, started once for the program (the benchmark's function runs several times; the
// start-up's services exist once). Each battle's end starts the next.
struct RunningGame {
  std::filesystem::path data;
  std::unique_ptr<game::GameStartup> startup;
  std::unique_ptr<game::GameAudio> audio;
  std::unique_ptr<game::GameFlowBridges> bridges;
  std::unique_ptr<game::GameBattleLoop> loop;
  bool failed = false;
  std::string why = "no answer";
  bool started = false;
  bool answered = false;
};

RunningGame& Game() {
  static RunningGame* game = [] {
    static_cast<void>(bench::kMainThreadMarked);
    auto* running = new RunningGame();
    running->data = std::filesystem::temp_directory_path() / ("qm_bench_battle_frame_" + std::to_string(::getpid()));
    std::filesystem::remove_all(running->data);
    engine::Time::Reset();
    engine::Time::SetTargetFrameRate(60);
    if (!engine::Application::Instance().Start({.headless = true, .maxFrames = -1})) {
      running->why = "the application did not start";
      return running;
    }
    engine::Random::Seed(7);
    running->startup = std::make_unique<game::GameStartup>(game::StartupOptions{bench::ContentDir(), running->data, ""});
    // As the game's computer battles: from the main screen, not through the first launch's tutorial battles.
    flow::LevelManager::IsIntroductionTutorialDisabled() = true;
    running->audio = std::make_unique<game::GameAudio>(false);
    running->bridges = std::make_unique<game::GameFlowBridges>();
    running->loop = std::make_unique<game::GameBattleLoop>(1 << 20, [running](const std::string& why) {
      running->failed = true;
      running->why = why;
    });
    running->startup->Start(framework::InitializationQueue::Instance(), [running](bool ok, const std::string& message) {
      running->started = ok;
      if (!ok) running->why = message;
      running->answered = true;
    });
    // The start answers once the flow reaches the main screen, a few frames on.
    for (int i = 0; i < 600 && !running->answered; ++i) engine::Application::Instance().RunOneFrame();
    // Nothing to time yet: the data folder goes at exit.
    std::atexit([] { std::filesystem::remove_all(Game().data); });
    return running;
  }();
  return *game;
}

void BM_FiveAgainstFiveBattleFrame(benchmark::State& state) {
  RunningGame& game = Game();
  if (!game.started || game.failed) {
    state.SkipWithError(("the game did not start: " + game.why).c_str());
    return;
  }
  double boxes = 0.0, shells = 0.0;
  for (auto _ : state) {
    // Untimed: the frames up to the next one with a shell in flight.
    long guard = 0;
    for (weapons::WeaponsManager* manager = RunningWeapons();
         (manager == nullptr || manager->ActiveWeapons().empty()) && guard < 60L * 600 && !game.failed;
         manager = RunningWeapons(), ++guard)
      engine::FrameLoop::Step(kFrame);
    if (game.failed || guard >= 60L * 600) {
      state.SkipWithError("no shell flew");
      break;
    }
    shells += static_cast<double>(RunningWeapons()->ActiveWeapons().size());
    boxes += CountBoxes();
    const auto start = std::chrono::steady_clock::now();
    engine::FrameLoop::Step(kFrame);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["boxes"] = boxes / frames;
  state.counters["shells"] = shells / frames;
}
BENCHMARK(BM_FiveAgainstFiveBattleFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
