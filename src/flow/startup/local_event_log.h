#pragma once
// Where the application's own analytics events go while no analytics service runs: kept in
// memory and, once a file is set, appended to it as JSON lines ({"event": name, "time": unix
// seconds}). Main thread.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quillmoor::flow {

class LocalEventLog {
 public:
  // Empty: memory only.
  static void SetFile(std::filesystem::path file);
  static const std::filesystem::path& File();
  static void SendEvent(std::string_view eventName);
  // Names sent this run, oldest first.
  static const std::vector<std::string>& SentEvents();
  static void Clear();
};

}  // namespace quillmoor::flow
