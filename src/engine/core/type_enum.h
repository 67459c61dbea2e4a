#pragma once
// Enumeration names and values, standing in for reflection of enumerations.
//
// After the enumeration, at namespace scope (its own namespace or global), list its members:
//
//   enum class LevelType { None = 0, Common = 1, Campaign = 5 };
//   QM_ENUM_NAMES(LevelType, None, Common, Campaign);
//
// An enumeration nested in a class is written with its class: QM_ENUM_NAMES(Tank::Kind, ...),
// at namespace scope after the class. The enumeration's TypeId, if wanted, is registered
// separately with QM_REGISTER_TYPE.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/type_id.h"
#include "engine/core/type_preprocessor.h"

namespace quillmoor::engine {

template <class E>
struct EnumEntry {
  E value;
  std::string_view name;
};

namespace detail {

template <class E, class Anchor = ::QmTypeAnchor>
struct EnumTag {};
void QmEnumEntries(NoRegistration) = delete;

template <class E>
concept HasEnumEntries = std::is_enum_v<E> && requires {
  QmEnumEntries(EnumTag<E>{});
};

inline bool EnumNameEquals(std::string_view a, std::string_view b, bool ignoreCase) {
  if (a.size() != b.size()) return false;
  if (!ignoreCase) return a == b;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

inline std::string_view TrimEnumText(std::string_view text) {
  auto is_space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace detail

// The members in declaration order.
template <class E>
std::span<const EnumEntry<E>> EnumEntries() {
  static_assert(detail::HasEnumEntries<E>, "declare the enumeration's members with QM_ENUM_NAMES");
  return QmEnumEntries(detail::EnumTag<E>{});
}

template <class E>
auto EnumUnderlying(E value) {
  return static_cast<std::underlying_type_t<E>>(value);
}

// Every member's value, ascending by the value's unsigned binary magnitude (so negative
// values come last), aliases included.
template <class E>
std::vector<E> EnumValues() {
  std::vector<E> values;
  for (const auto& entry : EnumEntries<E>()) values.push_back(entry.value);
  using Unsigned = std::make_unsigned_t<std::underlying_type_t<E>>;
  std::stable_sort(values.begin(), values.end(), [](E a, E b) {
    return static_cast<Unsigned>(EnumUnderlying(a)) < static_cast<Unsigned>(EnumUnderlying(b));
  });
  return values;
}

template <class E>
bool EnumIsDefined(E value) {
  for (const auto& entry : EnumEntries<E>()) {
    if (entry.value == value) return true;
  }
  return false;
}

// The name of a member (the first declared one for an alias), or nothing.
template <class E>
std::optional<std::string_view> EnumName(E value) {
  for (const auto& entry : EnumEntries<E>()) {
    if (entry.value == value) return entry.name;
  }
  return std::nullopt;
}

// The member's name, or the value in decimal when no member has it.
template <class E>
std::string EnumToString(E value) {
  if (auto name = EnumName(value)) return std::string(*name);
  return std::to_string(static_cast<std::int64_t>(EnumUnderlying(value)));
}

// Reads a member name (exact, or in any letter case with ignoreCase), a comma-separated
// list of names (their values or-ed together) or a decimal number with an optional sign
// (any value in range, named or not). White space around the text and the names is ignored.
template <class E>
std::optional<E> EnumTryParse(std::string_view text, bool ignoreCase = false) {
  using Underlying = std::underlying_type_t<E>;
  text = detail::TrimEnumText(text);
  if (text.empty()) return std::nullopt;
  const char first = text.front();
  if (std::isdigit(static_cast<unsigned char>(first)) || first == '-' || first == '+') {
    std::string_view digits = text;
    if (first == '+') digits.remove_prefix(1);
    Underlying number{};
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return static_cast<E>(number);
  }
  Underlying combined{};
  while (true) {
    const auto comma = text.find(',');
    const auto name = detail::TrimEnumText(text.substr(0, comma));
    bool found = false;
    for (const auto& entry : EnumEntries<E>()) {
      if (detail::EnumNameEquals(entry.name, name, false)) {
        combined = static_cast<Underlying>(combined | EnumUnderlying(entry.value));
        found = true;
        break;
      }
    }
    if (!found && ignoreCase) {
      for (const auto& entry : EnumEntries<E>()) {
        if (detail::EnumNameEquals(entry.name, name, true)) {
          combined = static_cast<Underlying>(combined | EnumUnderlying(entry.value));
          found = true;
          break;
        }
      }
    }
    if (!found) return std::nullopt;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return static_cast<E>(combined);
}

}  // namespace quillmoor::engine

#define QM_DETAIL_ENUM_ENTRY(EnumType, Member) ::quillmoor::engine::EnumEntry<EnumType>{EnumType::Member, #Member},

// Declares the members of an enumeration, in declaration order.
#define QM_ENUM_NAMES(EnumType, ...)                                                               \
  [[maybe_unused]] inline std::span<const ::quillmoor::engine::EnumEntry<EnumType>> QmEnumEntries( \
      ::quillmoor::engine::detail::EnumTag<EnumType>) {                                            \
    static const ::quillmoor::engine::EnumEntry<EnumType> entries[] = {                            \
        QM_PP_FOR_EACH(QM_DETAIL_ENUM_ENTRY, EnumType, __VA_ARGS__)};                              \
    return entries;                                                                                \
  }                                                                                                \
  static_assert(true)
