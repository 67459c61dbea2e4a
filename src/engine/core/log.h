#pragma once
// The engine log channel. Lines go to standard error; tests can add sinks to read them.
// Safe to call from any thread.

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace quillmoor::engine {

enum class LogLevel { Info, Warning, Error, Exception };

const char* LogLevelName(LogLevel level) noexcept;

using LogSink = std::function<void(LogLevel, std::string_view)>;

void Log(LogLevel level, std::string_view message);
inline void LogInfo(std::string_view message) { Log(LogLevel::Info, message); }
inline void LogWarning(std::string_view message) { Log(LogLevel::Warning, message); }
inline void LogError(std::string_view message) { Log(LogLevel::Error, message); }
// An exception entry: the exception's message, prefixed by its context when one is given.
void LogException(const std::exception& error, std::string_view context = {});
// The same for an exception caught by `catch (...)`.
void LogCurrentException(std::string_view context = {});

// Sinks see every line; they must not log themselves. Returns an id for RemoveLogSink.
int AddLogSink(LogSink sink);
void RemoveLogSink(int id);
// Standard error output can be muted (tests that provoke many errors).
void SetLogToStandardError(bool enabled);

}  // namespace quillmoor::engine
