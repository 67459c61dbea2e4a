/*
 * Builds the result in one left-to-right pass that never rescans inserted text, so braces inside
 * an argument come out unchanged.
 */
#include "engine/core/format.h"

namespace quillmoor::engine {

std::string FormatComposite(std::string_view pattern, const std::vector<std::string>& arguments) {
  std::string out;
  out.reserve(pattern.size() + 16);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    // Doubled braces are tested before placeholders, so "{{0}}" gives "{0}", not an argument.
    if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
      out.push_back('{');
      ++i;
      continue;
    }
    if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
      out.push_back('}');
      ++i;
      continue;
    }
    if (c == '{') {
      std::size_t close = pattern.find('}', i);
      if (close != std::string_view::npos && close > i + 1) {
        std::string_view inside = pattern.substr(i + 1, close - i - 1);
        bool digits = true;
        for (char d : inside) digits = digits && d >= '0' && d <= '9';
        // At most five digits reach stoul, so it cannot overflow and throw.
        if (digits && inside.size() < 6) {
          std::size_t index = std::stoul(std::string(inside));
          if (index < arguments.size()) {
            out += arguments[index];
            i = close;
            continue;
          }
        }
      }
    }
    // A failed placeholder gives up only its brace; scanning resumes right after it, so "{x{0}"
    // still fills in "{0}".
    out.push_back(c);
  }
  return out;
}

}  // namespace quillmoor::engine
