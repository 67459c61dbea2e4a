#pragma once
// The reader of JSON settings texts into settings records.
//
// A record (or container) has a member function `void ReadJson(const SettingsReader& reader)` that
// hands each of its optional fields to `reader.Member("JsonProperty", field)`; a derived record
// calls its base's ReadJson first. Reading rules:
// - a property matches its member by exact name first, then in any letter case; properties that
//   match no member are ignored; a missing property or a JSON null leaves the field unset;
// - integral members need JSON integers that fit; float members take any JSON number; bool
//   members need true or false; text members take strings (numbers and booleans as their text);
// - enumerations take a member name (exact, then in any letter case) or an integer;
// - std::vector is a JSON array in order; std::map with integral keys is an object whose property
//   names are decimal integers, with text keys an object keyed by those texts;
// - a value that does not fit its type (or a number that is not finite) fails the whole text with
//   SettingsJsonException naming the value's path (as does invalid JSON, or JSON nested deeper than
//   engine::kMaxJsonDepth); a missing one fails only when its getter reads it;
// - a number member read with a range (`reader.Member("BaseHP", field, engine::AtLeast(1))`,
//   written next to the field in the record's ReadJson) fails the text when it lies outside it,
//   naming the path and the allowed range;
// - a map keyed by integers (levels, stages) read with a key range (`reader.Member("Configs", field,
//   KeysIn{engine::AtLeast(1)})`) fails the text on a key outside it, naming the key;
// - paired bounds (`reader.Ordered("MinPoints", MinPointsJson, "MaxPoints", MaxPointsJson)`, written
//   after both members) fail the text when both are set and the lower one is greater, naming both.

#include <cctype>
#include <cmath>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <map>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/content.h"
#include "engine/core/type_enum.h"
#include "settings/conventions/settings_exception.h"

namespace quillmoor::settings {

class SettingsReader;

// The range the integer keys of a map member must lie in (levels, stages).
struct KeysIn {
  engine::ValueRange range;
};

namespace detail {
// Throws SettingsJsonException "Settings value at '<path>' is <value>, allowed <range>."
void CheckRange(double value, const engine::ValueRange& range, const std::string& path);
// Throws SettingsJsonException "Settings key at '<path>' is <key>, allowed <range>."
void CheckKeyRange(double key, const engine::ValueRange& range, const std::string& path);
// Throws SettingsJsonException "Settings value at '<lowPath>' is <low>, allowed <high> or less (the
// value at '<highPath>')." when low > high.
void CheckOrder(double low, const std::string& lowPath, double high, const std::string& highPath);

template <class Map>
void CheckKeys(const Map& map, const engine::ValueRange& range, const std::string& path) {
  static_assert(std::is_arithmetic_v<typename Map::key_type>, "key ranges are for maps keyed by numbers");
  for (const auto& entry : map) {
    CheckKeyRange(static_cast<double>(entry.first), range, path + "." + std::to_string(entry.first));
  }
}

template <class T>
void CheckRanges(const T& value, const engine::ValueRange& range, const std::string& path) {
  if constexpr (std::is_arithmetic_v<T>) {
    CheckRange(static_cast<double>(value), range, path);
  } else if constexpr (requires { typename T::mapped_type; }) {
    for (const auto& [key, element] : value) {
      using Key = std::remove_cvref_t<decltype(key)>;
      if constexpr (std::is_arithmetic_v<Key>)
        CheckRanges(element, range, path + "." + std::to_string(key));
      else if constexpr (std::is_enum_v<Key>)
        CheckRanges(element, range, path + "." + engine::EnumToString(key));
      else
        CheckRanges(element, range, path + "." + std::string(key));
    }
  } else {
    std::size_t index = 0;
    for (const auto& element : value) CheckRanges(element, range, path + "[" + std::to_string(index++) + "]");
  }
}
}  // namespace detail

template <class T>
concept SettingsRecord = requires(T& record, const SettingsReader& reader) {
  record.ReadJson(reader);
};

// Reads one JSON value into `out`; `path` names the value in error messages ("Configs.tank_1.BaseHP").
template <class T>
void ReadSettingsValue(const nlohmann::json& value, T& out, const std::string& path);

// A view of one JSON object while a record reads its members from it.
class SettingsReader {
 public:
  // Throws SettingsJsonException when `object` is not a JSON object.
  SettingsReader(const nlohmann::json& object, std::string path);

