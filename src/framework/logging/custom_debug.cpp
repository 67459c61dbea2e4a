#include "framework/logging/custom_debug.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace quillmoor::framework {
namespace {

void Write(engine::LogLevel level, std::string_view message, const engine::Object* context) {
  if constexpr (!CustomDebug::Enable) return;
  std::string text(message);
  if (context != nullptr) text += " (" + context->GetName() + ")";
  engine::Log(level, text);
}

}  // namespace

void CustomDebug::Log(std::string_view message, const engine::Object* context) {
  Write(engine::LogLevel::Info, message, context);
}
void CustomDebug::LogWarning(std::string_view message, const engine::Object* context) {
  Write(engine::LogLevel::Warning, message, context);
}
void CustomDebug::LogError(std::string_view message, const engine::Object* context) {
  Write(engine::LogLevel::Error, message, context);
}

}  // namespace quillmoor::framework
