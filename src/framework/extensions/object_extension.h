#pragma once
// The engine null test for any pointer: engine objects that were destroyed count as null.

#include <memory>
#include <type_traits>

#include "engine/core/object.h"

namespace quillmoor::framework {

class ObjectExtension {
 public:
  template <class T>
  static bool IsNull(const T* object) noexcept {
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      return !engine::IsAlive(static_cast<const engine::Object*>(object));
    } else if constexpr (std::is_polymorphic_v<T>) {
      // An interface pointer may still point at an engine object.
      if (object == nullptr) return true;
      const auto* engineObject = dynamic_cast<const engine::Object*>(object);
      return engineObject != nullptr && engineObject->IsDestroyed();
    } else {
      return object == nullptr;
    }
  }
  template <class T>
  static bool IsNull(const std::shared_ptr<T>& object) noexcept {
    return IsNull(object.get());
  }
  template <class T>
  static bool IsNull(const engine::Handle<T>& handle) {
    return !handle;
  }
  static bool IsNull(std::nullptr_t) noexcept { return true; }
};

}  // namespace quillmoor::framework
