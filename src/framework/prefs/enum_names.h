#pragma once
// The saved texts of enumerations, over the engine's enumeration names (QM_ENUM_NAMES in
// engine/core/type_enum.h). An enumeration without declared names is saved as its number.

#include <charconv>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/type_enum.h"

namespace quillmoor::framework {

// The name of `value`, else its decimal number.
template <class E>
requires std::is_enum_v<E> std::string EnumToText(E value) {
  if constexpr (engine::detail::HasEnumEntries<E>) {
    return engine::EnumToString(value);
  } else {
    return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
  }
}

// By exact, case-sensitive name, or a decimal number (named or not). Unknown names throw
// std::invalid_argument; numbers outside the underlying type std::overflow_error.
template <class E>
requires std::is_enum_v<E> E EnumFromText(std::string_view text) {
  std::string_view number = engine::detail::TrimEnumText(text);
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  if (!number.empty() && ((number.front() >= '0' && number.front() <= '9') || number.front() == '-')) {
    long long value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ptr == number.data() + number.size() && result.ptr != number.data()) {
      using Underlying = std::underlying_type_t<E>;
      const bool below = value < 0 && (std::is_unsigned_v<Underlying> ||
                                       value < static_cast<long long>(std::numeric_limits<Underlying>::min()));
      const bool above = value > 0 && static_cast<unsigned long long>(value) >
                                          static_cast<unsigned long long>(std::numeric_limits<Underlying>::max());
      if (result.ec == std::errc::result_out_of_range || below || above) {
        throw std::overflow_error("Value was either too large or too small for the enumeration's type.");
      }
      return static_cast<E>(static_cast<Underlying>(value));
    }
  }
  if constexpr (engine::detail::HasEnumEntries<E>) {
    if (auto value = engine::EnumTryParse<E>(text, false)) return *value;
  }
  throw std::invalid_argument("Requested value '" + std::string(text) + "' was not found.");
}

}  // namespace quillmoor::framework
