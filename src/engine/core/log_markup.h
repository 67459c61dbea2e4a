#pragma once
// The rich-text tags loggers mark their lines up with (<b>, <i>, <color=…>, <size=…>), for the
// engine log's standard error: ANSI escapes where it is a terminal, stripped otherwise (sinks get
// the line as logged).

#include <string>
#include <string_view>

namespace quillmoor::engine {

// `message` with its rich-text tags turned into ANSI escapes (`ansi`) or removed. Tags it does not
// know, and stray '<', stay as they are.
std::string RenderLogMarkup(std::string_view message, bool ansi);

}  // namespace quillmoor::engine
