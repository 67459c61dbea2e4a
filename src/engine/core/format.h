#pragma once
// Composite formatting: "{0}", "{1}" … in a pattern are replaced by the arguments' texts.
// "{{" and "}}" stand for literal braces; a placeholder with no argument stays as written.

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quillmoor::engine {

std::string FormatComposite(std::string_view pattern, const std::vector<std::string>& arguments);

// The text of one argument: strings as they are, bools as "True"/"False", numbers in the
// C locale.
template <class T>
std::string ToText(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "True" : "False";
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(value));
  } else {
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
  }
}

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  return FormatComposite(pattern, std::vector<std::string>{ToText(args)...});
}

}  // namespace quillmoor::engine
