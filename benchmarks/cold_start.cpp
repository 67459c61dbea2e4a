// Cold start of the game's start-up, headless: from the first engine call to the end of the
// start-up queue (the entry scene with its loader, the service queue, the launch flow). Each
// iteration runs in a fresh child process, as a real start does, with its own empty data folder;
// the child times itself and hands the time back through a pipe. The content folder comes from
// QM_CONTENT_DIR, else content/ next to this source file, else content/ above the working folder.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/application.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "framework/startup/initialization_queue.h"
#include "game/startup/game_startup.h"

namespace {

std::filesystem::path ContentDir() {
  if (const char* dir = std::getenv("QM_CONTENT_DIR")) return dir;
  const auto beside = std::filesystem::path(__FILE__).parent_path().parent_path() / "content";
  if (std::filesystem::exists(beside / "scenes")) return beside;
  for (auto dir = std::filesystem::current_path();; dir = dir.parent_path()) {
    if (std::filesystem::exists(dir / "content" / "scenes")) return dir / "content";
    if (dir == dir.root_path()) return beside;
  }
}

// One start in this process; the seconds it took, or a negative value when it failed.
double RunOneStart(const std::filesystem::path& content, const std::filesystem::path& data) {
  const auto begin = std::chrono::steady_clock::now();
  quillmoor::engine::Time::Reset();
  auto& app = quillmoor::engine::Application::Instance();
  if (!app.Start({.headless = true, .maxFrames = 1})) return -1;
  bool done = false, ok = false;
  {
    quillmoor::game::GameStartup startup({content, data});
    startup.Start(quillmoor::framework::InitializationQueue::Instance(), [&](bool success, const std::string&) {
      done = true;
      ok = success;
    });
    // A start that waits on frames gets them, up to ten seconds of 60 Hz frames.
    for (int frame = 0; !done && frame < 600; ++frame) quillmoor::engine::FrameLoop::Step(1.0 / 60.0);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  return done && ok ? seconds : -1;
}

void BM_ColdStart(benchmark::State& state) {
  const auto content = ContentDir();
  int run = 0;
  for (auto _ : state) {
    const auto data = std::filesystem::temp_directory_path() /
                      ("qm_cold_start_" + std::to_string(::getpid()) + "_" + std::to_string(run++));
    std::filesystem::remove_all(data);
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
      state.SkipWithError("pipe failed");
      break;
    }
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipeEnds[0]);
      const double seconds = RunOneStart(content, data);
      const bool written = ::write(pipeEnds[1], &seconds, sizeof seconds) == static_cast<ssize_t>(sizeof seconds);
      ::_exit(written ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    double seconds = -1;
    const bool read =
        child > 0 && ::read(pipeEnds[0], &seconds, sizeof seconds) == static_cast<ssize_t>(sizeof seconds);
    ::close(pipeEnds[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    std::filesystem::remove_all(data);
    if (!read || seconds < 0) {
      state.SkipWithError("the start-up failed (see the child's log)");
      break;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_ColdStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
