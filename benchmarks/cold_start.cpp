// Cold start of the game as a whole process, headless: the game binary of this build is run with
// `--headless --frames 1` and its own empty data folder, from exec to exit (loading, linking, the
// entry scene with its loader, the service queue, the launch flow, the duel scene, one frame and
// the shut-down). An iteration counts only when the process exits 0 and its log says the start-up
// queue completed (BM_ColdStartToMainScreen: that the game flow entered "main_screen"). Content: the build's source tree (QM_CONTENT_DIR overrides it).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/bench_support.h"

namespace {

struct Run {
  bool ok = false;
  double seconds = 0.0;
  std::string log;
};

Run RunGame(const std::filesystem::path& content, const std::filesystem::path& data,
            const std::string& mustLog = "Services init done") {
  Run run;
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return run;
  const std::string binary = QM_GAME_BINARY, contentArg = content.string(), dataArg = data.string();
  const auto begin = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    ::dup2(pipeEnds[1], STDERR_FILENO);
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::close(pipeEnds[1]);
    ::execl(binary.c_str(), binary.c_str(), "--headless", "--frames", "1", "--content-dir", contentArg.c_str(),
            "--data-dir", dataArg.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  if (child < 0) {
    ::close(pipeEnds[0]);
    return run;
  }
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) run.log.append(buffer, static_cast<std::size_t>(got));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.log.find(mustLog) != std::string::npos;
  return run;
}

void BM_ColdStart(benchmark::State& state) {
  const auto content = quillmoor::bench::ContentDir();
  int index = 0;
  for (auto _ : state) {
    const auto data = std::filesystem::temp_directory_path() /
                      ("qm_cold_start_" + std::to_string(::getpid()) + "_" + std::to_string(index++));
    std::filesystem::remove_all(data);
    const Run run = RunGame(content, data);
    std::filesystem::remove_all(data);
    if (!run.ok) {
      state.SkipWithError(("the game did not start: " + run.log.substr(run.log.size() > 2000 ? run.log.size() - 2000 : 0)).c_str());
      break;
    }
    state.SetIterationTime(run.seconds);
  }
}
BENCHMARK(BM_ColdStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The same run, counted only when the game flow reached "main_screen" in its one frame.
void BM_ColdStartToMainScreen(benchmark::State& state) {
  const auto content = quillmoor::bench::ContentDir();
  int index = 0;
  for (auto _ : state) {
    const auto data = std::filesystem::temp_directory_path() /
                      ("qm_cold_main_" + std::to_string(::getpid()) + "_" + std::to_string(index++));
    std::filesystem::remove_all(data);
    const Run run = RunGame(content, data, "-> 'main_screen'");
    std::filesystem::remove_all(data);
    if (!run.ok) {
      state.SkipWithError(("no main screen: " + run.log.substr(run.log.size() > 2000 ? run.log.size() - 2000 : 0)).c_str());
      break;
    }
    state.SetIterationTime(run.seconds);
  }
}
BENCHMARK(BM_ColdStartToMainScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
