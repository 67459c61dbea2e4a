#pragma once
// The small loggers handed to game services: a tagged, coloured logger over the logging
// facade, and one that writes nothing.

#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace quillmoor::foundation {

class ICustomLogger {
 public:
  virtual ~ICustomLogger() = default;
  virtual void Log(std::string_view message) = 0;
  virtual void LogWarning(std::string_view message) = 0;
};

// Writes "<color=#RRGGBBAA>tag</color> >>> message" through CustomDebug (silent in shipped builds).
class ColoredLogger : public ICustomLogger {
 public:
  ColoredLogger(engine::Color color, std::string tag);

  void Log(std::string_view message) override;
  void LogWarning(std::string_view message) override;

  const std::string& ColorString() const noexcept { return colorString_; }
  const std::string& Tag() const noexcept { return tag_; }
  // The full line Log and LogWarning write.
  std::string Decorate(std::string_view message) const;

 private:
  std::string colorString_;
  std::string tag_;
};

class NullLogger : public ICustomLogger {
 public:
  void Log(std::string_view) override {}
  void LogWarning(std::string_view) override {}
};

}  // namespace quillmoor::foundation
