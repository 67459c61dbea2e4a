/*
 * Times an action on a monotonic clock and stores the result as text in one process-wide list
 * guarded by a mutex. Reading takes a copy of that list, and printing works from such a copy.
 */
#include "foundation/utils/performance_tester.h"

#include <chrono>
#include <mutex>

#include "engine/core/format.h"
#include "framework/logging/custom_debug.h"

namespace quillmoor::foundation {
namespace {

struct State {
  std::mutex mutex;
  std::vector<std::string> lines;
};

// Built on first use, which C++ makes thread-safe, so it works even during static initialisation.
State& Shared() {
  static State state;
  return state;
}

}  // namespace

void PerformanceTester::TestAction(const std::function<void()>& action, std::string_view id) {
  const auto start = std::chrono::steady_clock::now();
  // If the action throws, the exception passes through and no line is stored.
  if (action) action();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  // Both counts truncate: 1.56 ms gives 1 ms and 15600 ticks.
  const auto ticks =
      std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<1, 10'000'000>>>(elapsed).count();
  std::string line = engine::Format(">> Test {0} took {1}ms / {2} ticks", id, milliseconds, ticks);
  State& state = Shared();
  std::lock_guard lock(state.mutex);
  state.lines.push_back(std::move(line));
}

void PerformanceTester::PrintLogs() {
  // The lock is already released here, so logging never runs under it.
  for (const std::string& line : Lines()) framework::CustomDebug::LogWarning(line);
}

std::vector<std::string> PerformanceTester::Lines() {
  State& state = Shared();
  std::lock_guard lock(state.mutex);
  return state.lines;
}

}  // namespace quillmoor::foundation
