#pragma once
// Enumeration listing and version-number parsing.

#include <array>
#include <compare>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace quillmoor::framework {

// The numbers GetEnumValues looks at; specialise for an enumeration with values outside it.
template <class T>
struct EnumScanRange {
  static constexpr int min = -128;
  static constexpr int max = 511;
};

namespace detail {

// The compiler names a value that has an enumerator ("E::Red"); other values print as a cast "(E)5".
template <auto V>
constexpr bool IsNamedEnumValue() {
  constexpr std::string_view name = __PRETTY_FUNCTION__;
  constexpr std::size_t equals = name.find("V = ");
  static_assert(equals != std::string_view::npos, "unsupported compiler");
  return name[equals + 4] != '(';
}

template <class T>
constexpr int ScanMin() {
  using U = std::underlying_type_t<T>;
  constexpr long long limit = static_cast<long long>(std::numeric_limits<U>::min());
  return EnumScanRange<T>::min < limit ? static_cast<int>(limit) : EnumScanRange<T>::min;
}
template <class T>
constexpr int ScanMax() {
  using U = std::underlying_type_t<T>;
  constexpr unsigned long long limit = static_cast<unsigned long long>(std::numeric_limits<U>::max());
  return static_cast<unsigned long long>(EnumScanRange<T>::max) > limit ? static_cast<int>(limit)
                                                                        : EnumScanRange<T>::max;
}

template <class T, int... I>
constexpr auto NamedFlags(std::integer_sequence<int, I...>) {
  return std::array<bool, sizeof...(I)>{IsNamedEnumValue<static_cast<T>(ScanMin<T>() + I)>()...};
}

}  // namespace detail

// A version of two to four dot-separated non-negative numbers; Build and Revision are -1 when absent.
struct Version {
  int Major = 0;
  int Minor = 0;
  int Build = -1;
  int Revision = -1;

  // Throws std::invalid_argument for a malformed text or a number out of the int range.
  static Version Parse(std::string_view text);
  std::string ToString() const;

  bool operator==(const Version&) const = default;
  auto operator<=>(const Version&) const = default;
};

class BaseExtension {
 public:
  // Every named value of the enumeration, in ascending order of their numbers (values within
  // EnumScanRange<T>).
  template <class T>
  requires std::is_enum_v<T>
  static std::vector<T> GetEnumValues() {
    constexpr int first = detail::ScanMin<T>();
    static constexpr auto flags =
        detail::NamedFlags<T>(std::make_integer_sequence<int, detail::ScanMax<T>() - first + 1>());
    std::vector<T> values;
    for (std::size_t i = 0; i < flags.size(); ++i)
      if (flags[i]) values.push_back(static_cast<T>(first + static_cast<int>(i)));
    return values;
  }

  static Version ToVersion(std::string_view text) { return Version::Parse(text); }
};

}  // namespace quillmoor::framework
