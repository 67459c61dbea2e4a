#pragma once
// A named log book that is switched off for good: AddLog and FlushLogs keep and write nothing,
// so the records list stays empty. Kept for the services that are handed one.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date_time.h"

namespace quillmoor::foundation {

class SimpleLogger {
 public:
  struct Log {
    engine::DateTime time;
    std::string message;
  };

  explicit SimpleLogger(std::string name) : name_(std::move(name)) {}

  // The process-wide logger named "Global".
  static SimpleLogger& GlobalLogger();

  static constexpr bool IsEnabled() noexcept { return false; }

  const std::string& Name() const noexcept { return name_; }
  const std::vector<Log>& Logs() const noexcept { return logs_; }

  void AddLog(std::string_view /*message*/) {}
  void FlushLogs(bool /*clearLogs*/) {}

 private:
  std::string name_;
  std::vector<Log> logs_;
};

}  // namespace quillmoor::foundation
