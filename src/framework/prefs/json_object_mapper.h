#pragma once
// The JSON object mapper of saved records (preferences and the data-state tree).
//
// Writing: no whitespace; a record is an object of its fields in declaration order; empty
// optionals and pointers are null; enumerations are numbers; maps are objects keyed by the keys'
// texts; floats and doubles always carry a fraction ("1.0"); dates use the JSON date form.
// Reading: members matched by exact name, then in any letter case; unknown members ignored;
// missing members keep the record's initial value; integers must be integral and in range;
// enumerations are read from numbers or names.
//
// A record declares its fields once, in its own namespace:
//   struct Reward { int id = 0; std::string name; };
//   QM_JSON_OBJECT(Reward, id, name)
// or, with other JSON names:
//   inline auto QmJsonFields(const Reward*) {
//     return std::make_tuple(framework::JsonField("Id", &Reward::id), framework::JsonField("Name", &Reward::name));
//   }

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/type_preprocessor.h"
#include "framework/prefs/enum_names.h"

namespace quillmoor::framework {

// A member that the mapper cannot read (wrong JSON kind, out-of-range integer, bad date).
class JsonMapperError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class T, class M>
struct JsonFieldRef {
  const char* name;
  M T::*member;
};

template <class T, class M>
constexpr JsonFieldRef<T, M> JsonField(const char* name, M T::*member) {
  return {name, member};
}

// Ends the field list that QM_JSON_OBJECT builds.
struct JsonFieldsEnd {};

template <class T>
concept JsonRecord = requires(const T* record) {
  QmJsonFields(record);
};

namespace json_detail {

// The underlying type of an enumeration, the type itself otherwise.
template <class T, bool = std::is_enum_v<T>>
struct NumberOf {
  using type = T;
};
template <class T>
struct NumberOf<T, true> {
  using type = std::underlying_type_t<T>;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsPointer : std::false_type {};
template <class T>
struct IsPointer<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsPointer<std::unique_ptr<T>> : std::true_type {};

template <class T>
struct IsSequence : std::false_type {};
template <class T, class A>
struct IsSequence<std::vector<T, A>> : std::true_type {};
template <class T, class A>
struct IsSequence<std::list<T, A>> : std::true_type {};
template <class T, class A>
struct IsSequence<std::deque<T, A>> : std::true_type {};

template <class T>
struct IsSet : std::false_type {};
template <class T, class C, class A>
struct IsSet<std::set<T, C, A>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};

// The shortest text that reads back as the same float, as a double (so 0.1f is written 0.1).
inline double FloatAsDouble(float value) {
  if (!std::isfinite(value)) return value;
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  double widened = value;
  std::from_chars(buffer, result.ptr, widened);
  return widened;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::string Describe(const char* expected, std::string_view name);

template <class J, class V>
J ToJsonValue(const V& value);
template <class J, class V>
void FromJsonValue(const J& json, V& value, bool strict, std::string_view name);

template <class K>
std::string KeyText(const K& key) {
  if constexpr (std::is_convertible_v<const K&, std::string_view>) {
    return std::string(std::string_view(key));
  } else if constexpr (std::is_enum_v<K>) {
    return std::to_string(static_cast<std::underlying_type_t<K>>(key));
  } else {
    static_assert(std::is_integral_v<K>, "map keys must be texts, integers or enumerations");
    return std::to_string(key);
  }
}

template <class K>
K KeyFromText(const std::string& text, std::string_view name) {
  if constexpr (std::is_constructible_v<K, const std::string&>) {
    return K(text);
  } else {
    using Number = typename NumberOf<K>::type;
    std::conditional_t<std::is_same_v<Number, bool>, int, Number> number{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
      throw JsonMapperError(Describe("a number key", name) + ", got '" + text + "'");
    }
    return static_cast<K>(number);
  }
}

template <class J, class T>
J RecordToJson(const T& record) {
  J json = J::object();
  std::apply(
      [&](const auto&... fields) {
        (
            [&](const auto& field) {
              if constexpr (!std::is_same_v<std::decay_t<decltype(field)>, JsonFieldsEnd>) {
                json[field.name] = ToJsonValue<J>(record.*(field.member));
              }
            }(fields),
            ...);
      },
      QmJsonFields(static_cast<const T*>(nullptr)));
  return json;
}

template <class J>
const J* FindMember(const J& object, const char* name) {
  const auto exact = object.find(name);
  if (exact != object.end()) return &*exact;
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (EqualsIgnoreCase(it.key(), name)) return &*it;
  }
  return nullptr;
}

template <class J, class T>
void RecordFromJson(const J& json, T& record, bool strict, std::string_view name) {
  if (!json.is_object()) throw JsonMapperError(Describe("an object", name));
  std::apply(
      [&](const auto&... fields) {
        (
            [&](const auto& field) {
              if constexpr (!std::is_same_v<std::decay_t<decltype(field)>, JsonFieldsEnd>) {
                const J* member = FindMember(json, field.name);
                if (member == nullptr) return;
                if (strict) {
                  FromJsonValue(*member, record.*(field.member), true, field.name);
                } else {
                  // The lenient reader fills what it can and keeps the rest.
                  try {
                    FromJsonValue(*member, record.*(field.member), false, field.name);
                  } catch (const std::exception&) {
                  }
                }
              }
            }(fields),
            ...);
      },
      QmJsonFields(static_cast<const T*>(nullptr)));
}

template <class J, class V>
J ToJsonValue(const V& value) {
  if constexpr (std::is_same_v<V, engine::DateTime>) {
    return J(value.ToJsonText());
  } else if constexpr (std::is_same_v<V, float>) {
    return J(FloatAsDouble(value));
  } else if constexpr (IsOptional<V>::value || IsPointer<V>::value) {
    return value ? ToJsonValue<J>(*value) : J(nullptr);
  } else if constexpr (JsonRecord<V>) {
    return RecordToJson<J>(value);
  } else if constexpr (IsSequence<V>::value || IsSet<V>::value) {
    J array = J::array();
    for (const auto& item : value) array.push_back(ToJsonValue<J>(item));
    return array;
  } else if constexpr (IsMap<V>::value) {
    J object = J::object();
    for (const auto& [key, item] : value) object[KeyText(key)] = ToJsonValue<J>(item);
    return object;
  } else if constexpr (std::is_enum_v<V>) {
    return J(static_cast<std::underlying_type_t<V>>(value));
  } else {
    return J(value);
  }
}

template <class J, class V>
void FromJsonValue(const J& json, V& value, bool strict, std::string_view name) {
  if constexpr (IsOptional<V>::value) {
    if (json.is_null()) {
      value.reset();
    } else {
      typename V::value_type inner{};
      FromJsonValue(json, inner, strict, name);
      value = std::move(inner);
    }
  } else if constexpr (IsPointer<V>::value) {
    if (json.is_null()) {
      value.reset();
    } else {
      using Inner = typename V::element_type;
      auto inner = std::make_unique<Inner>();
      FromJsonValue(json, *inner, strict, name);
      value = std::move(inner);
    }
  } else if constexpr (std::is_same_v<V, engine::DateTime>) {
    if (!json.is_string()) throw JsonMapperError(Describe("a date text", name));
    const auto date = engine::DateTime::TryParseJsonText(json.template get_ref<const std::string&>());
    if (!date) throw JsonMapperError(Describe("a date text", name));
    value = *date;
  } else if constexpr (std::is_same_v<V, bool>) {
    if (!json.is_boolean()) throw JsonMapperError(Describe("a boolean", name));
    value = json.template get<bool>();
  } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
    if constexpr (std::is_enum_v<V>) {
      // Enumerations are written as numbers but also read by name.
      if (json.is_string()) {
        try {
          value = EnumFromText<V>(json.template get_ref<const std::string&>());
        } catch (const std::exception& error) {
          throw JsonMapperError(Describe("an enumeration name", name) + ": " + error.what());
        }
        return;
      }
    }
    using Number = typename NumberOf<V>::type;
    if (json.is_number_unsigned()) {
      const auto number = json.template get<std::uint64_t>();
      if (number > static_cast<std::uint64_t>(std::numeric_limits<Number>::max())) {
        throw JsonMapperError(Describe("an integer in range", name));
      }
      value = static_cast<V>(number);
    } else if (json.is_number_integer()) {
      const auto number = json.template get<std::int64_t>();
      if constexpr (std::is_signed_v<Number>) {
        if (number < std::numeric_limits<Number>::min() || number > std::numeric_limits<Number>::max()) {
          throw JsonMapperError(Describe("an integer in range", name));
        }
      } else {
        if (number < 0 || static_cast<std::uint64_t>(number) > std::numeric_limits<Number>::max()) {
          throw JsonMapperError(Describe("an integer in range", name));
        }
      }
      value = static_cast<V>(number);
    } else {
      throw JsonMapperError(Describe("an integer", name));
    }
  } else if constexpr (std::is_floating_point_v<V>) {
    if (!json.is_number()) throw JsonMapperError(Describe("a number", name));
    value = static_cast<V>(json.template get<double>());
  } else if constexpr (std::is_same_v<V, std::string>) {
    if (json.is_null()) {
      value.clear();
    } else {
      if (!json.is_string()) throw JsonMapperError(Describe("a text", name));
      value = json.template get<std::string>();
    }
  } else if constexpr (JsonRecord<V>) {
    RecordFromJson(json, value, strict, name);
  } else if constexpr (IsSequence<V>::value || IsSet<V>::value) {
    if (!json.is_array()) throw JsonMapperError(Describe("an array", name));
    V result;
    for (const auto& item : json) {
      typename V::value_type element{};
      FromJsonValue(item, element, strict, name);
      if constexpr (IsSet<V>::value) {
        result.insert(std::move(element));
      } else {
        result.push_back(std::move(element));
      }
    }
    value = std::move(result);
  } else if constexpr (IsMap<V>::value) {
    if (!json.is_object()) throw JsonMapperError(Describe("an object", name));
    V result;
    for (auto it = json.begin(); it != json.end(); ++it) {
      typename V::mapped_type item{};
      FromJsonValue(*it, item, strict, name);
      // The last of duplicate keys wins.
      result.insert_or_assign(KeyFromText<typename V::key_type>(it.key(), name), std::move(item));
    }
    value = std::move(result);
  } else {
    try {
      value = json.template get<V>();
    } catch (const nlohmann::json::exception& error) {
      throw JsonMapperError(Describe("a readable value", name) + ": " + error.what());
    }
  }
}

}  // namespace json_detail

