/*
 * Builds a coloured log line from a tag and a message and hands it to CustomDebug.
 */
#include "foundation/utils/custom_logger.h"

#include <utility>

#include "framework/extensions/color_extension.h"
#include "framework/logging/custom_debug.h"

namespace quillmoor::foundation {

// The colour is converted to text once here and reused for each message.
ColoredLogger::ColoredLogger(engine::Color color, std::string tag)
    : colorString_(framework::ColorExtension::ToHex(color)), tag_(std::move(tag)) {}

std::string ColoredLogger::Decorate(std::string_view message) const {
  // The colour closes before the arrow, so the message itself stays uncoloured.
  std::string line = "<color=" + colorString_ + ">" + tag_ + "</color> >>> ";
  line += message;
  return line;
}

void ColoredLogger::Log(std::string_view message) { framework::CustomDebug::Log(Decorate(message)); }

void ColoredLogger::LogWarning(std::string_view message) { framework::CustomDebug::LogWarning(Decorate(message)); }

}  // namespace quillmoor::foundation
