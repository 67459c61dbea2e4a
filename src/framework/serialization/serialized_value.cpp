/*
 * Returns the slot chosen by the current kind; values left in other slots are ignored, and a kind
 * with no case here, such as Vector4 or Generic, gives monostate.
 */
#include "framework/serialization/serialized_value.h"

namespace quillmoor::framework {

SerializedValue::Value SerializedValue::GetValue() const {
  switch (parameterType) {
    case SerializedType::Boolean: return boolValue;
    case SerializedType::Integer: return intValue;
    case SerializedType::Float: return floatValue;
    case SerializedType::String: return stringValue;
    case SerializedType::ObjectReference: return objectValue;
    case SerializedType::Vector2: return vector2Value;
    case SerializedType::Vector3: return vector3Value;
    default: return std::monostate{};
  }
}

}  // namespace quillmoor::framework
