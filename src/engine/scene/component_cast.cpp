/*
 * Numbers concrete component types and stores cast answers under those numbers. Numbering takes a
 * mutex, while the tables allocate chunks on demand and publish them through atomics.
 */
#include "engine/scene/component_cast.h"

#include <mutex>
#include <new>
#include <typeindex>
#include <unordered_map>

namespace quillmoor::engine::component_cast {

std::uint32_t KindOf(const std::type_info& type) {
  static std::mutex mutex;
  static auto* kinds = new std::unordered_map<std::type_index, std::uint32_t>();  // outlives exit-time lookups
  const std::lock_guard lock(mutex);
  // The size is read before the insert, so the first type gets 1 and 0 stays free to mean "not
  // looked up yet" in a component.
  auto [entry, added] = kinds->try_emplace(type, static_cast<std::uint32_t>(kinds->size() + 1));
  return entry->second;
}

void CastTable::Set(std::uint32_t kind, std::int32_t value) noexcept {
  const std::uint32_t chunk = kind / kChunkSize;
  if (chunk >= kChunks) return;
  std::atomic<std::int32_t>* entries = chunks_[chunk].load(std::memory_order_acquire);
  if (entries == nullptr) {
    auto* fresh = new (std::nothrow) std::atomic<std::int32_t>[kChunkSize];
    if (fresh == nullptr) return;  // stays unknown: the lookup keeps casting
    for (std::uint32_t i = 0; i < kChunkSize; ++i) fresh[i].store(kUnknown, std::memory_order_relaxed);
    // Entries must already read unknown when this exchange makes the chunk visible to other
    // threads.
    if (chunks_[chunk].compare_exchange_strong(entries, fresh, std::memory_order_acq_rel))
      entries = fresh;
    else
      delete[] fresh;  // another thread's chunk won; `entries` holds it
  }
  entries[kind % kChunkSize].store(value, std::memory_order_relaxed);
}

}  // namespace quillmoor::engine::component_cast
