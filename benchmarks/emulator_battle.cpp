// The battle emulator's speed: the game binary of this build runs `--headless --scene
// battle_emulator` with one 1-vs-1 computer battle at time scale 1 (the shipped emulator config,
// seeded), its own empty data folder. The figure is the battle's game seconds per wall second,
// from the emulator's own line for the battle (level creation to its end: loading, every turn, the
// AI's aiming, the shots, the finish), so the start-up of the process is not in it.
// Goal: at least 1,000 game seconds per wall second. Content: the build's source tree.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>

#include "support/bench_support.h"

namespace {

struct Battle {
  bool ok = false;
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  std::string log;
};

Battle RunEmulator(const std::filesystem::path& content, const std::filesystem::path& data, int seed) {
  Battle battle;
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return battle;
  const std::string binary = QM_GAME_BINARY, contentArg = content.string(), dataArg = data.string(),
                    seedArg = std::to_string(seed);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    ::dup2(pipeEnds[1], STDERR_FILENO);
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::close(pipeEnds[1]);
    ::execl(binary.c_str(), binary.c_str(), "--headless", "--scene", "battle_emulator", "--battles", "1",
            "--time-scale", "1", "--seed", seedArg.c_str(), "--content-dir", contentArg.c_str(), "--data-dir",
            dataArg.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  if (child < 0) {
    ::close(pipeEnds[0]);
    return battle;
  }
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    battle.log.append(buffer, static_cast<std::size_t>(got));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  static const std::regex line(R"(Battle emulator: battle 1 (won|drawn) after ([0-9.]+) s of game time in ([0-9.]+) s of wall time)");
  std::smatch match;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::regex_search(battle.log, match, line)) {
    battle.gameSeconds = std::stod(match[2]);
    battle.wallSeconds = std::stod(match[3]);
    battle.ok = battle.wallSeconds > 0.0;
  }
  return battle;
}

void BM_EmulatedDuelGameSecondsPerWallSecond(benchmark::State& state) {
  const auto content = quillmoor::bench::ContentDir();
  double game = 0.0, wall = 0.0;
  int index = 0;
  for (auto _ : state) {
    const auto data = std::filesystem::temp_directory_path() /
                      ("qm_emulator_bench_" + std::to_string(::getpid()) + "_" + std::to_string(index));
    std::filesystem::remove_all(data);
    // A different seed each time: the figure is over several battles, not one lucky one.
    const Battle battle = RunEmulator(content, data, 1 + index++);
    std::filesystem::remove_all(data);
    if (!battle.ok) {
      state.SkipWithError(("the emulated battle did not end: " +
                           battle.log.substr(battle.log.size() > 2000 ? battle.log.size() - 2000 : 0))
                              .c_str());
      break;
    }
    state.SetIterationTime(battle.wallSeconds);
    game += battle.gameSeconds;
    wall += battle.wallSeconds;
  }
  state.counters["game_s"] = game / std::max(1, index);
  state.counters["game_s_per_wall_s"] = wall > 0.0 ? game / wall : 0.0;
}
BENCHMARK(BM_EmulatedDuelGameSecondsPerWallSecond)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
