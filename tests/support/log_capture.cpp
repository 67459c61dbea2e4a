/*
 * Registers a sink with the engine's log on construction and stores a copy of each line it
 * receives until destruction. The sink and the readers take the same mutex, so lines may arrive
 * from another thread while a test queries them.
 */
#include "support/log_capture.h"

namespace quillmoor::testing {

LogCapture::LogCapture(bool muteStandardError) : muted_(muteStandardError) {
  sink_id_ = engine::AddLogSink([this](engine::LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
  });
  if (muted_) engine::SetLogToStandardError(false);
}

// The sink holds `this`, so it has to be unregistered before the members go.
LogCapture::~LogCapture() {
  engine::RemoveLogSink(sink_id_);
  if (muted_) engine::SetLogToStandardError(true);
}

// Returns a copy, which later log lines do not change.
std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

// Searches line by line, so a fragment that spans two entries is not found.
bool LogCapture::Contains(const std::string& fragment) const {
  std::lock_guard lock(mutex_);
  for (const auto& line : lines_)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

// Counts lines of exactly this level, not of more severe ones.
int LogCapture::Count(engine::LogLevel level) const {
  std::lock_guard lock(mutex_);
  int count = 0;
  for (const auto& line : lines_) count += line.level == level ? 1 : 0;
  return count;
}

}  // namespace quillmoor::testing
