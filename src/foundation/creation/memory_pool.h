#pragma once
// A free list for plain objects that are made and dropped often. Items are shared handles;
// the most recently despawned item is spawned first. There is no size limit, and items need
// not have come from the pool, but an item already free is refused so it is never handed
// out twice. Not thread safe.

#include <functional>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace quillmoor::foundation {

namespace memory_pool_detail {

template <class T, class Spawn>
class MemoryPoolBase {
 public:
  using Item = std::shared_ptr<T>;
  using DespawnCallback = std::function<void(T&)>;

  // Calls onDespawn (when set) and frees the item; false (nothing done) for null or an item
  // that is already free.
  bool Despawn(const Item& item) {
    if (!item || free_set_.contains(item.get())) return false;
    if (on_despawn_) on_despawn_(*item);
    free_set_.insert(item.get());
    pool_.push_back(item);
    return true;
  }

  int GetFreeCount() const noexcept { return static_cast<int>(pool_.size()); }

 protected:
  MemoryPoolBase(Spawn onSpawn, DespawnCallback onDespawn)
      : on_spawn_(std::move(onSpawn)), on_despawn_(std::move(onDespawn)) {}

  Item Pop() {
    if (pool_.empty()) return std::make_shared<T>();
    Item item = std::move(pool_.back());
    pool_.pop_back();
    free_set_.erase(item.get());
    return item;
  }

  Spawn on_spawn_;

 private:
  DespawnCallback on_despawn_;
  std::vector<Item> pool_;
  std::unordered_set<const T*> free_set_;
};

}  // namespace memory_pool_detail

template <class T, class TParam = void>
class MemoryPool : public memory_pool_detail::MemoryPoolBase<T, std::function<void(T&, const TParam&)>> {
  using Base = memory_pool_detail::MemoryPoolBase<T, std::function<void(T&, const TParam&)>>;

 public:
  explicit MemoryPool(std::function<void(T&, const TParam&)> onSpawn = {},
                      typename Base::DespawnCallback onDespawn = {})
      : Base(std::move(onSpawn), std::move(onDespawn)) {}

  // A free item, or a new one; onSpawn(item, init) when set.
  typename Base::Item Spawn(const TParam& init) {
    auto item = this->Pop();
    if (this->on_spawn_) this->on_spawn_(*item, init);
    return item;
  }
};

template <class T>
class MemoryPool<T, void> : public memory_pool_detail::MemoryPoolBase<T, std::function<void(T&)>> {
  using Base = memory_pool_detail::MemoryPoolBase<T, std::function<void(T&)>>;

 public:
  explicit MemoryPool(std::function<void(T&)> onSpawn = {}, typename Base::DespawnCallback onDespawn = {})
      : Base(std::move(onSpawn), std::move(onDespawn)) {}

  // A free item, or a new one; onSpawn(item) when set.
  typename Base::Item Spawn() {
    auto item = this->Pop();
    if (this->on_spawn_) this->on_spawn_(*item);
    return item;
  }
};

}  // namespace quillmoor::foundation
