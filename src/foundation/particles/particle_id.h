#pragma once
// The tag by which effects are killed together: any value (compared with its own ==, and
// never equal to a value of another type) or an object (compared by identity). Default
// constructed, or made from a null pointer, it is null.

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

namespace quillmoor::foundation {

class ParticleId {
 public:
  ParticleId() = default;
  ParticleId(std::nullptr_t) {}  // NOLINT: implicit, so null can be passed as an id
  template <class T>
  ParticleId(const std::shared_ptr<T>& object)  // NOLINT: implicit, like the object itself
      : value_(object ? std::shared_ptr<const void>(object, object.get()) : nullptr),
        type_(typeid(void*)),
        equals_(&SameObject) {}
  ParticleId(const char* text) : ParticleId(std::string(text)) {}  // NOLINT
  template <class T>
  requires(std::equality_comparable<T> && !std::is_pointer_v<T>) ParticleId(T value)  // NOLINT
      : value_(std::make_shared<const T>(std::move(value))), type_(typeid(T)), equals_(&SameValue<T>) {}

  bool IsNull() const noexcept { return value_ == nullptr; }
  explicit operator bool() const noexcept { return !IsNull(); }

  // Null ids are equal to nothing, not even to each other.
  bool operator==(const ParticleId& other) const {
    return value_ && other.value_ && type_ == other.type_ && equals_(value_.get(), other.value_.get());
  }

 private:
  static bool SameObject(const void* a, const void* b) { return a == b; }
  template <class T>
  static bool SameValue(const void* a, const void* b) {
    return *static_cast<const T*>(a) == *static_cast<const T*>(b);
  }

  std::shared_ptr<const void> value_;
  std::type_index type_ = typeid(void);
  bool (*equals_)(const void*, const void*) = nullptr;
};

}  // namespace quillmoor::foundation