  // The property matched to `property`: exact name first, then any letter case; nullptr if none.
  const nlohmann::json* Find(std::string_view property) const;

  // Fills `field` from the matched property; absent or JSON null leaves it unset.
  template <class T>
  void Member(std::string_view property, std::optional<T>& field) const {
    field.reset();
    const nlohmann::json* value = Find(property);
    if (value == nullptr || value->is_null()) return;
    T read{};
    ReadSettingsValue(*value, read, ChildPath(property));
    field = std::move(read);
  }

  // The same for a number member (or a list or map of numbers) whose numbers must lie in `range`.
  template <class T>
  void Member(std::string_view property, std::optional<T>& field, const engine::ValueRange& range) const {
    Member(property, field);
    if (field) detail::CheckRanges(*field, range, ChildPath(property));
  }

  // A map member keyed by integers whose keys must lie in `keys`.
  template <class T>
  void Member(std::string_view property, std::optional<T>& field, const KeysIn& keys) const {
    Member(property, field);
    if (field) detail::CheckKeys(*field, keys.range, ChildPath(property));
  }

  // The same with a range for the map's numbers as well.
  template <class T>
  void Member(std::string_view property, std::optional<T>& field, const engine::ValueRange& range,
              const KeysIn& keys) const {
    Member(property, field, keys);
    if (field) detail::CheckRanges(*field, range, ChildPath(property));
  }

  // Fails the text when both bounds are set and `low` is greater than `high`; the two members
  // are read before.
  template <class T>
  void Ordered(std::string_view lowProperty, const std::optional<T>& low, std::string_view highProperty,
               const std::optional<T>& high) const {
    if (low && high && *high < *low) {
      detail::CheckOrder(static_cast<double>(*low), ChildPath(lowProperty), static_cast<double>(*high),
                         ChildPath(highProperty));
    }
  }

  const nlohmann::json& Json() const { return object_; }
  const std::string& Path() const { return path_; }
  std::string ChildPath(std::string_view property) const;

