#pragma once
// A timing probe: runs an action under a stopwatch and keeps one result line per run for the
// whole process lifetime.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmoor::foundation {

class PerformanceTester {
 public:
  // Appends ">> Test {id} took {ms}ms / {ticks} ticks" (whole milliseconds; ticks of 100 ns).
  // A null action is timed as doing nothing.
  static void TestAction(const std::function<void()>& action, std::string_view id);
  // Writes every stored line, oldest first, as a warning through CustomDebug; keeps them.
  static void PrintLogs();
  // The stored lines, oldest first.
  static std::vector<std::string> Lines();
};

}  // namespace quillmoor::foundation
