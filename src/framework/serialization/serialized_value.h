#pragma once
// Values kept in forms a file can store: SerializedValue (one tagged value with a slot per
// supported kind) and JSONSerializedValue<T> (a value kept as JSON text, refreshed before
// saving and read back after loading). Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace quillmoor::framework {

enum class SerializedType {
  None = 0,
  Boolean = 1,
  Integer = 2,
  Float = 3,
  String = 4,
  ObjectReference = 5,
  Vector2 = 6,
  Vector3 = 7,
  Vector4 = 8,
  Rect = 9,
  AnimationCurve = 10,
  Bounds = 11,
  Gradient = 12,
  Quaternion = 13,
  Generic = 14,
};

// The kind of a value type, matched on the exact type (an enumeration is an Integer); None for
// types without a slot.
template <class T>
constexpr SerializedType SerializedTypeOf() {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, bool>) return SerializedType::Boolean;
  else if constexpr (std::is_same_v<U, std::int32_t> || std::is_enum_v<U>) return SerializedType::Integer;
  else if constexpr (std::is_same_v<U, float>) return SerializedType::Float;
  else if constexpr (std::is_same_v<U, std::string>) return SerializedType::String;
  else if constexpr (std::is_same_v<U, std::shared_ptr<engine::Object>>) return SerializedType::ObjectReference;
  else if constexpr (std::is_same_v<U, engine::Vector2>) return SerializedType::Vector2;
  else if constexpr (std::is_same_v<U, engine::Vector3>) return SerializedType::Vector3;
  else return SerializedType::None;
}

class SerializedValue {
 public:
  using Value = std::variant<std::monostate, bool, std::int32_t, float, std::string, std::shared_ptr<engine::Object>,
                             engine::Vector2, engine::Vector3>;

  SerializedValue() = default;
  template <class T>
  SerializedValue(T value, std::string name) : parameterName(std::move(name)) {
    SetParameterType<T>();
    SetValue(std::move(value));
  }
  SerializedValue(SerializedType type, std::string name) : parameterType(type), parameterName(std::move(name)) {}

  template <class T>
  void SetParameterType() {
    parameterType = SerializedTypeOf<T>();
  }

  // The slot of the current kind; empty for kinds without a slot.
  Value GetValue() const;
  // Stores into the slot of the current kind (an enumeration as its number); ignored for kinds
  // without a slot or a value of another kind.
  template <class T>
  void SetValue(T value) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_enum_v<U>) {
      if (parameterType == SerializedType::Integer) intValue = static_cast<std::int32_t>(value);
    } else if constexpr (std::is_same_v<U, bool>) {
      if (parameterType == SerializedType::Boolean) boolValue = value;
    } else if constexpr (std::is_same_v<U, std::int32_t>) {
      if (parameterType == SerializedType::Integer) intValue = value;
    } else if constexpr (std::is_same_v<U, float>) {
      if (parameterType == SerializedType::Float) floatValue = value;
    } else if constexpr (std::is_same_v<U, std::string>) {
      if (parameterType == SerializedType::String) stringValue = std::move(value);
    } else if constexpr (std::is_same_v<U, std::shared_ptr<engine::Object>>) {
      if (parameterType == SerializedType::ObjectReference) objectValue = std::move(value);
    } else if constexpr (std::is_same_v<U, engine::Vector2>) {
      if (parameterType == SerializedType::Vector2) vector2Value = value;
    } else if constexpr (std::is_same_v<U, engine::Vector3>) {
      if (parameterType == SerializedType::Vector3) vector3Value = value;
    }
  }

  bool boolValue = false;
  std::int32_t intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
  std::shared_ptr<engine::Object> objectValue;
  engine::Vector2 vector2Value;
  engine::Vector3 vector3Value;
  SerializedType parameterType = SerializedType::None;
  std::string parameterName;
};

template <class T>
class JSONSerializedValue {
 public:
  JSONSerializedValue() = default;
  explicit JSONSerializedValue(T value) { SetValue(std::move(value)); }

  const std::optional<T>& GetValue() const noexcept { return _value; }
  void SetValue(T value) {
    json = nlohmann::json(value).dump();
    type = typeid(T).name();
    _value = std::move(value);
  }

  void OnBeforeSerialize() {
    if (_value) json = nlohmann::json(*_value).dump();
  }
  // An empty text keeps the value empty; text that is not a T leaves it empty too.
  void OnAfterDeserialize() {
    if (json.empty()) return;
    auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded()) return;
    try {
      SetValue(parsed.template get<T>());
    } catch (const nlohmann::json::exception&) {
    }
  }

  std::string json;
  std::string type;

 private:
  std::optional<T> _value;
};

}  // namespace quillmoor::framework