// Text of `value` in the JSON object form.
template <class T>
std::string ToJsonText(const T& value) {
  return json_detail::ToJsonValue<nlohmann::ordered_json>(value).dump();
}

// Reads `text` into a T. Invalid JSON throws nlohmann::json::parse_error; a member that cannot be
// read throws JsonMapperError; a JSON null gives the empty value of T.
template <class T>
T FromJsonText(std::string_view text) {
  const auto json = nlohmann::ordered_json::parse(text);
  T value{};
  if (json.is_null() && !json_detail::IsOptional<T>::value && !json_detail::IsPointer<T>::value) return value;
  json_detail::FromJsonValue(json, value, true, "");
  return value;
}

// The small reader: a JSON object read by member names, each member that cannot be read keeping
// its initial value. Invalid JSON, or a text that is not an object, throws.
template <class T>
T FromJsonTextLenient(std::string_view text) {
  const auto json = nlohmann::ordered_json::parse(text);
  if (!json.is_object()) throw JsonMapperError("JSON must represent an object type.");
  T value{};
  if constexpr (JsonRecord<T>) {
    json_detail::RecordFromJson(json, value, false, "");
  } else if constexpr (json_detail::IsPointer<T>::value || json_detail::IsOptional<T>::value) {
    json_detail::FromJsonValue(json, value, false, "");
  } else {
    json_detail::FromJsonValue(json, value, true, "");
  }
  return value;
}

}  // namespace quillmoor::framework

// Every record with a field list is a JSON value for nlohmann too (for records nested in
// other types that use nlohmann directly).
namespace nlohmann {
template <class T>
struct adl_serializer<T, std::enable_if_t<quillmoor::framework::JsonRecord<T>>> {
  template <class J>
  static void to_json(J& json, const T& value) {
    json = quillmoor::framework::json_detail::RecordToJson<J>(value);
  }
  template <class J>
  static void from_json(const J& json, T& value) {
    quillmoor::framework::json_detail::RecordFromJson(json, value, true, "");
  }
};
}  // namespace nlohmann

#define QM_JSON_OBJECT_FIELD(Type, member) ::quillmoor::framework::JsonField(#member, &Type::member),
// Declares the JSON fields of `Type` (in its namespace) under their C++ names, in the order given.
#define QM_JSON_OBJECT(Type, ...)                                                                        \
  [[maybe_unused]] inline auto QmJsonFields(const Type*) {                                               \
    return std::make_tuple(                                                                              \
        QM_PP_FOR_EACH(QM_JSON_OBJECT_FIELD, Type, __VA_ARGS__)::quillmoor::framework::JsonFieldsEnd{}); \
  }
