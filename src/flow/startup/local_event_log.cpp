/*
 * One function-local static holds the file path and the sent names, so it is made on first use and
 * shared by the static methods. SendEvent records the name there first and then tries the file, so
 * a file that cannot be written costs a warning but not the record in memory.
 */
#include "flow/startup/local_event_log.h"

#include <chrono>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace quillmoor::flow {
namespace {

struct State {
  std::filesystem::path file;
  std::vector<std::string> sent;
};

State& GetState() {
  static State state;
  return state;
}

}  // namespace

void LocalEventLog::SetFile(std::filesystem::path file) { GetState().file = std::move(file); }
const std::filesystem::path& LocalEventLog::File() { return GetState().file; }
const std::vector<std::string>& LocalEventLog::SentEvents() { return GetState().sent; }
void LocalEventLog::Clear() { GetState().sent.clear(); }

void LocalEventLog::SendEvent(std::string_view eventName) {
  State& state = GetState();
  state.sent.emplace_back(eventName);
  if (state.file.empty()) return;
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // The error code keeps create_directories from throwing; a folder that could not be made shows
  // up as the failed open below.
  std::error_code ignored;
  if (state.file.has_parent_path()) std::filesystem::create_directories(state.file.parent_path(), ignored);
  // Opened anew for each event, so the line is flushed and the file closed when the call returns.
  std::ofstream out(state.file, std::ios::app);
  if (!out) {
    engine::LogWarning("Analytics events: cannot write " + state.file.string());
    return;
  }
  out << nlohmann::json{{"event", std::string(eventName)}, {"time", seconds}}.dump() << '\n';
}

}  // namespace quillmoor::flow
