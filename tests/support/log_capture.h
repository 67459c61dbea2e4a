#pragma once
// Collects engine log lines for the lifetime of the object (and keeps them off stderr).

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace quillmoor::testing {

class LogCapture {
 public:
  explicit LogCapture(bool muteStandardError = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    engine::LogLevel level;
    std::string text;
  };
  std::vector<Line> Lines() const;
  // True when some line contains `fragment`.
  bool Contains(const std::string& fragment) const;
  int Count(engine::LogLevel level) const;

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  int sink_id_;
  bool muted_;
};

}  // namespace quillmoor::testing
