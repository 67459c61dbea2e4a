#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace quillmoor::engine {
namespace {

struct LogState {
  std::recursive_mutex mutex;
  std::vector<std::pair<int, LogSink>> sinks;
  int next_id = 1;
  bool to_stderr = true;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) noexcept {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "?";
}

void Log(LogLevel level, std::string_view message) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  if (state.to_stderr) {
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
  }
  for (auto& [id, sink] : state.sinks) {
    try {
      sink(level, message);
    } catch (...) {
      // A faulty sink must not take logging down with it.
    }
  }
}

void LogException(const std::exception& error, std::string_view context) {
  std::string text;
  if (!context.empty()) {
    text.append(context);
    text.append(": ");
  }
  text.append(error.what());
  Log(LogLevel::Exception, text);
}

void LogCurrentException(std::string_view context) {
  try {
    throw;
  } catch (const std::exception& error) {
    LogException(error, context);
  } catch (...) {
    std::string text(context);
    text.append(context.empty() ? "unknown exception" : ": unknown exception");
    Log(LogLevel::Exception, text);
  }
}

int AddLogSink(LogSink sink) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  int id = state.next_id++;
  state.sinks.emplace_back(id, std::move(sink));
  return id;
}

void RemoveLogSink(int id) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  std::erase_if(state.sinks, [id](const auto& entry) { return entry.first == id; });
}

void SetLogToStandardError(bool enabled) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.to_stderr = enabled;
}

}  // namespace quillmoor::engine
