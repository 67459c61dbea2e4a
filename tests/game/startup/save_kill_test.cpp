// Kill safety of the saved state: the game saves in a loop and is killed with SIGKILL at random
// moments; after every kill the store passes SQLite's integrity check and holds every value whose
// save the game reported done (and each save whole: the counter, its text and its float agree).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "engine/storage/preferences_store.h"
#include "game/startup/game_startup.h"
#include "support/log_capture.h"

namespace quillmoor::game {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Starts the game's save loop on `dataDir`, kills it `delay` after its first reported save (or
// its start), and returns the last save it reported done (0 for none).
int RunAndKill(const fs::path& dataDir, std::chrono::microseconds delay) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDERR_FILENO);
    ::execl(QM_GAME_BINARY, QM_GAME_BINARY, "--dev-save-loop", "--data-dir", dataDir.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  std::string output;
  // 1: read something, 0: nothing within the time-out, -1: the pipe closed.
  const auto readSome = [&](int timeoutMs) {
    pollfd poll{pipeEnds[0], POLLIN, 0};
    if (::poll(&poll, 1, timeoutMs) <= 0) return 0;
    char buffer[4096];
    const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (got <= 0) return -1;
    output.append(buffer, static_cast<std::size_t>(got));
    return 1;
  };
  const auto read = [&](int timeoutMs) { return readSome(timeoutMs) > 0; };
  const auto started = Clock::now();
  // Wait (up to 10 s: a sanitizer build starts slowly) for the loop to run, then let it save for
  // `delay` more. A quiet moment while the game starts is not the end of its output.
  while (output.find('\n') == std::string::npos && Clock::now() - started < std::chrono::seconds(10) &&
         readSome(100) >= 0) {
  }
  const auto killAt = Clock::now() + delay;
  while (Clock::now() < killAt) read(0);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // What reached the pipe before the kill was reported done.
  while (read(0)) {
  }
  ::close(pipeEnds[0]);
  int last = 0;
  std::size_t start = 0;
  for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = output.substr(start, end - start);
    if (line.rfind("saved ", 0) == 0) last = std::stoi(line.substr(6));
  }
  return last;
}

TEST(SaveKillTest, EverySaveReportedDoneSurvivesSigkillAndTheStoreStaysWhole) {
  const fs::path data = fs::temp_directory_path() / ("qm_save_kill_" + std::to_string(::getpid()));
  fs::remove_all(data);
  std::mt19937 random(20261228);
  std::uniform_int_distribution<int> delayUs(0, 40000);
  int reported = 0;
  for (int kill = 0; kill < 50; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const int last = RunAndKill(data, std::chrono::microseconds(delayUs(random)));
    ASSERT_GE(last, 0);
    if (last > 0) reported = last;
    const fs::path file = data / engine::PreferencesStore::kFileName;
    if (!fs::exists(file)) continue;  // killed before the store was made
    ASSERT_EQ(engine::PreferencesStore::CheckFileIntegrity(file), "ok");
    testing::LogCapture log;
    engine::PreferencesStore store;
    ASSERT_TRUE(store.Open(data));
    const int counter = store.GetInt(kSaveLoopCounterKey);
    EXPECT_GE(counter, reported) << "a save reported done was lost";
    if (counter > 0) {
      EXPECT_EQ(store.GetString(kSaveLoopTextKey), "value " + std::to_string(counter));
      EXPECT_EQ(store.GetFloat(kSaveLoopFloatKey), static_cast<float>(counter) / 4);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << "the killed store needed no repair";
    store.Close();
  }
  EXPECT_GT(reported, 0) << "the loop never reported a save";
  fs::remove_all(data);
}

}  // namespace
}  // namespace quillmoor::game
