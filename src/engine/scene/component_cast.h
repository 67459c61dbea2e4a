#pragma once
// Component lookups without a dynamic_cast per component and per call.
//
// Each component's concrete type gets a small number (its kind) the first time it is looked at.
// Per lookup type T a table remembers, by kind, what dynamic_cast<T*> answered the first time:
// no match, or where the T sits inside the object. A complete object's layout is fixed by its
// concrete type, so the remembered answer is the cast's answer for every object of that kind.
// The tables are safe to read and fill from several threads.

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace quillmoor::engine {

class Component;

namespace component_cast {

// The kind of a concrete type: 1, 2, ... in order of first use; never 0.
std::uint32_t KindOf(const std::type_info& type);

// By kind: unknown, no match, or the byte offset from the Component to the T.
class CastTable {
 public:
  static constexpr std::int32_t kUnknown = INT32_MIN;
  static constexpr std::int32_t kNoMatch = INT32_MIN + 1;

  constexpr CastTable() = default;

  std::int32_t Get(std::uint32_t kind) const noexcept {
    const std::uint32_t chunk = kind / kChunkSize;
    if (chunk >= kChunks) return kUnknown;
    const std::atomic<std::int32_t>* entries = chunks_[chunk].load(std::memory_order_acquire);
    return entries != nullptr ? entries[kind % kChunkSize].load(std::memory_order_relaxed) : kUnknown;
  }
  // Kinds past the table's reach stay unknown: their lookups keep casting.
  void Set(std::uint32_t kind, std::int32_t value) noexcept;

 private:
  static constexpr std::uint32_t kChunkSize = 64;
  static constexpr std::uint32_t kChunks = 256;
  // Never freed: lookups may still run while statics are torn down at exit.
  std::atomic<std::atomic<std::int32_t>*> chunks_[kChunks]{};
};

std::uint32_t KindOf(const Component& component);

template <class T>
T* Cast(Component* component) {
  // One table per T for the whole program (static libraries linked into one binary).
  static constinit CastTable table;
  const std::uint32_t kind = KindOf(*component);
  const std::int32_t answer = table.Get(kind);
  if (answer == CastTable::kUnknown) {
    T* match = dynamic_cast<T*>(component);
    const auto offset = match == nullptr ? 0
                                         : reinterpret_cast<const volatile char*>(match) -
                                               reinterpret_cast<const volatile char*>(component);
    if (match == nullptr)
      table.Set(kind, CastTable::kNoMatch);
    else if (offset > INT32_MIN + 1 && offset <= INT32_MAX)
      table.Set(kind, static_cast<std::int32_t>(offset));
    return match;
  }
  if (answer == CastTable::kNoMatch) return nullptr;
  if constexpr (requires(Component* from) { static_cast<T*>(from); }) {
    return static_cast<T*>(component);
  } else {
    // An interface beside Component, or a virtual base: the remembered offset.
    using Byte = std::conditional_t<std::is_const_v<T>, const char, char>;
    return reinterpret_cast<T*>(reinterpret_cast<Byte*>(component) + answer);
  }
}

// Cast for a component that may be missing (an empty handle's Get): null for null.
template <class T>
T* TryCast(Component* component) {
  return component != nullptr ? Cast<T>(component) : nullptr;
}

}  // namespace component_cast
}  // namespace quillmoor::engine
