#pragma once
// The logging facade nearly every message goes through. Shipped builds write nothing;
// a build with QM_DEBUG_TARGET defined routes it to the engine log by level. Lines that
// must always show are written to the engine log by their callers.

#include <string_view>

#include "engine/core/format.h"

namespace quillmoor::engine {
class Object;
}

namespace quillmoor::framework {

class CustomDebug {
 public:
  // The name of the build switch that turns logging on.
  static constexpr std::string_view DEFINE_DEBUG = "DEBUG_TARGET";
#ifdef QM_DEBUG_TARGET
  static constexpr bool Enable = true;
#else
  static constexpr bool Enable = false;
#endif

  static void Log(std::string_view message, const engine::Object* context = nullptr);
  static void LogWarning(std::string_view message, const engine::Object* context = nullptr);
  static void LogError(std::string_view message, const engine::Object* context = nullptr);

  template <class... Args>
  static void LogFormat(std::string_view format, const Args&... args) {
    if constexpr (Enable) Log(engine::Format(format, args...));
  }
  template <class... Args>
  static void LogWarningFormat(std::string_view format, const Args&... args) {
    if constexpr (Enable) LogWarning(engine::Format(format, args...));
  }
  template <class... Args>
  static void LogErrorFormat(std::string_view format, const Args&... args) {
    if constexpr (Enable) LogError(engine::Format(format, args...));
  }
};

}  // namespace quillmoor::framework