 private:
  const nlohmann::json& object_;
  std::string path_;
};

// "Cannot read settings value at '<path>': expected <expected>, found <JSON type>."
[[noreturn]] void ThrowSettingsValueMismatch(const std::string& path, std::string_view expected,
                                             const nlohmann::json& value);

// Parses a settings text; an empty or white-space text reads as JSON null. Invalid JSON throws
// SettingsJsonException.
nlohmann::json ParseSettingsText(std::string_view text);

namespace detail {

template <class T>
struct SettingsValue;

template <class T>
concept SettingsInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>;

inline std::string ElementPath(const std::string& path, std::size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

template <class T>
void ReadElement(const nlohmann::json& value, T& out, const std::string& path) {
  // A null element of a record list or map is an empty record (every member unset); any other
  // type cannot hold null.
  if constexpr (SettingsRecord<T>) {
    if (value.is_null()) {
      out = T{};
      return;
    }
  }
  ReadSettingsValue(value, out, path);
}

template <SettingsInteger T>
struct SettingsValue<T> {
  static void Read(const nlohmann::json& value, T& out, const std::string& path) {
    if (value.is_number_unsigned()) {
      const auto number = value.get<std::uint64_t>();
      if (std::in_range<T>(number)) {
        out = static_cast<T>(number);
        return;
      }
    } else if (value.is_number_integer()) {
      const auto number = value.get<std::int64_t>();
      if (std::in_range<T>(number)) {
        out = static_cast<T>(number);
        return;
      }
    }
    ThrowSettingsValueMismatch(path, "an integer in range", value);
  }
};

template <std::floating_point T>
struct SettingsValue<T> {
  static void Read(const nlohmann::json& value, T& out, const std::string& path) {
    if (!value.is_number()) ThrowSettingsValueMismatch(path, "a number", value);
    const double number = value.get<double>();
    // Checked before the conversion: a double beyond the member's type does not convert.
    if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<T>::max())) {
      ThrowSettingsValueMismatch(path, "a finite number", value);
    }
    out = static_cast<T>(number);
  }
};

template <>
struct SettingsValue<bool> {
  static void Read(const nlohmann::json& value, bool& out, const std::string& path) {
    if (!value.is_boolean()) ThrowSettingsValueMismatch(path, "true or false", value);
    out = value.get<bool>();
  }
};

template <>
struct SettingsValue<std::string> {
  static void Read(const nlohmann::json& value, std::string& out, const std::string& path) {
    if (value.is_string()) {
      out = value.get<std::string>();
    } else if (value.is_number() || value.is_boolean()) {
      out = value.dump();
    } else {
      ThrowSettingsValueMismatch(path, "a text", value);
    }
  }
};

template <class E>
requires std::is_enum_v<E>
struct SettingsValue<E> {
  static void Read(const nlohmann::json& value, E& out, const std::string& path) {
    using Underlying = std::underlying_type_t<E>;
    if (value.is_string()) {
      if (auto parsed = engine::EnumTryParse<E>(value.get_ref<const std::string&>(), true)) {
        out = *parsed;
        return;
      }
      ThrowSettingsValueMismatch(path, "an enumeration member name or number", value);
    }
    Underlying number{};
    SettingsValue<Underlying>::Read(value, number, path);
    out = static_cast<E>(number);
  }
};

template <class T>
struct SettingsValue<std::vector<T>> {
  static void Read(const nlohmann::json& value, std::vector<T>& out, const std::string& path) {
    if (!value.is_array()) ThrowSettingsValueMismatch(path, "an array", value);
    out.clear();
    out.resize(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) ReadElement(value[i], out[i], ElementPath(path, i));
  }
};

template <class K>
K ReadMapKey(const std::string& key, const std::string& path) {
  if constexpr (std::same_as<K, std::string>) {
    return key;
  } else {
    static_assert(SettingsInteger<K>, "settings maps are keyed by texts or integers");
    std::string_view digits = key;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    K number{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
      throw SettingsJsonException("Cannot read settings value at '" + path + "': the key '" + key +
                                  "' is not a decimal integer.");
    }
    return number;
  }
}

template <class K, class V>
struct SettingsValue<std::map<K, V>> {
  static void Read(const nlohmann::json& value, std::map<K, V>& out, const std::string& path) {
    if (!value.is_object()) ThrowSettingsValueMismatch(path, "an object", value);
    out.clear();
    for (const auto& [key, element] : value.items()) {
      const std::string childPath = path.empty() ? key : path + "." + key;
      // A repeated key keeps the last value, as for properties.
      V read{};
      ReadElement(element, read, childPath);
      out.insert_or_assign(ReadMapKey<K>(key, childPath), std::move(read));
    }
  }
};

template <SettingsRecord T>
struct SettingsValue<T> {
  static void Read(const nlohmann::json& value, T& out, const std::string& path) {
    out.ReadJson(SettingsReader(value, path));
  }
};

}  // namespace detail

template <class T>
void ReadSettingsValue(const nlohmann::json& value, T& out, const std::string& path) {
  detail::SettingsValue<T>::Read(value, out, path);
}

// Reads a record from an already parsed JSON value.
template <SettingsRecord T>
T ReadSettingsRecord(const nlohmann::json& value) {
  T record{};
  ReadSettingsValue(value, record, std::string());
  return record;
}

// Reads a whole settings text into a new container or record; an empty text or JSON null reads to
// nothing (nullptr). Throws SettingsJsonException for invalid JSON or values that do not fit.
template <SettingsRecord T>
std::shared_ptr<T> DeserializeSettings(std::string_view text) {
  const nlohmann::json document = ParseSettingsText(text);
  if (document.is_null()) return nullptr;
  auto result = std::make_shared<T>();
  ReadSettingsValue(document, *result, std::string());
  return result;
}

}  // namespace quillmoor::settings
